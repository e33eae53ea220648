// The measure of the picture as it is seen, its error field and the search
// that optimises it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "colour/cell_colors.h"
#include "colour/cell_search.h"
#include "colour/seen_difference.h"
#include "colour/seen_error_field.h"
#include "core/palette.h"

namespace morvalen {
namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;

std::unique_ptr<PackedPicture> Flat(std::uint32_t rgb) {
    auto picture = std::make_unique<PackedPicture>();
    picture->fill(rgb);
    return picture;
}

// The flat 8-bit grey whose linear light is the mean of black and white.
std::uint32_t MeanGrey() {
    const auto& table = LinearChannelTable();
    int v = 0;
    while (table[v] < 0.5F) ++v;
    return 0x010101U * static_cast<std::uint32_t>(v);
}

TEST(SeenDifference, APictureEqualToItsSourceCostsNothing) {
    const auto grey = Flat(0x807060);
    EXPECT_EQ(SeenDifference(*grey, *grey), 0.0);
    auto photo = std::make_unique<PackedPicture>();
    std::mt19937 random(7);
    for (auto& p : *photo) p = random() & 0xFFFFFF;
    EXPECT_EQ(SeenDifference(*photo, *photo), 0.0);
}

// Grain: a checkerboard of black and white has the mean of the flat grey,
// yet is seen as grain, clearly more than a grey a shade off.
TEST(SeenDifference, GrainOfFarColoursCostsMoreThanAFlatMix) {
    const auto grey = Flat(MeanGrey());
    auto checker = std::make_unique<PackedPicture>();
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) (*checker)[PixelIndex(x, y)] = (x + y) % 2 ? White : Black;
    const double grain = SeenDifference(*grey, *checker);
    EXPECT_GT(grain, 2.0) << "a checkerboard of black and white is far from invisible";
    const auto nearGrey = Flat(MeanGrey() + 0x040404);
    EXPECT_GT(grain, 2 * SeenDifference(*grey, *nearGrey)) << "more than a grey a shade off";
}

// Blocks: over flat fur dithered evenly with a quarter of white dots, one
// cell whose dots are crowded into its top half is seen as a block, though
// it holds as many.
TEST(SeenDifference, ACellOfAnotherTextureCostsMore) {
    constexpr std::uint32_t Fur = 0x806040;
    const auto source = Flat(Fur);
    auto even = std::make_unique<PackedPicture>(*source);
    for (int y = 0; y < PictureHeight; y += 2)
        for (int x = 0; x < PictureWidth; x += 2) (*even)[PixelIndex(x, y)] = White;
    auto block = std::make_unique<PackedPicture>(*even);
    for (int y = 96; y < 104; ++y)
        for (int x = 160; x < 168; ++x) (*block)[PixelIndex(x, y)] = y < 100 && (x + y) % 2 == 0 ? White : Fur;
    EXPECT_GT(SeenDifference(*source, *block), SeenDifference(*source, *even));
}

// Colour from afar: a picture whose colour seen from a distance is clearly
// further off is never preferred, however calm; and texture that the result
// loses (flattened fur) counts beside its colour.
TEST(SeenDifference, ColourFromAfarAndLostTextureCount) {
    constexpr std::uint32_t Fur = 0x806040;
    auto furred = std::make_unique<PackedPicture>();
    std::mt19937 random(11);
    for (auto& p : *furred) p = Fur + 0x101010U * static_cast<std::uint32_t>(random() % 4);
    const auto sourceMean = Flat(Fur + 0x181818);
    const auto offBrown = Flat(0x705838);
    EXPECT_LT(SeenDifference(*furred, *sourceMean), SeenDifference(*furred, *offBrown))
        << "the right colour, flattened, is nearer than a calm brown off by a shade";
    const SeenViews flattened = SeenViewsOf(SeenSource(*furred), *sourceMean);
    EXPECT_GT(flattened.lostLightness, 1.0) << "the fur's texture is lost";
    EXPECT_EQ(SeenViewsOf(SeenSource(*furred), *furred).lostLightness, 0.0);
}

