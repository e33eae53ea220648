#include <benchmark/benchmark.h>

#include <memory>

#include "output/viewer/viewer_program.h"
#include "bench_picture.h"
#include "colour/adjustments.h"
#include "colour/dither.h"
#include "encoder/encode_image.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

// EncodeImage on a three-colour picture: the picture dithered once, then a fresh
// copy encoded in every iteration; the copy is not timed.
void BM_EncodeImage(benchmark::State& state) {
    auto ws = NewWorkspace();
    ws->SelectedColors = {6, 14, 3};
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->SourcePixels[PixelIndex(x, y)] = bench::PictureColor(x, y);
    testing::NullObserver observer;
    ApplyAdjustments(*ws, ConversionSettings{});
    ApplyDither(*ws, DitherMode::Custom, observer);
    const auto dithered = ws->WorkPlanes;
    for (auto _ : state) {
        state.PauseTiming();
        ws->WorkPlanes = dithered;
        state.ResumeTiming();
        EncodeImage(*ws, false, observer);
        benchmark::DoNotOptimize(ws->MemoryImage[0x2000]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvalen
