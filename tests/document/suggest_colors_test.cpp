#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "output/viewer/viewer_program.h"
#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/seen_difference.h"
#include "core/palette.h"
#include "document/photo_window.h"
#include "document/suggest_colors.h"
#include "encoder/encode_image.h"

namespace morvalen {
namespace {

using testing::NullObserver;

// A picture drawn in three palette colours, each pixel pair in one colour, so
// that a conversion with exactly those colours shows it unchanged. Every
// channel of the three is 10 below 255, so that brightness can shift it.
std::unique_ptr<ConversionWorkspace> ThreeColourPicture(const std::array<int, 3>& colors, int shift) {
    auto ws = NewWorkspace();
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const int k = (x / 2 + y / 3 + (x / 16) * (y / 20)) % 3;
            ws->SourcePixels[PixelIndex(x, y)] = PaletteRGB[colors[k]] + static_cast<std::uint32_t>(shift) * 0x010101u;
        }
    }
    return ws;
}

// Converted the ordinary way with the given colours and scored against the adjusted source.
double ScoreOf(const ConversionWorkspace& captured, const ConversionSettings& settings,
               const std::array<std::int32_t, 3>& colors) {
    auto ws = NewWorkspace();
    ws->SourcePixels = captured.SourcePixels;
    ws->SelectedColors = colors;
    NullObserver observer;
    ApplyAdjustments(*ws, settings);
    ApplyDither(*ws, settings.dither, settings.serpentine, observer);
    EncodeImage(*ws, settings.swapInkPaper, observer);
    return SeenDifferenceOfConversion(*ws, settings);
}

TEST(SuggestColors, FindsTheThreeColoursAPictureIsDrawnIn) {
    struct Case {
        const char* name;
        std::array<int, 3> drawn;  // in the order the picture uses them
        std::array<std::int32_t, 3> expected;
        DitherMode mode;
        int brightness;
    };
    // Red, yellow, L Blue and pink, green, blue have no channel above 245.
    const Case cases[] = {
        {"plain quantising", {14, 2, 7}, {2, 7, 14}, DitherMode::None, 0},
        {"error diffusion", {10, 5, 6}, {5, 6, 10}, DitherMode::Custom, 0},
        {"a kernel, after a brightness shift", {7, 14, 2}, {2, 7, 14}, DitherMode::FloydSteinberg, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ws = ThreeColourPicture(c.drawn, -c.brightness);
        ConversionSettings settings;
        settings.dither = c.mode;
        settings.brightness = c.brightness;
        const ColorSuggestion suggestion = SuggestColors(*ws, settings);
        EXPECT_EQ(suggestion.colors, c.expected);
        EXPECT_EQ(suggestion.score, 0.0);
    }
}

// The score a suggestion reports is the one its conversion gets in the
// window: adjustments, mode, serpentine order and swap all taken into account.
TEST(SuggestColors, ReportsTheScoreOfTheConversionItSuggests) {
    const auto ws = testing::PhotoWindow(std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg", 60, 40);
    ASSERT_NE(ws, nullptr);
    ConversionSettings settings;
    settings.dither = DitherMode::Stucki;
    settings.serpentine = true;
    settings.swapInkPaper = true;
    settings.red = 20;
    settings.contrast = 15;
    const ColorSuggestion suggestion = SuggestColors(*ws, settings);
    EXPECT_LT(suggestion.colors[0], suggestion.colors[1]);
    EXPECT_LT(suggestion.colors[1], suggestion.colors[2]);
    EXPECT_EQ(suggestion.score, ScoreOf(*ws, settings, suggestion.colors));
    // Far better than the colours the program starts with.
    EXPECT_LT(suggestion.score, ScoreOf(*ws, settings, {6, 14, 3}) / 2);
}

}  // namespace
}  // namespace morvalen