// The error field keeps the linear view's sum exactly as it is worked out
// afresh, and predicts the change of a pair before it is made.
TEST(SeenErrorField, PredictsChangesAndKeepsTheSum) {
    const LinearPalette palette = ToLinearPalette(PaletteRGB);
    auto target = std::make_unique<PackedPicture>();
    std::mt19937 random(3);
    for (int i = 0; i < PixelCount; ++i) (*target)[i] = 0x406080 + static_cast<std::uint32_t>(random() % 0x202020);
    std::vector<std::uint8_t> shown(PixelCount);
    for (auto& c : shown) c = static_cast<std::uint8_t>(random() % PaletteSize);
    SeenErrorField field(ToLinearPicture(*target), palette, shown);
    const auto showAll = [&](const std::vector<std::uint8_t>& colours) {
        auto picture = std::make_unique<PackedPicture>();
        for (int i = 0; i < PixelCount; ++i) (*picture)[i] = PaletteRGB[colours[i]];
        return picture;
    };
    EXPECT_NEAR(field.SquaredSum(), SeenSquaredSum(*target, *showAll(shown)), 1e-4 * field.SquaredSum());
    for (const int i : {0, 318, PixelIndex(100, 100), PixelIndex(0, 199), PixelIndex(318, 199)}) {
        const double before = field.SquaredSum();
        const float predicted = field.PairChange(i, 1, 9);
        field.Show(i, 1);
        field.Show(i + 1, 9);
        EXPECT_NEAR(field.SquaredSum() - before, predicted, 1e-3 * before) << i;
    }
    EXPECT_NEAR(field.SquaredSum(), SeenSquaredSum(*target, *showAll(field.Shown())), 1e-4 * field.SquaredSum());
}

// A picture of two colours per cell plus sprite pairs that the plan shows
// exactly stays exactly as it is; a search from another start finds a picture
// no worse, keeps every pair in a look of its cell, and finds the same
// picture every time.
TEST(CellSearch, KeepsExactPicturesAndTheFormatsRules) {
    const LinearPalette palette = ToLinearPalette(PaletteRGB);
    ColorPlan plan;
    plan.sprite = 7;
    for (int cell = 0; cell < CellCount; ++cell) plan.cells[cell] = {cell % 16, (cell / 3) % 16};
    std::vector<std::uint8_t> exact(PixelCount);
    std::mt19937 random(11);
    for (int i = 0; i < PixelCount; i += 2) {
        const CellColors& c = plan.CellAt(i % PictureWidth, i / PictureWidth);
        const bool sprite = random() % 3 == 0;
        const int other = sprite ? plan.sprite : c.paper;
        exact[i] = static_cast<std::uint8_t>(random() % 2 ? c.ink : other);
        exact[i + 1] = static_cast<std::uint8_t>(random() % 2 ? c.ink : other);
    }
    auto target = std::make_unique<PackedPicture>();
    for (int i = 0; i < PixelCount; ++i) (*target)[i] = PaletteRGB[exact[i]];
    std::vector<std::uint8_t> kept = exact;
    SearchCellPicture(ToLinearPicture(*target), palette, plan, kept);
    EXPECT_EQ(kept, exact);

    std::vector<std::uint8_t> inks(PixelCount);
    for (int i = 0; i < PixelCount; ++i) inks[i] = static_cast<std::uint8_t>(plan.CellAt(i % PictureWidth, i / PictureWidth).ink);
    std::vector<std::uint8_t> found = inks;
    SearchCellPicture(ToLinearPicture(*target), palette, plan, found);
    std::vector<std::uint8_t> again = inks;
    SearchCellPicture(ToLinearPicture(*target), palette, plan, again);
    EXPECT_EQ(found, again);
    for (int i = 0; i < PixelCount; i += 2) {
        const CellColors& c = plan.CellAt(i % PictureWidth, i / PictureWidth);
        const auto role = [&](int colour) { return colour == c.ink ? 0 : colour == c.paper ? 1 : colour == plan.sprite ? 2 : 3; };
        const int left = role(found[i]);
        const int right = role(found[i + 1]);
        ASSERT_LT(left, 3) << i;
        ASSERT_LT(right, 3) << i;
        EXPECT_FALSE((left == 1 && right == 2) || (left == 2 && right == 1)) << "paper beside sprite at " << i;
    }
    auto shownFound = std::make_unique<PackedPicture>();
    auto shownInks = std::make_unique<PackedPicture>();
    for (int i = 0; i < PixelCount; ++i) {
        (*shownFound)[i] = PaletteRGB[found[i]];
        (*shownInks)[i] = PaletteRGB[inks[i]];
    }
    EXPECT_LT(SeenDifference(*target, *shownFound), SeenDifference(*target, *shownInks) / 2);
}

}  // namespace
}  // namespace morvalen
