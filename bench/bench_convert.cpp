#include <benchmark/benchmark.h>

#include <memory>

#include "output/viewer/viewer_program.h"
#include "bench_picture.h"
#include "document/convert_sequence.h"
#include "core/palette.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

// The whole Convert sequence, capture to result preview, with error diffusion.
void BM_Convert(benchmark::State& state) {
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    auto result = std::make_unique<PreviewSurface>();
    ws->SelectedColors = {6, 14, 3};
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) source->SetPixel(x, y, SwapRedBlue(bench::PictureColor(x, y)));
    ConversionSettings settings;
    settings.dither = DitherMode::Custom;
    testing::NullObserver observer;
    for (auto _ : state) {
        Convert(*ws, *source, *result, settings, observer);
        benchmark::DoNotOptimize(result->pixels[0]);
    }
    state.SetItemsProcessed(state.iterations() * PixelCount);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvalen
