#include <benchmark/benchmark.h>

#include <memory>

#include "output/viewer/viewer_program.h"
#include "bench_picture.h"
#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/nearest_color.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

std::unique_ptr<ConversionWorkspace> SampleWorkspace() {
    auto ws = NewWorkspace();
    ws->SelectedColors = {6, 14, 3};
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->SourcePixels[PixelIndex(x, y)] = bench::PictureColor(x, y);
    return ws;
}

ConversionSettings SomeSettings() {
    ConversionSettings s;
    s.red = 12;
    s.green = -7;
    s.blue = 3;
    s.brightness = 10;
    s.contrast = 25;
    return s;
}

void BM_ApplyAdjustments(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    const ConversionSettings settings = SomeSettings();
    for (auto _ : state) {
        ApplyAdjustments(*ws, settings);
        benchmark::DoNotOptimize(ws->WorkPlanes[RedPlane][PixelCount - 1]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ApplyAdjustments)->Unit(benchmark::kMicrosecond);

// Each iteration dithers a fresh copy of the adjusted picture; the copy is not timed.
void BM_ApplyDither(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    ApplyAdjustments(*ws, SomeSettings());
    const auto adjusted = ws->WorkPlanes;
    const auto mode = static_cast<DitherMode>(state.range(0));
    const bool serpentine = state.range(1) != 0;
    testing::NullObserver observer;
    for (auto _ : state) {
        state.PauseTiming();
        ws->WorkPlanes = adjusted;
        state.ResumeTiming();
        ApplyDither(*ws, mode, serpentine, observer);
        benchmark::DoNotOptimize(ws->WorkPlanes[RedPlane][PixelCount - 1]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ApplyDither)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"mode", "serpentine"})
    ->Args({static_cast<int>(DitherMode::None), 0})
    ->Args({static_cast<int>(DitherMode::Ordered4x4), 0})
    ->Args({static_cast<int>(DitherMode::Ordered8x8), 0})
    ->Args({static_cast<int>(DitherMode::Custom), 0})
    ->Args({static_cast<int>(DitherMode::FloydSteinberg), 0})
    ->Args({static_cast<int>(DitherMode::FloydSteinberg), 1})
    ->Args({static_cast<int>(DitherMode::Atkinson), 0})
    ->Args({static_cast<int>(DitherMode::JarvisJudiceNinke), 0})
    ->Args({static_cast<int>(DitherMode::JarvisJudiceNinke), 1})
    ->Args({static_cast<int>(DitherMode::Stucki), 0})
    ->Args({static_cast<int>(DitherMode::Sierra), 0});

// Per-pixel cost of the quantiser alone over one picture's colours.
void BM_NearestSelectedColor(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    const SelectedSlots slots = PrepareSlots(ws->SelectedColors, PaletteRGB);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int i = 0; i < PixelCount; ++i) sum += NearestSelectedColor(slots, ws->SourcePixels[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
    state.counters["time_per_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * PixelCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NearestSelectedColor)->Unit(benchmark::kMicrosecond);

// The score of one dithered picture against its adjusted source, both sides
// blurred and converted every time, as after a conversion in the window.
void BM_ScoreConversion(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    const ConversionSettings settings = SomeSettings();
    ApplyAdjustments(*ws, settings);
    testing::NullObserver observer;
    ApplyDither(*ws, DitherMode::Custom, observer);
    for (auto _ : state) benchmark::DoNotOptimize(ScoreConversion(*ws, settings));
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ScoreConversion)->Unit(benchmark::kMicrosecond);

// One side of the score: a picture blurred and taken into CIELAB.
void BM_ToBlurredLab(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    auto picture = std::make_unique<PackedPicture>();
    std::copy(ws->SourcePixels.begin(), ws->SourcePixels.end(), picture->begin());
    BlurredLab lab;
    for (auto _ : state) {
        ToBlurredLab(*picture, lab);
        benchmark::DoNotOptimize(lab.L[0]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ToBlurredLab)->Unit(benchmark::kMicrosecond);

// The other side of the score against a source prepared once, as the colour
// suggestion scores each candidate.
void BM_ScoreAgainst(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    auto source = std::make_unique<PackedPicture>();
    auto result = std::make_unique<PackedPicture>();
    ApplyAdjustments(*ws, ConversionSettings{});
    ReadWorkPixels(*ws, *source);
    testing::NullObserver observer;
    ApplyDither(*ws, DitherMode::Custom, observer);
    ReadWorkPixels(*ws, *result);
    BlurredLab lab;
    ToBlurredLab(*source, lab);
    for (auto _ : state) benchmark::DoNotOptimize(ScoreAgainst(lab, *result));
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ScoreAgainst)->Unit(benchmark::kMicrosecond);

// The score the programs show: of a finished conversion, both sides every
// time (argument 0), and against a source prepared once, as the per-cell
// choice and the colour suggestion score each candidate (argument 1).
void BM_SeenDifference(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    const ConversionSettings settings = SomeSettings();
    ApplyAdjustments(*ws, settings);
    auto source = std::make_unique<PackedPicture>();
    ReadWorkPixels(*ws, *source);
    testing::NullObserver observer;
    ApplyDither(*ws, DitherMode::Custom, observer);
    auto result = std::make_unique<PackedPicture>();
    ReadWorkPixels(*ws, *result);
    const SeenSource prepared(*source);
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0) == 0 ? SeenDifferenceOfConversion(*ws, settings)
                                                     : SeenDifference(prepared, *result));
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_SeenDifference)->ArgName("prepared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvalen
