// End-to-end time of morvalen-convert for a sample photo and for a
// 12-megapixel JPEG, split into decoding (Open Image) and the rest: the
// conversion with its file writes, which must stay under 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

#include "output/viewer/viewer_program.h"
#include "cli/batch.h"
#include "output/preview_png.h"
#include "document/convert_sequence.h"
#include "intake/open_image.h"
#include "large_photo.h"
#include "output/save_files.h"

extern char** environ;

namespace morvalen {
namespace {

namespace fs = std::filesystem;

struct SilentObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

Picture Decode(const std::string& path) {
    Picture picture;
    auto source = std::make_unique<PreviewSurface>();
    auto ws = NewWorkspace();
    SilentObserver observer;
    if (!OpenImage(path, picture, *source, *ws, observer)) throw std::runtime_error(path + ": not a picture");
    return picture;
}

// Writes bytes to a new file.
void WriteFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("cannot write " + path);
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
        WriteFile(bench::TwelveMegapixelJfif(Decode(f.sample)), f.large);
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
        auto ws = NewWorkspace();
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
        auto ws = NewWorkspace();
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
        auto ws = NewWorkspace();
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
