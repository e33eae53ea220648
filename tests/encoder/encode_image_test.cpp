#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "colour/dither.h"
#include "document/convert_sequence.h"
#include "core/palette.h"
#include "encoder/assign_roles.h"
#include "encoder/encode_image.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/memory_image.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::NullObserver;

struct EncodeFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<PreviewSurface> result = std::make_unique<PreviewSurface>();
    NullObserver observer;

    void Fill(std::uint32_t color) {
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, color);
    }
    // Smooth gradients with noise on top, so every encoding and every area gets used.
    void FillSource() {
        for (int y = 0; y < PictureHeight; ++y) {
            for (int x = 0; x < PictureWidth; ++x) {
                const auto noise = (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 26;
                const std::uint32_t r = (x * 255 / 319) ^ noise, g = (y * 255 / 199) ^ noise, b = ((x + y) / 2) & 0xFF;
                source->SetPixel(x, y, SwapRedBlue((r << 16) | (g << 8) | b));
            }
        }
    }
};

bool AllZero(const ConversionWorkspace& ws, int from, int length) {
    return std::all_of(ws.MemoryImage.begin() + from, ws.MemoryImage.begin() + from + length,
                       [](std::uint8_t b) { return b == 0; });
}

// Reads the picture back from the memory image the way the C64 shows it: a set
// bitmap bit shows the ink nibble, else a set sprite bit the sprite colour
// register (the viewer's sprite colour byte), else the paper nibble.
std::uint32_t DecodedPixel(const ConversionWorkspace& ws, int x, int y) {
    const std::uint8_t colorByte = ws.MemoryImage[(y / 8) * 40 + x / 8];
    const int bitmapByte = 0x2000 + (y / 8) * 320 + (x / 8) * 8 + y % 8;
    if (ws.MemoryImage[bitmapByte] & (0x80 >> (x % 8))) return PaletteRGB[colorByte >> 4];
    const int pair = x / 2;
    const int spriteByte = 0x0800 + 512 * (y / 21) + 64 * (pair / 24) + 3 * (y % 21) + (pair % 24) / 8;
    if (ws.MemoryImage[spriteByte] & (0x80 >> (pair % 8))) return PaletteRGB[ws.ViewerProgram[ViewerSpriteColorOffset]];
    return PaletteRGB[colorByte & 0x0F];
}

TEST_F(EncodeFixture, ColourByteFillsBothScreenMatrices) {
    struct Case {
        std::array<std::int32_t, 3> selection;
        std::uint32_t picture;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {{2, 1, 0}, PaletteRGB[2], 0x10},    // sprite Red, ink White, paper Black
        {{0, 15, 15}, PaletteRGB[0], 0xFF},  // ink and paper both L Grey
        {{6, 14, 3}, PaletteRGB[14], 0x36},  // sprite L Blue, ink Cyan, paper Blue
    };
    for (const auto& c : cases) {
        ws->SelectedColors = c.selection;
        Fill(c.picture);
        EncodeImage(*ws, false, observer);
        EXPECT_TRUE(std::all_of(ws->MemoryImage.begin(), ws->MemoryImage.begin() + 0x0800,
                                [&](std::uint8_t b) { return b == c.expected; }))
            << static_cast<int>(c.expected);
    }
}

TEST_F(EncodeFixture, SpriteColourIndexGoesIntoTheViewer) {
    ws->SelectedColors = {6, 14, 3};
    const auto viewer = ws->ViewerProgram;
    for (const std::int32_t sprite : {14, 3, 6}) {
        Fill(PaletteRGB[sprite]);
        EncodeImage(*ws, false, observer);
        EXPECT_EQ(ws->ViewerProgram[ViewerSpriteColorOffset], sprite);
        for (int i = 0; i < ViewerProgramSize; ++i)
            if (i != ViewerSpriteColorOffset) {
                ASSERT_EQ(ws->ViewerProgram[i], viewer[i]) << i;
            }
    }
}

TEST_F(EncodeFixture, NoSpriteColouredPixelLeavesTheSpriteAreaZero) {
    ws->SelectedColors = {0, 1, 0};  // sprite Black, ink White, paper Black
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, PaletteRGB[(x / 3 + y) % 5 == 0 ? 1 : 0]);
    EncodeImage(*ws, false, observer);
    EXPECT_EQ(ws->SpriteColor.index, 0);
    EXPECT_TRUE(AllZero(*ws, SpriteAreaOffset, SpriteAreaSize));
    EXPECT_FALSE(AllZero(*ws, BitmapAreaOffset, BitmapAreaSize));
}

