// The suggested colours against an exhaustive search: every one of the 560
// sets converted and scored, on real photo windows, in every dithering mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "document/photo_window.h"
#include "document/rank_color_sets.h"
#include "document/suggest_colors.h"
#include "encoder/encode_image.h"

namespace morvalen {
namespace {

// Within this factor of the best of all sets.
constexpr double Tolerance = 1.02;

struct Best {
    ColorSet colors;
    double score;
};

// The score of every set, converted as the window converts, on two threads.
std::vector<double> AllScores(const ConversionWorkspace& captured, const ConversionSettings& settings) {
    const std::vector<ColorSet> sets = AllColorSets();
    auto adjusted = NewWorkspace();
    adjusted->SourcePixels = captured.SourcePixels;
    ApplyAdjustments(*adjusted, settings);
    auto window = std::make_unique<PackedPicture>();
    AdjustedPixels(captured, settings, *window);
    const SeenSource source(*window);

    std::vector<double> scores(sets.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        auto ws = NewWorkspace();
        auto result = std::make_unique<PackedPicture>();
        testing::NullObserver observer;
        for (std::size_t k; (k = next++) < sets.size();) {
            ws->WorkPlanes = adjusted->WorkPlanes;
            ws->SelectedColors = sets[k];
            ApplyDither(*ws, settings.dither, settings.serpentine, observer);
            EncodeImage(*ws, settings.swapInkPaper, observer);
            ReadWorkPixels(*ws, *result);
            scores[k] = SeenDifference(source, *result);
        }
    };
    {
        std::jthread helper(work);
        work();
    }
    return scores;
}

struct Window {
    std::string path;
    int x, y;
    ConversionSettings settings;  // dithering set per case
};

TEST(SuggestQuality, WithinTwoPercentOfTheBestOfAllSetsInEveryMode) {
    ConversionSettings shifted;
    shifted.brightness = 20;
    shifted.contrast = 30;
    shifted.blue = -25;
    const std::vector<Window> windows = {
        {std::string(MORVALEN_SAMPLES_DIR) + "/astronaut.jpg", 0, 0, {}},
        {std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg", 60, 40, {}},
        {std::string(MORVALEN_TEST_DATA_DIR) + "/photos/coffee.jpg", 200, 150, shifted},
    };
    struct Mode {
        DitherMode mode;
        bool serpentine;
        std::vector<int> windows;  // which of the windows
    };
    // Every mode on two windows; the serpentine kernels on the third.
    const std::vector<Mode> modes = {
        {DitherMode::None, false, {0, 1}},           {DitherMode::Ordered4x4, false, {0, 2}},
        {DitherMode::Ordered8x8, false, {1, 2}},     {DitherMode::Custom, false, {0, 1}},
        {DitherMode::FloydSteinberg, false, {0, 2}}, {DitherMode::Atkinson, false, {1, 2}},
        {DitherMode::JarvisJudiceNinke, false, {0, 1}}, {DitherMode::Stucki, false, {0, 2}},
        {DitherMode::Sierra, false, {1, 2}},         {DitherMode::FloydSteinberg, true, {1}},
        {DitherMode::Atkinson, true, {0}},           {DitherMode::JarvisJudiceNinke, true, {2}},
        {DitherMode::Stucki, true, {1}},             {DitherMode::Sierra, true, {0}},
    };
    std::vector<std::unique_ptr<ConversionWorkspace>> captured;
    for (const auto& w : windows) {
        captured.push_back(testing::PhotoWindow(w.path, w.x, w.y));
        ASSERT_NE(captured.back(), nullptr) << w.path;
    }
    const std::vector<ColorSet> sets = AllColorSets();
    for (const auto& m : modes) {
        for (int w : m.windows) {
            ConversionSettings settings = windows[w].settings;
            settings.dither = m.mode;
            settings.serpentine = m.serpentine;
            SCOPED_TRACE(windows[w].path + " mode " + std::to_string(static_cast<int>(m.mode)) +
                         (m.serpentine ? " serpentine" : ""));
            const std::vector<double> scores = AllScores(*captured[w], settings);
            const double best = *std::min_element(scores.begin(), scores.end());
            const ColorSuggestion suggestion = SuggestColors(*captured[w], settings);
            EXPECT_LE(suggestion.score, best * Tolerance);
            const auto at = std::find(sets.begin(), sets.end(), suggestion.colors) - sets.begin();
            ASSERT_LT(at, static_cast<std::ptrdiff_t>(sets.size()));
            EXPECT_EQ(suggestion.score, scores[at]) << "the suggestion reports its own set's score";
        }
    }
}

}  // namespace
}  // namespace morvalen
