#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/viewer/viewer_program.h"
#include "bench_picture.h"
#include "document/convert_sequence.h"
#include "core/display_palette.h"
#include "core/palette.h"
#include "intake/open_image.h"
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

// The cat sample opened into a workspace and its source preview, with a
// result preview to convert into.
struct ChelseaWindow {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<PreviewSurface> result = std::make_unique<PreviewSurface>();
    testing::NullObserver observer;

    ChelseaWindow() {
        Picture picture;
        OpenImage(std::string(MORVALEN_SAMPLES_DIR) + "/chelsea.jpg", picture, *source, *ws, observer);
    }
};

// Convert in per-cell mode on a photo window: the choice of the sprite colour
// and of every cell's ink and paper, the dithering and the encoding, by
// wall-clock time (the estimate runs on two threads). Argument 0 chooses the
// sprite colour, 1 takes it as given.
ConversionSettings PerCellFloydSteinberg() {
    ConversionSettings settings;
    settings.colorMode = ColorMode::PerCell;
    settings.dither = DitherMode::FloydSteinberg;
    return settings;
}

void BM_ConvertPerCell(benchmark::State& state) {
    ChelseaWindow window;
    auto& [ws, source, result, observer] = window;
    ConversionSettings settings = PerCellFloydSteinberg();
    if (state.range(0) == 1) settings.spriteColor = 10;
    for (auto _ : state) {
        Convert(*ws, *source, *result, settings, observer);
        benchmark::DoNotOptimize(result->pixels[0]);
    }
}
BENCHMARK(BM_ConvertPerCell)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("given sprite")->Arg(0)->Arg(1);

// The same conversion stopped at the quick plan and its dithering, as
// Convert As You Change shows it first, with its search handed over and not
// run: what per cell cost before its pixels were searched.
void BM_ConvertPerCellQuick(benchmark::State& state) {
    ChelseaWindow window;
    auto& [ws, source, result, observer] = window;
    const ConversionSettings settings = PerCellFloydSteinberg();
    std::optional<CellSearchJob> search;
    for (auto _ : state) {
        Convert(*ws, *source, *result, settings, observer, {}, &search);
        benchmark::DoNotOptimize(result->pixels[0]);
    }
}
BENCHMARK(BM_ConvertPerCellQuick)->Unit(benchmark::kMillisecond)->UseRealTime();

// A conversion under a palette other than the standard one costs the same:
// the palette's tables are made once per stage, never per pixel. Argument 0:
// 0 the standard palette, 1 pepto-ntsc (its colours a step or two off the
// standard ones, so the same work on other tables), 2 colodore (a picture of
// other colours, so the encoder's and dither's branches go otherwise);
// argument 1: the dithering mode, or -1 for per cell with Floyd-Steinberg and
// the sprite colour given.
void BM_ConvertUnderPalette(benchmark::State& state) {
    ChelseaWindow window;
    auto& [ws, source, result, observer] = window;
    ConversionSettings settings;
    constexpr std::array<std::string_view, 3> Palettes = {"standard", "pepto-ntsc", "colodore"};
    settings.palette = FindBuiltInPalette(Palettes[static_cast<std::size_t>(state.range(0))])->colors;
    if (state.range(1) < 0) {
        settings.colorMode = ColorMode::PerCell;
        settings.dither = DitherMode::FloydSteinberg;
        settings.spriteColor = 10;
    } else {
        settings.dither = static_cast<DitherMode>(state.range(1));
    }
    for (auto _ : state) {
        Convert(*ws, *source, *result, settings, observer);
        benchmark::DoNotOptimize(result->pixels[0]);
    }
}
BENCHMARK(BM_ConvertUnderPalette)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"palette", "mode"})
    ->ArgsProduct({{0, 1, 2},
                   {static_cast<int>(DitherMode::None), static_cast<int>(DitherMode::Ordered8x8),
                    static_cast<int>(DitherMode::Custom), static_cast<int>(DitherMode::FloydSteinberg), -1}});

}  // namespace
}  // namespace morvalen
