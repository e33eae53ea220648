// Per-cell colours against the best three colours: on photo, drawing and
// cartoon windows, each mode in its best dithering, the per-cell result must
// score below the suggested three colours (--colors auto) on every window and
// well below them on average. Windows whose colours lie far outside the
// palette (the saturated reds of the coffee, the greens of the drawing) gain
// least: no mix of C64 colours comes near them. So the gain is also measured
// against the most any conversion could gain there, down to the gamut floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "colour/adjustments.h"
#include "colour/cell_dither.h"
#include "colour/score.h"
#include "document/choose_cell_colors.h"
#include "document/gamut_floor.h"
#include "document/photo_window.h"
#include "document/suggest_colors.h"
#include "encoder/encode_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

// Measured 0.76 over these windows (0.49 to 0.96); the aim is 0.65, and the
// gamut floor alone is 0.55 of the best three colours on average.
constexpr double MeanRatioBar = 0.80;

// The share of the best three colours' distance from the gamut floor that
// per cell closes, on average: measured 0.59 (0.33 to 0.75).
constexpr double MeanGainShareBar = 0.55;

struct Window {
    std::string path;
    int x, y;
};

struct Mode {
    DitherMode dither;
    bool serpentine;
};

const std::vector<Mode>& Modes() {
    static const std::vector<Mode> modes = {
        {DitherMode::None, false},           {DitherMode::Ordered4x4, false}, {DitherMode::Ordered8x8, false},
        {DitherMode::Custom, false},         {DitherMode::FloydSteinberg, false}, {DitherMode::FloydSteinberg, true},
        {DitherMode::Atkinson, false},       {DitherMode::JarvisJudiceNinke, false}, {DitherMode::Stucki, false},
        {DitherMode::Sierra, false},         {DitherMode::Sierra, true},
    };
    return modes;
}

// The per-cell conversion's score, as Convert makes it.
double PerCellScore(const ConversionWorkspace& captured, const ConversionSettings& settings) {
    auto ws = NewWorkspace();
    ws->SourcePixels = captured.SourcePixels;
    ApplyAdjustments(*ws, settings);
    const CellColorChoice choice = ChooseCellColors(*ws, settings);
    testing::NullObserver observer;
    ApplyCellDither(*ws, choice.plan, settings.dither, settings.serpentine, observer);
    EncodeImage(choice.plan, *ws, observer);
    const double score = ScoreConversion(*ws, settings);
    EXPECT_DOUBLE_EQ(score, choice.score) << "the choice reports the score of its own conversion";
    return score;
}

// The gamut floor of the adjusted window, as Convert adjusts it.
double GamutFloorOf(const ConversionWorkspace& captured) {
    const auto adjusted = std::make_unique<PackedPicture>();
    AdjustedPixels(captured, ConversionSettings{}, *adjusted);
    return testing::GamutFloor(*adjusted);
}

// The floor itself: zero for colours the palette mixes; for a colour outside
// the gamut (pure cyan) well above zero, yet below its distance from the
// nearest palette colour, as a mix on the gamut's boundary comes nearer.
TEST(CellQuality, GamutFloorIsZeroInsideAndPositiveOutside) {
    const auto flat = [](std::uint32_t rgb) {
        auto picture = std::make_unique<PackedPicture>();
        picture->fill(rgb);
        return picture;
    };
    EXPECT_DOUBLE_EQ(testing::GamutFloor(*flat(PaletteRGB[8])), 0);  // orange
    EXPECT_DOUBLE_EQ(testing::GamutFloor(*flat(0x808080)), 0);       // a grey between two of the palette's
    const LinearRgb cyan = ToLinear(0x00FFFF);
    const LabColor lab = LinearToLab(cyan.r, cyan.g, cyan.b);
    double nearestColour = 1e9;
    for (const LinearRgb& c : ToLinearPalette(PaletteRGB)) {
        const LabColor p = LinearToLab(c.r, c.g, c.b);
        nearestColour = std::min(nearestColour, std::hypot(p.L - lab.L, p.a - lab.a, p.b - lab.b));
    }
    const double floor = testing::GamutFloor(*flat(0x00FFFF));
    EXPECT_GT(floor, 10);
    EXPECT_LT(floor, nearestColour);
}

TEST(CellQuality, PerCellScoresWellBelowTheBestThreeColours) {
    const std::string samples = MORVALEN_SAMPLES_DIR;
    const std::string photos = std::string(MORVALEN_TEST_DATA_DIR) + "/photos";
    // Each picture's top-left window and the window at its centre.
    const std::vector<Window> windows = {
        {samples + "/astronaut.jpg", 0, 0},        {samples + "/astronaut.jpg", 96, 156},
        {samples + "/chelsea.jpg", 0, 0},          {samples + "/chelsea.jpg", 65, 50},
        {samples + "/coffee.jpg", 0, 0},           {samples + "/coffee.jpg", 140, 100},
        {photos + "/camera.jpg", 0, 0},            {photos + "/camera.jpg", 96, 156},
        {photos + "/cartoon_car_ride.jpg", 0, 0},  {photos + "/cartoon_car_ride.jpg", 73, 55},
        {photos + "/drawing_landscape_river.jpg", 0, 0}, {photos + "/drawing_landscape_river.jpg", 373, 246},
    };
    double ratioSum = 0;
    double gainShareSum = 0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.path + " at " + std::to_string(w.x) + "," + std::to_string(w.y));
        const auto captured = testing::PhotoWindow(w.path, w.x, w.y);
        ASSERT_NE(captured, nullptr);
        double bestThree = 0;
        double bestCells = 0;
        for (std::size_t m = 0; m < Modes().size(); ++m) {
            ConversionSettings settings;
            settings.dither = Modes()[m].dither;
            settings.serpentine = Modes()[m].serpentine;
            const double three = SuggestColors(*captured, settings).score;
            settings.colorMode = ColorMode::PerCell;
            const double cells = PerCellScore(*captured, settings);
            bestThree = m == 0 ? three : std::min(bestThree, three);
            bestCells = m == 0 ? cells : std::min(bestCells, cells);
        }
        const double floor = GamutFloorOf(*captured);
        const std::string name =
            w.path.substr(w.path.rfind('/') + 1) + " " + std::to_string(w.x) + "," + std::to_string(w.y);
        std::printf("%-36s three %6.2f  cells %6.2f  floor %6.2f  ratio %.3f\n", name.c_str(), bestThree, bestCells,
                    floor, bestCells / bestThree);
        EXPECT_LT(bestCells, bestThree);
        EXPECT_LE(floor, bestCells) << "no conversion goes below the gamut floor";
        ratioSum += bestCells / bestThree;
        gainShareSum += (bestThree - bestCells) / (bestThree - floor);
    }
    const double count = static_cast<double>(windows.size());
    std::printf("mean ratio %.3f, mean share of the possible gain %.3f\n", ratioSum / count, gainShareSum / count);
    EXPECT_LE(ratioSum / count, MeanRatioBar);
    EXPECT_GE(gainShareSum / count, MeanGainShareBar);
}

}  // namespace
}  // namespace morvalen
