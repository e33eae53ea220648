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

#include "intake/jpeg_decoder.h"
#include "intake/open_image.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

constexpr int BenchWidth = 4000;
constexpr int BenchHeight = 3000;
constexpr int BenchQuality = 90;

// The sample photo scaled up bilinearly, so the big picture still has a
// photo's smooth gradients and detail rather than flat blocks.
Picture ScaledUp(const Picture& small, int width, int height) {
    Picture big{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const double sy = (y + 0.5) * small.height / height - 0.5;
        const int y0 = std::clamp(static_cast<int>(sy), 0, small.height - 1);
        const int y1 = std::min(y0 + 1, small.height - 1);
        const double fy = std::clamp(sy - y0, 0.0, 1.0);
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) * small.width / width - 0.5;
            const int x0 = std::clamp(static_cast<int>(sx), 0, small.width - 1);
            const int x1 = std::min(x0 + 1, small.width - 1);
            const double fx = std::clamp(sx - x0, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) { return small.rgb[(static_cast<std::size_t>(py) * small.width + px) * 3 + c]; };
                const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                big.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5);
            }
        }
    }
    return big;
}

// A baseline JFIF file of the picture, libjpeg's default 4:2:0 sampling.
std::vector<std::uint8_t> EncodeJfif(const Picture& picture) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, BenchQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[static_cast<std::size_t>(cinfo.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

struct Photo {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<testing::ScratchFile> file;
};

const Photo& TwelveMegapixelPhoto() {
    static const Photo photo = [] {
        const Picture sample = DecodeJpeg(testing::ReadBytes(testing::DataPath("photos/coffee.jpg")));
        Photo p{EncodeJfif(ScaledUp(sample, BenchWidth, BenchHeight)), nullptr};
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
        std::vector<std::uint8_t> image(static_cast<std::size_t>(BenchWidth) * BenchHeight * 3);
        LibjpegDecodeInto(bytes, image);
        benchmark::DoNotOptimize(image.data());
    }
}

// For reference only: the same decode into one buffer reused across runs,
// which no load can do; it shows what the allocation of a picture costs.
void BM_LibjpegDecodeReusedBuffer(benchmark::State& state) {
    const auto& bytes = TwelveMegapixelPhoto().bytes;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(BenchWidth) * BenchHeight * 3);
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
    auto ws = std::make_unique<ConversionWorkspace>();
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
