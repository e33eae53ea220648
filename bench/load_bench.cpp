// Loading a 12-megapixel JFIF photo: libjpeg's own decode with the intake's
// settings as the yardstick, the intake's decode step, and the whole "Open
// Image" load (read, decode, draw, capture). Targets: the decode within 1.15x
// of libjpeg's, the whole load within 1.3x. Run with
//   load_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "output/viewer/viewer_program.h"
#include "intake/jpeg_decoder.h"
#include "large_photo.h"
#include "intake/open_image.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

struct Photo {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<testing::ScratchFile> file;
};

const Photo& TwelveMegapixelPhoto() {
    static const Photo photo = [] {
        const Picture sample = DecodeJpeg(testing::ReadBytes(testing::DataPath("photos/coffee.jpg")));
        Photo p{bench::TwelveMegapixelJfif(sample), nullptr};
        p.file = std::make_unique<testing::ScratchFile>("morvalen_load_bench_12mp.jpg", p.bytes);
        return p;
    }();
    return photo;
}

// libjpeg's own decode, the way its example program runs it, with the
// settings the intake uses (colour file: RGB out, float IDCT), straight into
// one RGB buffer.
void LibjpegDecodeInto(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& image) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &image[static_cast<std::size_t>(cinfo.output_scanline) * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// The yardstick: every load delivers a new picture, so the output buffer is
// allocated per decode, as the intake's is.
void BM_LibjpegDecode(benchmark::State& state) {
    const auto& bytes = TwelveMegapixelPhoto().bytes;
    for (auto _ : state) {
        std::vector<std::uint8_t> image(static_cast<std::size_t>(bench::LargeWidth) * bench::LargeHeight * 3);
        LibjpegDecodeInto(bytes, image);
        benchmark::DoNotOptimize(image.data());
    }
}

// For reference only: the same decode into one buffer reused across runs,
// which no load can do; it shows what the allocation of a picture costs.
void BM_LibjpegDecodeReusedBuffer(benchmark::State& state) {
    const auto& bytes = TwelveMegapixelPhoto().bytes;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(bench::LargeWidth) * bench::LargeHeight * 3);
    for (auto _ : state) {
        LibjpegDecodeInto(bytes, image);
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& bytes = TwelveMegapixelPhoto().bytes;
    for (auto _ : state) {
        Picture picture = DecodeJpeg(bytes);
        benchmark::DoNotOptimize(picture.rgb.data());
    }
}

void BM_WholeLoad(benchmark::State& state) {
    const std::string& path = TwelveMegapixelPhoto().file->path();
    auto source = std::make_unique<PreviewSurface>();
    auto ws = NewWorkspace();
    testing::NullObserver observer;
    for (auto _ : state) {
        Picture loaded;
        benchmark::DoNotOptimize(OpenImage(path, loaded, *source, *ws, observer));
    }
}

BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDecodeReusedBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalen
