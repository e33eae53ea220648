// End-to-end time of morvalen-convert for a sample photo and for a
// 12-megapixel JPEG, split into decoding (Open Image) and the rest: the
// conversion with its file writes, which must stay under 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/preview_png.h"
#include "core/convert.h"
#include "intake/open_image.h"
#include "output/save_files.h"

extern char** environ;

namespace morvalen {
namespace {

namespace fs = std::filesystem;

// 4000 x 3000: the size of a common 12-megapixel camera picture.
constexpr int LargeWidth = 4000;
constexpr int LargeHeight = 3000;
constexpr int LargeQuality = 90;

struct SilentObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

Picture Decode(const std::string& path) {
    Picture picture;
    auto source = std::make_unique<PreviewSurface>();
    auto ws = std::make_unique<ConversionWorkspace>();
    SilentObserver observer;
    if (!OpenImage(path, picture, *source, *ws, observer)) throw std::runtime_error(path + ": not a picture");
    return picture;
}

// Bilinear enlargement, so that the large file holds photo detail rather than flat blocks.
Picture Enlarge(const Picture& small, int width, int height) {
    Picture large{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const double sy = (y + 0.5) * small.height / height - 0.5;
        const int y0 = std::max(0, static_cast<int>(sy));
        const int y1 = std::min(small.height - 1, y0 + 1);
        const double fy = std::clamp(sy - y0, 0.0, 1.0);
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) * small.width / width - 0.5;
            const int x0 = std::max(0, static_cast<int>(sx));
            const int x1 = std::min(small.width - 1, x0 + 1);
            const double fx = std::clamp(sx - x0, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int px, int py) { return small.rgb[(static_cast<std::size_t>(py) * small.width + px) * 3 + c]; };
                const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                large.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5);
            }
        }
    }
    return large;
}

// A baseline JFIF file, as a camera or photo editor writes it.
void WriteJpeg(const Picture& picture, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, LargeQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPROW>(&picture.rgb[static_cast<std::size_t>(cinfo.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

struct Fixture {
    fs::path folder;
    std::string sample;
    std::string large;
};

const Fixture& Files() {
    static const Fixture fixture = [] {
        Fixture f;
        f.folder = fs::temp_directory_path() / ("morvalen-cli-bench-" + std::to_string(::getpid()));
        fs::create_directories(f.folder);
        f.sample = std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg";
        f.large = (f.folder / "large-12mp.jpg").string();
        WriteJpeg(Enlarge(Decode(f.sample), LargeWidth, LargeHeight), f.large);
        return f;
    }();
    return fixture;
}

// The whole command in one process: what a script waits for per picture.
void BM_CliProcess(benchmark::State& state, const std::string& input) {
    const std::string output = (Files().folder / "process.prg").string();
    std::vector<std::string> argv = {MORVALEN_CONVERT, "-o", output, input};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
            state.SkipWithError("cannot start morvalen-convert");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != ExitSuccess) {
            state.SkipWithError("morvalen-convert failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The batch runner in this process: decoding, conversion and the .prg write.
void BM_CliInProcess(benchmark::State& state, const std::string& input) {
    CliOptions options;
    options.inputs = {input};
    options.programFile = (Files().folder / "batch.prg").string();
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunBatch(options, out, err, false) != ExitSuccess) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
}

// Decoding share: Open Image into a fresh black preview (decode, draw, capture).
void BM_Decode(benchmark::State& state, const std::string& input) {
    SilentObserver observer;
    for (auto _ : state) {
        Picture picture;
        auto source = std::make_unique<PreviewSurface>();
        auto ws = std::make_unique<ConversionWorkspace>();
        benchmark::DoNotOptimize(OpenImage(input, picture, *source, *ws, observer));
    }
}

// Everything after decoding, as the command does it per picture: a fresh
// workspace, the pan redraw, Convert and the file writes (state.range(0):
// 0 = no file, to show the writes' share; 1 = the .prg alone; 2 = .prg, .raw
// and the preview PNG).
void BM_ConvertAndWrite(benchmark::State& state, const std::string& input) {
    SilentObserver observer;
    Picture picture;
    auto loaded = std::make_unique<PreviewSurface>();
    {
        auto ws = std::make_unique<ConversionWorkspace>();
        OpenImage(input, picture, *loaded, *ws, observer);
    }
    const PanRange range = PanRangeFor(picture);
    const int px = range.minX / 2;  // a window from the middle of the picture
    const int py = range.minY / 2;
    const int files = static_cast<int>(state.range(0));
    const std::string prg = (Files().folder / "write.prg").string();
    const std::string raw = (Files().folder / "write.raw").string();
    const std::string png = (Files().folder / "write.png").string();
    for (auto _ : state) {
        auto ws = std::make_unique<ConversionWorkspace>();
        auto source = std::make_unique<PreviewSurface>(*loaded);
        auto result = std::make_unique<PreviewSurface>();
        ws->SelectedColors = DefaultSelectedColors;
        if (px != 0 || py != 0) DrawPicture(picture, *source, px, py);
        Convert(*ws, *source, *result, ConversionSettings{}, observer);
        if (files >= 1) SaveProgram(*ws, prg);
        if (files >= 2) {
            SaveRaw(*ws, raw);
            SavePreviewPng(*result, png);
        }
    }
}

void Register() {
    const Fixture& f = Files();
    for (const auto& [name, path] : {std::pair{"sample", f.sample}, std::pair{"12mp", f.large}}) {
        benchmark::RegisterBenchmark((std::string("BM_CliProcess/") + name).c_str(), BM_CliProcess, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_CliInProcess/") + name).c_str(), BM_CliInProcess, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Decode/") + name).c_str(), BM_Decode, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ConvertAndWrite/") + name).c_str(), BM_ConvertAndWrite, path)
            ->DenseRange(0, 2)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace morvalen

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    morvalen::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(morvalen::Files().folder);
    return 0;
}
