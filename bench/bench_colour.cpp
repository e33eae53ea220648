#include <benchmark/benchmark.h>

#include <memory>

#include "output/viewer/viewer_program.h"
#include "bench_picture.h"
#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/nearest_color.h"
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
    testing::NullObserver observer;
    for (auto _ : state) {
        state.PauseTiming();
        ws->WorkPlanes = adjusted;
        state.ResumeTiming();
        ApplyDither(*ws, mode, observer);
        benchmark::DoNotOptimize(ws->WorkPlanes[RedPlane][PixelCount - 1]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_ApplyDither)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("mode")
    ->Arg(static_cast<int>(DitherMode::None))
    ->Arg(static_cast<int>(DitherMode::Ordered4x4))
    ->Arg(static_cast<int>(DitherMode::Ordered8x8))
    ->Arg(static_cast<int>(DitherMode::Custom));

// Per-pixel cost of the quantiser alone over one picture's colours.
void BM_NearestSelectedColor(benchmark::State& state) {
    const auto ws = SampleWorkspace();
    const SelectedSlots slots = PrepareSlots(ws->SelectedColors);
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

}  // namespace
}  // namespace morvalen
