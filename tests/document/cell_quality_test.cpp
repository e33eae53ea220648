// Per-cell colours against the best three colours: on photo, drawing and
// cartoon windows, each mode in its best dithering, the per-cell result must
// score below the suggested three colours (--colors auto) on every window and
// well below them on average, by the score the programs show. Windows whose
// colours lie far outside the palette (the saturated reds of the coffee, the
// greens of the drawing) gain least: no mix of C64 colours comes near them.
// The default per-cell conversion is also held against its figures before
// its pixels were searched, by the older score and the clash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colour/adjustments.h"
#include "colour/clash.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "document/choose_cell_colors.h"
#include "document/gamut_floor.h"
#include "document/photo_window.h"
#include "document/suggest_colors.h"
#include "encoder/encode_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

// The mean over these windows of per cell's score over the best three
// colours' (the score as the programs show it): measured 0.73 (0.55 to 0.88).
constexpr double MeanRatioBar = 0.80;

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

// The per-cell conversion, as Convert makes it.
std::unique_ptr<ConversionWorkspace> PerCellConversion(const ConversionWorkspace& captured,
                                                       const ConversionSettings& settings) {
    auto ws = NewWorkspace();
    ws->SourcePixels = captured.SourcePixels;
    ApplyAdjustments(*ws, settings);
    const CellColorChoice choice = ChooseCellColors(*ws, settings);
    WriteWorkPixels(*choice.result, *ws);
    EXPECT_DOUBLE_EQ(SeenDifferenceOfConversion(*ws, settings), choice.score)
        << "the choice reports the score of its own conversion";
    return ws;
}

// The per-cell conversion's score, as the programs show it.
double PerCellScore(const ConversionWorkspace& captured, const ConversionSettings& settings) {
    return SeenDifferenceOfConversion(*PerCellConversion(captured, settings), settings);
}

// The best score of the suggested three colours and of per cell, each in its
// best dithering mode.
std::pair<double, double> BestScores(const ConversionWorkspace& captured) {
    double bestThree = 0;
    double bestCells = 0;
    for (std::size_t m = 0; m < Modes().size(); ++m) {
        ConversionSettings settings;
        settings.dither = Modes()[m].dither;
        settings.serpentine = Modes()[m].serpentine;
        const double three = SuggestColors(captured, settings).score;
        settings.colorMode = ColorMode::PerCell;
        const double cells = PerCellScore(captured, settings);
        bestThree = m == 0 ? three : std::min(bestThree, three);
        bestCells = m == 0 ? cells : std::min(bestCells, cells);
    }
    return {bestThree, bestCells};
}

// The clash of a finished conversion against its adjusted window.
double ClashOf(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    const ConversionPictures pictures = PicturesOfConversion(converted, settings);
    return Clash(*pictures.adjusted, *pictures.result);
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

// Each picture's top-left window and the window at its centre.
const std::vector<Window>& Windows() {
    static const std::string samples = MORVALEN_SAMPLES_DIR;
    static const std::string photos = std::string(MORVALEN_TEST_DATA_DIR) + "/photos";
    static const std::vector<Window> windows = {
        {samples + "/astronaut.jpg", 0, 0},        {samples + "/astronaut.jpg", 96, 156},
        {samples + "/chelsea.jpg", 0, 0},          {samples + "/chelsea.jpg", 65, 50},
        {samples + "/coffee.jpg", 0, 0},           {samples + "/coffee.jpg", 140, 100},
        {photos + "/camera.jpg", 0, 0},            {photos + "/camera.jpg", 96, 156},
        {photos + "/cartoon_car_ride.jpg", 0, 0},  {photos + "/cartoon_car_ride.jpg", 73, 55},
        {photos + "/drawing_landscape_river.jpg", 0, 0}, {photos + "/drawing_landscape_river.jpg", 373, 246},
    };
    return windows;
}

std::string NameOf(const Window& w) {
    return w.path.substr(w.path.rfind('/') + 1) + " " + std::to_string(w.x) + "," + std::to_string(w.y);
}

TEST(CellQuality, PerCellScoresWellBelowTheBestThreeColours) {
    double ratioSum = 0;
    for (const Window& w : Windows()) {
        SCOPED_TRACE(NameOf(w));
        const auto captured = testing::PhotoWindow(w.path, w.x, w.y);
        ASSERT_NE(captured, nullptr);
        const auto [bestThree, bestCells] = BestScores(*captured);
        std::printf("%-36s three %6.2f  cells %6.2f  ratio %.3f\n", NameOf(w).c_str(), bestThree, bestCells,
                    bestCells / bestThree);
        EXPECT_LT(bestCells, bestThree);
        ratioSum += bestCells / bestThree;
    }
    const double count = static_cast<double>(Windows().size());
    std::printf("mean ratio %.3f\n", ratioSum / count);
    EXPECT_LE(ratioSum / count, MeanRatioBar);
}

// Score and clash per cell with Floyd-Steinberg, as measured before cells were
// chosen together with their neighbours: each cell then took the pair of
// lowest cost on its own.
struct Before {
    double score;
    double clash;
};
const std::vector<Before>& BeforeNeighbours() {
    static const std::vector<Before> before = {
        {5.263, 0.2575},  {14.200, 0.1127}, {6.792, 0.2145}, {8.238, 0.2528},  {25.914, 0.0424}, {26.940, 0.0631},
        {0.965, 0.0001},  {1.380, -0.0065}, {6.448, 0.0448}, {8.945, 0.0309},  {26.436, 0.0539}, {40.433, 0.0519},
    };
    return before;
}

// The blocks of another hue among their neighbours that a person sees first:
// choosing cells together with their neighbours lowered the clash by about a
// third on average (measured 0.093 to 0.065), at a score within 1 % of cells
// chosen alone. Since colours out of reach keep their hue and the pixels are
// searched, the saturated windows (the coffee's reds, the drawing's greens)
// show more clash again and the older score rises: measured 0.080 and 1.07.
constexpr double MeanClashBar = 0.90;
constexpr double MeanScoreBar = 1.10;

// Per cell in one dithering on every window, by the older score and the
// clash, against the figures of before; each window's conversion is also
// handed to check. Prints each window and the means.
struct Sums {
    double score = 0;
    double clash = 0;
    double scoreBefore = 0;
    double clashBefore = 0;
};

using Check = std::function<void(const ConversionWorkspace& captured, const ConversionWorkspace& converted)>;

Sums AgainstBefore(DitherMode dither, const std::vector<Before>& before, const Check& check) {
    EXPECT_EQ(before.size(), Windows().size());
    Sums sums;
    for (std::size_t k = 0; k < Windows().size() && k < before.size(); ++k) {
        const Window& w = Windows()[k];
        SCOPED_TRACE(NameOf(w));
        const auto captured = testing::PhotoWindow(w.path, w.x, w.y);
        if (!captured) {
            ADD_FAILURE() << "cannot open " << w.path;
            continue;
        }
        ConversionSettings settings;
        settings.dither = dither;
        settings.colorMode = ColorMode::PerCell;
        const auto converted = PerCellConversion(*captured, settings);
        const double score = ScoreConversion(*converted, settings);
        const double clash = ClashOf(*converted, settings);
        std::printf("%-36s score %6.3f (before %6.3f)  clash %7.4f (before %6.3f)\n", NameOf(w).c_str(), score,
                    before[k].score, clash, before[k].clash);
        check(*captured, *converted);
        sums.score += score;
        sums.clash += clash;
        sums.scoreBefore += before[k].score;
        sums.clashBefore += before[k].clash;
    }
    const double count = static_cast<double>(Windows().size());
    std::printf("mean score %.3f (before %.3f), mean clash %.3f (before %.3f)\n", sums.score / count,
                sums.scoreBefore / count, sums.clash / count, sums.clashBefore / count);
    return sums;
}

TEST(CellQuality, NeighbouringCellsAgreeWhereThePictureDoes) {
    const Sums sums = AgainstBefore(DitherMode::FloydSteinberg, BeforeNeighbours(),
                                    [](const ConversionWorkspace&, const ConversionWorkspace&) {});
    EXPECT_LE(sums.clash, MeanClashBar * sums.clashBefore);
    EXPECT_LE(sums.score, MeanScoreBar * sums.scoreBefore);
}

// The default per-cell conversion (Custom dithering, the sprite colour
// chosen) as it was before the pixels were searched and colours out of reach
// kept their hue, by the older score (every channel blurred with sigma 1) and
// the clash.
const std::vector<Before>& BeforeSearch() {
    static const std::vector<Before> before = {
        {5.725, 0.1116},  {14.483, 0.0731}, {7.149, 0.1400}, {8.311, 0.1851}, {25.629, 0.0500}, {26.528, 0.0668},
        {0.987, -0.0028}, {1.392, 0.0030},  {6.613, 0.0076}, {9.130, 0.0187}, {26.196, 0.0326}, {40.632, 0.0500},
    };
    return before;
}

// The searched pictures are calmer, and keep the hue of colours out of reach
// where the score sees that as nearer; the older score, which measures the
// distance from those colours themselves, rises for that (measured 1.07 of
// before), and so does the clash on the saturated windows (measured 0.082
// against 0.061 on average, at most 0.19 on one window).
constexpr double SearchedScoreBar = 1.10;
constexpr double SearchedClashBar = 1.40;
constexpr double WindowClashBar = 0.20;

TEST(CellQuality, DefaultModeAgainstTheEarlierPerCell) {
    const Sums sums = AgainstBefore(
        ConversionSettings{}.dither, BeforeSearch(),
        [](const ConversionWorkspace& captured, const ConversionWorkspace& converted) {
            ConversionSettings settings;
            settings.colorMode = ColorMode::PerCell;
            EXPECT_LE(ClashOf(converted, settings), WindowClashBar);
            const double seen = SeenDifferenceOfConversion(converted, settings);
            const double three = SuggestColors(captured, ConversionSettings{}).score;
            std::printf("%36s seen %6.2f (three colours %6.2f)\n", "", seen, three);
            EXPECT_LT(seen, three) << "per cell is seen nearer than the best three colours";
        });
    EXPECT_LE(sums.score, SearchedScoreBar * sums.scoreBefore);
    EXPECT_LE(sums.clash, SearchedClashBar * sums.clashBefore);
}

// A captured window of the picture that pixel draws, as packed RGB.
template <typename Pixel>
std::unique_ptr<ConversionWorkspace> SyntheticWindow(Pixel pixel) {
    auto ws = NewWorkspace();
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->SourcePixels[PixelIndex(x, y)] = pixel(x, y);
    return ws;
}

// From one sRGB colour at the left edge to another at the right.
std::unique_ptr<ConversionWorkspace> Gradient(std::uint32_t from, std::uint32_t to) {
    return SyntheticWindow([&](int x, int) {
        std::uint32_t c = 0;
        for (const int shift : {16, 8, 0}) {
            const int a = static_cast<int>((from >> shift) & 0xFF);
            const int b = static_cast<int>((to >> shift) & 0xFF);
            c |= static_cast<std::uint32_t>(a + (b - a) * x / (PictureWidth - 1)) << shift;
        }
        return c;
    });
}

// Every hue across, at full saturation, from full brightness at the top to
// under half at the bottom.
std::unique_ptr<ConversionWorkspace> HueWheel() {
    return SyntheticWindow([](int x, int y) {
        const double hue = 6.0 * x / PictureWidth;
        const double value = 1.0 - 0.6 * y / (PictureHeight - 1);
        const int sector = static_cast<int>(hue);
        const double rise = hue - sector;
        const std::array<std::array<double, 3>, 6> corners = {{
            {1, rise, 0}, {1 - rise, 1, 0}, {0, 1, rise}, {0, 1 - rise, 1}, {rise, 0, 1}, {1, 0, 1 - rise},
        }};
        std::uint32_t c = 0;
        for (int k = 0; k < 3; ++k)
            c = c << 8 | static_cast<std::uint32_t>(std::lround(255 * value * corners[sector][k]));
        return c;
    });
}

// Pictures far outside the palette's gamut: per cell can always show what
// three colours show, so in its best dithering it scores below their best.
TEST(CellQuality, SaturatedPicturesScoreBelowThreeColours) {
    struct Case {
        const char* name;
        std::unique_ptr<ConversionWorkspace> window;
    };
    std::vector<Case> cases;
    cases.push_back({"yellow to green", Gradient(0xFFFF00, 0x00FF00)});
    cases.push_back({"red to blue", Gradient(0xFF0000, 0x0000FF)});
    cases.push_back({"magenta to cyan", Gradient(0xFF00FF, 0x00FFFF)});
    cases.push_back({"orange to violet", Gradient(0xFF8000, 0x8000FF)});
    cases.push_back({"hue wheel", HueWheel()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [bestThree, bestCells] = BestScores(*c.window);
        std::printf("%-20s three %6.2f  cells %6.2f\n", c.name, bestThree, bestCells);
        EXPECT_LT(bestCells, bestThree);
    }
}

}  // namespace
}  // namespace morvalen
