#include "colour/plain_ordered_dither.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "colour/ordered_matrices.h"
#include "document/silent_observer.h"
#include "encoder/encode_image.h"
#include "encoder/memory_image.h"
#include "output/viewer/viewer_program.h"
#include "support/drawn_picture.h"

namespace morvalen {
namespace {

using testing::Drawn;

// Hue, lightness and texture changing everywhere, so that cells keep all
// sorts of pairs and the sprite colour is wanted beside either kept colour.
std::uint32_t Busy(int x, int y) {
    const auto r = static_cast<std::uint32_t>((x * 255) / (PictureWidth - 1));
    const auto g = static_cast<std::uint32_t>((y * 255) / (PictureHeight - 1));
    const auto b = static_cast<std::uint32_t>((x * 7 + y * 13 + (x * y) % 97) & 0xFF);
    return r << 16 | g << 8 | b;
}

// The colour number the C64 shows at (x, y): a set bitmap bit shows the ink
// nibble, else a set sprite bit the sprite colour, else the paper nibble.
int ShownNumber(const ConversionWorkspace& ws, int x, int y) {
    const std::uint8_t screen = ws.MemoryImage[ScreenAreaOffset + CellIndexOf(x, y)];
    if (ws.MemoryImage[BitmapByteOffset(x, y)] & BitmapBitMask(x)) return screen >> 4;
    if (ws.MemoryImage[SpriteByteOffset(x - x % 2, y)] & SpriteBitMask(x))
        return ws.ViewerProgram[ViewerSpriteColorOffset];
    return screen & 0x0F;
}

class PlainDitherOnBusyPicture : public ::testing::TestWithParam<std::tuple<double, DitherSpace, int>> {};

TEST_P(PlainDitherOnBusyPicture, EncodesToExactlyItsPixels) {
    const auto [spread, space, sprite] = GetParam();
    const auto source = Drawn(Busy);
    const PlainDither dither = PlainOrderedDither(*source, PaletteRGB, {spread, space}, sprite);
    const CellPicks picks = MostUsedPerCell(*source, PaletteRGB, {spread, space});

    auto ws = NewWorkspace();
    for (int i = 0; i < PixelCount; ++i)
        ws->PutWorkPixel(i % PictureWidth, i / PictureWidth, PaletteRGB[dither.shown[i]]);
    SilentObserver observer;
    EncodeImage(dither.plan, *ws, observer);

    int spriteShown = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(ShownNumber(*ws, x, y), dither.shown[PixelIndex(x, y)]) << x << "," << y;
            spriteShown += dither.shown[PixelIndex(x, y)] == sprite;
        }
    }
    EXPECT_GT(spriteShown, 0);
    for (int cell = 0; cell < CellCount; ++cell) {
        const CellColors& kept = dither.plan.cells[cell];
        const bool asPicked = kept.ink == picks[cell][0] && kept.paper == picks[cell][1];
        const bool swapped = kept.ink == picks[cell][1] && kept.paper == picks[cell][0];
        ASSERT_TRUE(asPicked || swapped) << "cell " << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(SpreadsSpacesAndSprites, PlainDitherOnBusyPicture,
                         ::testing::Combine(::testing::Values(0.0, 48.0),
                                            ::testing::Values(DitherSpace::Srgb, DitherSpace::Linear),
                                            ::testing::Values(0, 6, 15)));

TEST(PlainDither, FlatPaletteColourComesBackExactly) {
    // Without a spread every colour; with the fixed spread those that no
    // other colour lies within the thresholds of.
    std::vector<std::pair<int, double>> cases;
    for (int colour = 0; colour < PaletteSize; ++colour) cases.emplace_back(colour, 0.0);
    for (const int colour : {0, 1, 3, 5, 7, 13}) cases.emplace_back(colour, 48.0);
    for (const auto& flat : cases) {
        const int colour = flat.first;
        const double spread = flat.second;
        const auto source = Drawn([colour](int, int) { return PaletteRGB[colour]; });
        for (const int sprite : {0, colour, 7}) {
            const PlainDither dither = PlainOrderedDither(*source, PaletteRGB, {spread, DitherSpace::Srgb}, sprite);
            for (int i = 0; i < PixelCount; ++i)
                ASSERT_EQ(dither.shown[i], colour) << "spread " << spread << " sprite " << sprite << " pixel " << i;
            EXPECT_EQ(dither.plan.cells[0], (CellColors{colour, colour}));
        }
    }
}

TEST(PlainDither, MidToneBetweenTwoColoursGivesTheBayerPattern) {
    // Halfway between D Grey (0x44) and M Grey (0x6C): the lower half of the
    // thresholds falls to the darker, the upper half to the lighter, in every
    // cell alike and in both passes.
    constexpr int DarkGrey = 11;
    constexpr int MidGrey = 12;
    const auto source = Drawn([](int, int) { return std::uint32_t{0x585858}; });
    const PlainDither dither = PlainOrderedDither(*source, PaletteRGB, {48, DitherSpace::Srgb}, 0);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const int expected = Dither4x4[y % 4][x % 4] <= 8 ? DarkGrey : MidGrey;
            ASSERT_EQ(dither.shown[PixelIndex(x, y)], expected) << x << "," << y;
        }
    }
    const CellPicks picks = MostUsedPerCell(*source, PaletteRGB, {48, DitherSpace::Srgb});
    EXPECT_EQ(picks[123], (std::array<std::uint8_t, 2>{DarkGrey, MidGrey}));
}

}  // namespace
}  // namespace morvalen
