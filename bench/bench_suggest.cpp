#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "output/viewer/viewer_program.h"
#include "colour/adjustments.h"
#include "colour/score.h"
#include "document/rank_color_sets.h"
#include "document/suggest_colors.h"
#include "intake/open_image.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

// The top-left window of a sample photo, captured as after Open Image.
std::unique_ptr<ConversionWorkspace> PhotoWindow() {
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    Picture picture;
    testing::NullObserver observer;
    OpenImage(std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg", picture, *source, *ws, observer);
    return ws;
}

// One whole suggestion for one window, by wall-clock time: it runs on two threads.
void BM_SuggestColors(benchmark::State& state) {
    const auto ws = PhotoWindow();
    ConversionSettings settings;
    settings.dither = static_cast<DitherMode>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(SuggestColors(*ws, settings));
}
BENCHMARK(BM_SuggestColors)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgName("mode")
    ->Arg(static_cast<int>(DitherMode::None))
    ->Arg(static_cast<int>(DitherMode::Ordered8x8))
    ->Arg(static_cast<int>(DitherMode::Custom))
    ->Arg(static_cast<int>(DitherMode::FloydSteinberg))
    ->Arg(static_cast<int>(DitherMode::JarvisJudiceNinke));

// The cheap estimate of all 560 sets that picks the candidates.
void BM_RankColorSets(benchmark::State& state) {
    const auto ws = PhotoWindow();
    auto window = std::make_unique<PackedPicture>();
    AdjustedPixels(*ws, ConversionSettings{}, *window);
    for (auto _ : state) benchmark::DoNotOptimize(RankColorSets(*window, PaletteRGB));
}
BENCHMARK(BM_RankColorSets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalen
