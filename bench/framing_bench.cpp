// Framing a 12-megapixel photo.
//  - Changing the scale of a loaded picture and redrawing the source preview,
//    at scales from below Fit to 400 %: target a median of at most 30 ms, so
//    that zooming with the wheel is fluid. The pyramid of reduced copies is
//    made once per picture (BM_MakePyramid) and is not part of a change.
//  - Opening and fitting a 12-megapixel JPEG (read, reduced decode, fit,
//    draw) against libjpeg's own decode of the file, djpeg -dct float
//    -outfile /dev/null run as a process: target at most 1.3 x.
// Run with
//   framing_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "intake/framed_load.h"
#include "intake/framing.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture_pyramid.h"
#include "large_photo.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

struct Photo {
    std::unique_ptr<testing::ScratchFile> file;
    Picture picture;
    PicturePyramid pyramid;
};

const Photo& TwelveMegapixelPhoto() {
    static const Photo photo = [] {
        const Picture sample = DecodeJpeg(testing::ReadBytes(testing::DataPath("photos/coffee.jpg")));
        const auto bytes = bench::TwelveMegapixelJfif(sample);
        Photo p{std::make_unique<testing::ScratchFile>("morvalen_framing_bench_12mp.jpg", bytes), DecodeJpeg(bytes), {}};
        p.pyramid = PicturePyramid(p.picture);
        return p;
    }();
    return photo;
}

// One change of scale: the framed size, the window centred as after a zoom
// around the middle, the redraw from the best reduced copy.
void BM_ChangeScaleAndRedraw(benchmark::State& state) {
    const Photo& photo = TwelveMegapixelPhoto();
    const Framing framing{ScalePreset::Percent, static_cast<double>(state.range(0)) / 10, state.range(1) != 0};
    auto preview = std::make_unique<PreviewSurface>();
    for (auto _ : state) {
        const ScaledSize size = FramedSize(photo.picture.width, photo.picture.height, framing);
        DrawFramed(photo.pyramid.SourceFor(photo.picture, size), size, framing, CentredPan(size), *preview);
        benchmark::DoNotOptimize(preview->pixels.data());
    }
}

void BM_FitAndRedraw(benchmark::State& state) {
    const Photo& photo = TwelveMegapixelPhoto();
    const Framing framing{ScalePreset::Fit, ActualSizePercent, false};
    auto preview = std::make_unique<PreviewSurface>();
    for (auto _ : state) {
        const ScaledSize size = FramedSize(photo.picture.width, photo.picture.height, framing);
        DrawFramed(photo.pyramid.SourceFor(photo.picture, size), size, framing, CentredPan(size), *preview);
        benchmark::DoNotOptimize(preview->pixels.data());
    }
}

void BM_MakePyramid(benchmark::State& state) {
    const Photo& photo = TwelveMegapixelPhoto();
    for (auto _ : state) {
        PicturePyramid pyramid(photo.picture);
        benchmark::DoNotOptimize(&pyramid);
    }
}

void BM_DjpegProcess(benchmark::State& state) {
    const std::string command = "djpeg -dct float -outfile /dev/null " + TwelveMegapixelPhoto().file->path();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
}

void BM_OpenAndFit(benchmark::State& state) {
    const std::string& path = TwelveMegapixelPhoto().file->path();
    const Framing framing{ScalePreset::Fit, ActualSizePercent, false};
    auto preview = std::make_unique<PreviewSurface>();
    for (auto _ : state) {
        const FramedLoad load = LoadPictureForFraming(std::get<PictureFile>(PictureFile::Open(path)), framing);
        const ScaledSize size = FramedSize(load.fullWidth, load.fullHeight, framing);
        DrawFramed(load.picture, size, framing, CentredPan(size), *preview);
        benchmark::DoNotOptimize(preview->pixels.data());
    }
}

// Scales in tenths of a percent, with and without PAL aspect.
BENCHMARK(BM_ChangeScaleAndRedraw)
    ->ArgsProduct({{50, 125, 250, 500, 900, 1000, 1500, 4000}, {0}})
    ->Args({1000, 1})
    ->Args({333, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitAndRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndFit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalen
