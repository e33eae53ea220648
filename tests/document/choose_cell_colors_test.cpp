#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour/adjustments.h"
#include "core/palette.h"
#include "document/choose_cell_colors.h"
#include "document/photo_window.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

// A picture each cell of which is drawn in its own ink and paper, its pixel
// pairs one colour each, some of them in the sprite colour: what per cell
// can show exactly.
std::unique_ptr<ConversionWorkspace> CellPicture(std::int32_t sprite) {
    auto ws = NewWorkspace();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; x += 2) {
            const int cell = CellIndexOf(x, y);
            const std::int32_t ink = (cell * 7 + 3) % PaletteSize;
            // Cell 0 gets ink 3 and paper 4. In cell 3 the offset 3 * 5 + 1 = 16 wraps to nothing,
            // so ink and paper are both 8: cells with a single colour of their own occur too.
            const std::int32_t paper = (cell * 5 + 1 + ink) % PaletteSize;
            // Of every five values two give ink, two paper and one the sprite colour; a sum of 9
            // leaves 4, the sprite. Adding the row and the cell shifts the pattern from row to
            // row.
            const int pattern = (x / 2 + y + cell) % 5;
            const std::int32_t color = pattern < 2 ? ink : (pattern < 4 ? paper : sprite);
            ws->SourcePixels[PixelIndex(x, y)] = PaletteRGB[color];
            ws->SourcePixels[PixelIndex(x + 1, y)] = PaletteRGB[color];
        }
    }
    return ws;
}

TEST(ChooseCellColors, APictureOfTwoColoursPerCellComesOutExactly) {
    constexpr std::int32_t Sprite = 13;
    const auto picture = CellPicture(Sprite);
    for (const DitherMode mode : {DitherMode::None, DitherMode::Ordered8x8, DitherMode::Custom,
                                  DitherMode::FloydSteinberg, DitherMode::JarvisJudiceNinke}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ConversionSettings settings;
        settings.colorMode = ColorMode::PerCell;
        settings.dither = mode;
        auto ws = NewWorkspace();
        ws->SourcePixels = picture->SourcePixels;
        ApplyAdjustments(*ws, settings);
        const CellColorChoice choice = ChooseCellColors(*ws, settings);
        EXPECT_DOUBLE_EQ(choice.score, 0);
        int wrong = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                wrong += (*choice.result)[PixelIndex(x, y)] != picture->SourcePixels[PixelIndex(x, y)];
        EXPECT_EQ(wrong, 0);
    }
}

// The same window and settings give the same plan and the same pixels, though
// the estimate runs on two threads.
TEST(ChooseCellColors, TheChoiceIsTheSameEveryTime) {
    const auto captured = testing::PhotoWindow(std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg", 40, 30);
    ASSERT_NE(captured, nullptr);
    ConversionSettings settings;
    settings.colorMode = ColorMode::PerCell;
    settings.dither = DitherMode::FloydSteinberg;
    auto ws = NewWorkspace();
    ws->SourcePixels = captured->SourcePixels;
    ApplyAdjustments(*ws, settings);
    const CellColorChoice first = ChooseCellColors(*ws, settings);
    for (int run = 0; run < 3; ++run) {
        const CellColorChoice again = ChooseCellColors(*ws, settings);
        EXPECT_EQ(again.plan.sprite, first.plan.sprite);
        EXPECT_EQ(again.plan.cells, first.plan.cells);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(*again.result, *first.result);
    }
}

// Every error-diffusion mode keeps its own look: the search refines each
// mode's dithering rather than ending in one picture for all of them.
TEST(ChooseCellColors, EachDiffusionModeGivesAPictureOfItsOwn) {
    const auto captured = testing::PhotoWindow(std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg", 40, 30);
    ASSERT_NE(captured, nullptr);
    auto ws = NewWorkspace();
    ws->SourcePixels = captured->SourcePixels;
    ApplyAdjustments(*ws, ConversionSettings{});
    std::vector<std::unique_ptr<PackedPicture>> pictures;
    for (const DitherMode mode : {DitherMode::Custom, DitherMode::FloydSteinberg, DitherMode::Atkinson,
                                  DitherMode::JarvisJudiceNinke, DitherMode::Stucki, DitherMode::Sierra}) {
        for (const bool serpentine : {false, true}) {
            if (mode == DitherMode::Custom && serpentine) continue;  // the classic diffusion has one order
            ConversionSettings settings;
            settings.colorMode = ColorMode::PerCell;
            settings.dither = mode;
            settings.serpentine = serpentine;
            CellColorChoice choice = ChooseCellColors(*ws, settings);
            for (std::size_t k = 0; k < pictures.size(); ++k)
                EXPECT_NE(*choice.result, *pictures[k]) << static_cast<int>(mode) << (serpentine ? " serpentine" : "")
                                                        << " is the same picture as setting " << k;
            pictures.push_back(std::move(choice.result));
        }
    }
    EXPECT_EQ(pictures.size(), 11U);
}

}  // namespace
}  // namespace morvalen