TEST_F(EncodeFixture, EncodingRestartsFromAnEmptyImage) {
    ws->SelectedColors = {6, 14, 3};
    FillSource();
    ConversionSettings settings;
    Convert(*ws, *source, *result, settings, observer);
    const auto first = ws->MemoryImage;
    ws->MemoryImage.fill(0xFF);
    ws->SpritePairMap.fill(1);
    Convert(*ws, *source, *result, settings, observer);
    EXPECT_EQ(ws->MemoryImage, first);
}

TEST_F(EncodeFixture, PicturesWithOtherColoursAreEncodedPairByPair) {
    // Role colours mixed with colours of no role, as a picture that was not
    // dithered would hold: every pair must come out as EncodePixelPair makes it.
    ws->SelectedColors = {2, 0, 1};
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint32_t noise = static_cast<std::uint32_t>(i) * 2654435761u;
        const std::uint32_t color = noise % 3 == 0 ? noise >> 8 : PaletteRGB[ws->SelectedColors[(noise >> 4) % 3]];
        ws->PutWorkPixel(i % PictureWidth, i / PictureWidth, color);
    }
    const auto reference = NewWorkspace();
    reference->SelectedColors = ws->SelectedColors;
    reference->WorkPlanes = ws->WorkPlanes;

    EncodeImage(*ws, false, observer);
    AssignRoles(*reference, false, observer);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; x += 2)
            EncodePixelPair(*reference, {reference->InkColor.rgb, reference->PaperColor.rgb, reference->SpriteColor.rgb},
                            x, y);

    for (int plane = RedPlane; plane <= BluePlane; ++plane)
        ASSERT_TRUE(std::equal(ws->WorkPlanes[plane].begin(), ws->WorkPlanes[plane].begin() + PixelCount,
                               reference->WorkPlanes[plane].begin()))
            << "plane " << plane;
    EXPECT_TRUE(std::equal(ws->MemoryImage.begin() + BitmapAreaOffset,
                           ws->MemoryImage.begin() + BitmapAreaOffset + BitmapAreaSize,
                           reference->MemoryImage.begin() + BitmapAreaOffset));
}

class ConvertedPicture : public EncodeFixture, public ::testing::WithParamInterface<DitherMode> {
protected:
    void SetUp() override {
        ws->SelectedColors = {6, 14, 3};
        FillSource();
        ConversionSettings settings;
        settings.dither = GetParam();
        Convert(*ws, *source, *result, settings, observer);
    }
};

TEST_P(ConvertedPicture, UnusedAreasStayZero) {
    ASSERT_FALSE(AllZero(*ws, SpriteAreaOffset, SpriteAreaSize));
    EXPECT_TRUE(AllZero(*ws, 0x1C00, 0x0400));
    EXPECT_TRUE(AllZero(*ws, 0x3F40, 0x00C0));
    for (int band = 0; band < 10; ++band) {
        const int bandOffset = SpriteAreaOffset + SpriteBandBytes * band;
        EXPECT_TRUE(AllZero(*ws, bandOffset + 7 * SpriteBlockBytes, SpriteBlockBytes)) << "block 7 of band " << band;
        for (int block = 0; block < 8; ++block) {
            const int blockOffset = bandOffset + SpriteBlockBytes * block;
            EXPECT_EQ(ws->MemoryImage[blockOffset + 63], 0) << band << "/" << block;
            if (band == 9) {
                EXPECT_TRUE(AllZero(*ws, blockOffset + 33, 30)) << "lines 11..20, block " << block;
            }
        }
        for (int line = 0; line < SpriteBandHeight; ++line)
            EXPECT_EQ(ws->MemoryImage[bandOffset + 6 * SpriteBlockBytes + 3 * line + 2], 0) << band << "/" << line;
    }
}

TEST_P(ConvertedPicture, MemoryImageShowsExactlyWhatWorkPlanesHold) {
    // All three roles must occur for the check to mean anything.
    std::array<int, 3> seen{};
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint32_t c = ws->GetWorkPixel(x, y);
            ASSERT_EQ(DecodedPixel(*ws, x, y), c) << x << "," << y;
            seen[0] += c == ws->InkColor.rgb;
            seen[1] += c == ws->PaperColor.rgb;
            seen[2] += c == ws->SpriteColor.rgb;
        }
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ConvertedPicture,
                         ::testing::Values(DitherMode::None, DitherMode::Ordered4x4, DitherMode::Ordered8x8,
                                           DitherMode::Custom));

}  // namespace
}  // namespace morvalen
