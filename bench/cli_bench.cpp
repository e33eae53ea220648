// morvalen-convert end to end. The targets, with the desktop program's
// defaults (--colors 6,14,3 --scale 100):
//  - one photo, the whole process with a new output file, in at most 1.5 times
//    what djpeg takes to decode the same file (djpeg -dct float -outfile
//    /dev/null), for a 640 x 427 and for a 12-megapixel photo;
//  - a batch of 40 photos with -j2 in at most 0.56 of its time with -j1, and
//    byte for byte the same files;
//  - everything after decoding (the conversion with its file writes) under 5 ms.
// With the command line's own defaults (the window filled, per cell):
//  - one 640 x 427 photo's whole process in at most 15 times that with the
//    desktop program's defaults;
//  - the batch of 40 with -j2 in at most 0.75 of its time with -j1.
// The whole-process benchmarks run their two programs alternately, so that both
// see the same load on the machine: each repetition is one pair of runs, and
// the medians over the repetitions are the figures to read:
//   cli_bench --benchmark_filter='Whole|StartUp|Batch'
// With MORVALEN_EARLIER_CONVERT naming an earlier build, BM_AgainstEarlier
// compares start-up and a classic conversion with it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "document/convert_sequence.h"
#include "intake/jpeg_decoder.h"
#include "intake/open_image.h"
#include "large_photo.h"
#include "output/preview_png.h"
#include "output/save_files.h"
#include "output/viewer/viewer_program.h"

extern char** environ;

namespace morvalen {
namespace {

namespace fs = std::filesystem;

constexpr int PairRepetitions = 21;
constexpr int BatchRepetitions = 7;
constexpr int BatchSize = 40;
constexpr int SmallPhotoWidth = 640;
constexpr int SmallPhotoHeight = 427;
constexpr double Milliseconds = 1e3;

// The desktop program's defaults, which the command line no longer starts from.
const std::vector<std::string> DesktopDefaults = {"--colors", "6,14,3", "--scale", "100"};

// The converter's command line: the program, options, then the rest.
std::vector<std::string> ConvertCommand(const std::vector<std::string>& options, const std::vector<std::string>& rest) {
    std::vector<std::string> command = {MORVALEN_CONVERT};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), rest.begin(), rest.end());
    return command;
}

struct SilentObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::vector<std::uint8_t>& bytes, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

struct Fixture {
    fs::path folder;
    std::string sample;      // samples/coffee.jpg, 600 x 400
    std::string smallPhoto;  // 640 x 427
    std::string largePhoto;  // 4000 x 3000
    std::vector<std::string> batch;  // 40 photos of 640 x 427, from the three samples
};

const Fixture& Files() {
    static const Fixture fixture = [] {
        Fixture f;
        f.folder = fs::temp_directory_path() / ("morvalen-cli-bench-" + std::to_string(::getpid()));
        fs::create_directories(f.folder / "batch");
        f.sample = std::string(MORVALEN_SAMPLES_DIR) + "/coffee.jpg";
        const Picture coffee = DecodeJpeg(ReadFile(f.sample));
        f.smallPhoto = (f.folder / "photo-640x427.jpg").string();
        f.largePhoto = (f.folder / "photo-12mp.jpg").string();
        WriteFile(bench::PhotoJfif(coffee, SmallPhotoWidth, SmallPhotoHeight), f.smallPhoto);
        WriteFile(bench::TwelveMegapixelJfif(coffee), f.largePhoto);

        const std::array<std::string, 3> samples = {"coffee", "chelsea", "astronaut"};
        std::vector<std::vector<std::uint8_t>> photos;
        for (const auto& name : samples) {
            const Picture sample = DecodeJpeg(ReadFile(std::string(MORVALEN_SAMPLES_DIR) + "/" + name + ".jpg"));
            photos.push_back(bench::PhotoJfif(sample, SmallPhotoWidth, SmallPhotoHeight));
        }
        for (int i = 0; i < BatchSize; ++i) {
            const fs::path path = f.folder / "batch" / ("photo" + std::to_string(i) + ".jpg");
            WriteFile(photos[static_cast<std::size_t>(i) % photos.size()], path);
            f.batch.push_back(path.string());
        }
        return f;
    }();
    return fixture;
}

struct ProcessRun {
    double seconds = 0;
    double cpuMilliseconds = 0;  // user and system time of the process
    long pageFaults = 0;
};

// Runs a program (looked up in PATH) in folder with stdout going nowhere;
// throws unless it exits with 0.
ProcessRun Run(const std::vector<std::string>& command, const fs::path& folder) {
    std::vector<std::string> argv = command;
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ProcessRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(command[0] + " failed");
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * Milliseconds + static_cast<double>(t.tv_usec) / Milliseconds;
    };
    run.cpuMilliseconds = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.pageFaults = usage.ru_minflt;
    return run;
}

// One repetition: djpeg decodes the photo, then morvalen-convert converts it
// into a file that does not exist yet. The iteration time is the converter's.
void BM_WholeProcess(benchmark::State& state, const std::string& photo) {
    const fs::path work = Files().folder / "whole";
    fs::create_directories(work);
    const std::string output = (work / "photo.prg").string();
    for (auto _ : state) {
        try {
            fs::remove(output);
            const ProcessRun djpeg = Run({"djpeg", "-dct", "float", "-outfile", "/dev/null", photo}, work);
            const ProcessRun ours = Run(ConvertCommand(DesktopDefaults, {"-o", output, photo}), work);
            state.SetIterationTime(ours.seconds);
            state.counters["djpeg_ms"] = djpeg.seconds * Milliseconds;
            state.counters["ratio"] = ours.seconds / djpeg.seconds;
            state.counters["cpu_ms"] = ours.cpuMilliseconds;
            state.counters["djpeg_cpu_ms"] = djpeg.cpuMilliseconds;
            state.counters["faults"] = static_cast<double>(ours.pageFaults);
            state.counters["djpeg_faults"] = static_cast<double>(djpeg.pageFaults);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// One repetition: the photo converted with the desktop program's defaults,
// then with the command line's own. The iteration time is the latter's.
void BM_WholeProcessDefaults(benchmark::State& state, const std::string& photo) {
    const fs::path work = Files().folder / "defaults";
    fs::create_directories(work);
    const std::string output = (work / "photo.prg").string();
    for (auto _ : state) {
        try {
            fs::remove(output);
            const ProcessRun desktop = Run(ConvertCommand(DesktopDefaults, {"-o", output, photo}), work);
            fs::remove(output);
            const ProcessRun ours = Run(ConvertCommand({}, {"-o", output, photo}), work);
            state.SetIterationTime(ours.seconds);
            state.counters["desktop_defaults_ms"] = desktop.seconds * Milliseconds;
            state.counters["ratio"] = ours.seconds / desktop.seconds;
            state.counters["cpu_ms"] = ours.cpuMilliseconds;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// The floor under a small photo's whole process: each program started only
// to print its version, alternately. The iteration time is the converter's.
void BM_StartUp(benchmark::State& state) {
    const fs::path work = Files().folder;
    for (auto _ : state) {
        try {
            const ProcessRun djpeg = Run({"djpeg", "-version"}, work);
            const ProcessRun ours = Run({MORVALEN_CONVERT, "--version"}, work);
            state.SetIterationTime(ours.seconds);
            state.counters["djpeg_ms"] = djpeg.seconds * Milliseconds;
            state.counters["faults"] = static_cast<double>(ours.pageFaults);
            state.counters["djpeg_faults"] = static_cast<double>(djpeg.pageFaults);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// Against an earlier build of the program, named by MORVALEN_EARLIER_CONVERT
// (the one before the sender, say): the same arguments to each, alternately.
// The iteration time is this build's; the target is at most 1.15 times the
// earlier one's, for --version and for a classic conversion of the small photo.
void BM_AgainstEarlier(benchmark::State& state, const std::string& earlier, const std::vector<std::string>& args) {
    const fs::path work = Files().folder / "earlier";
    fs::create_directories(work);
    for (auto _ : state) {
        try {
            std::vector<std::string> before = {earlier};
            before.insert(before.end(), args.begin(), args.end());
            std::vector<std::string> now = {MORVALEN_CONVERT};
            now.insert(now.end(), args.begin(), args.end());
            fs::remove(work / "photo.prg");
            const ProcessRun then = Run(before, work);
            fs::remove(work / "photo.prg");
            const ProcessRun ours = Run(now, work);
            state.SetIterationTime(ours.seconds);
            state.counters["earlier_ms"] = then.seconds * Milliseconds;
            state.counters["ratio"] = ours.seconds / then.seconds;
            state.counters["faults"] = static_cast<double>(ours.pageFaults);
            state.counters["earlier_faults"] = static_cast<double>(then.pageFaults);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

std::map<std::string, std::vector<std::uint8_t>> FilesIn(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// One repetition: the batch of 40 photos with -j1, then with -j2, each into
// an empty folder. The iteration time is that of -j2; both leave the same files.
void BM_Batch(benchmark::State& state, const std::vector<std::string>& options) {
    const fs::path one = Files().folder / "batch-j1";
    const fs::path two = Files().folder / "batch-j2";
    std::vector<std::string> command = ConvertCommand({"-j1"}, options);
    command.insert(command.end(), Files().batch.begin(), Files().batch.end());
    for (auto _ : state) {
        try {
            for (const auto& folder : {one, two}) {
                fs::remove_all(folder);
                fs::create_directories(folder);
            }
            command[1] = "-j1";
            const ProcessRun serial = Run(command, one);
            command[1] = "-j2";
            const ProcessRun parallel = Run(command, two);
            state.SetIterationTime(parallel.seconds);
            state.counters["j1_ms"] = serial.seconds * Milliseconds;
            state.counters["ratio"] = parallel.seconds / serial.seconds;
            // Processor time of all threads: with other work on the machine
            // the threads may not get a core each, and these show what they did.
            state.counters["j1_cpu_ms"] = serial.cpuMilliseconds;
            state.counters["j2_cpu_ms"] = parallel.cpuMilliseconds;
            const auto files = FilesIn(one);
            if (files.size() != BatchSize || files != FilesIn(two)) {
                state.SkipWithError("-j1 and -j2 wrote different files");
                break;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// The batch runner in this process: decoding, conversion and the .prg write,
// with the desktop program's defaults.
void BM_CliInProcess(benchmark::State& state, const std::string& input) {
    CliOptions options;
    options.inputs = {input};
    options.programFile = (Files().folder / "batch.prg").string();
    options.settings = ConversionSettings{};
    options.framing = Framing{};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunBatch(options, {out, err}) != ExitSuccess) {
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

// Runs of whole processes: each repetition is one iteration timed by the
// benchmark itself, and only the aggregates over the repetitions are shown.
void AsProcessRuns(benchmark::internal::Benchmark* benchmark, int repetitions) {
    benchmark->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

void Register() {
    const Fixture& f = Files();
    for (const auto& [name, path] : {std::pair{"640x427", f.smallPhoto}, std::pair{"12mp", f.largePhoto}})
        AsProcessRuns(
            benchmark::RegisterBenchmark((std::string("BM_WholeProcess/") + name).c_str(), BM_WholeProcess, path),
            PairRepetitions);
    AsProcessRuns(benchmark::RegisterBenchmark("BM_WholeProcessDefaults/640x427", BM_WholeProcessDefaults, f.smallPhoto),
                  PairRepetitions);
    AsProcessRuns(benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp), PairRepetitions);
    if (const char* earlier = std::getenv("MORVALEN_EARLIER_CONVERT")) {
        std::vector<std::string> classic = DesktopDefaults;
        classic.insert(classic.end(), {"-o", "photo.prg", f.smallPhoto});
        for (const auto& [name, args] : {std::pair{"version", std::vector<std::string>{"--version"}}, std::pair{"classic", classic}})
            AsProcessRuns(benchmark::RegisterBenchmark((std::string("BM_AgainstEarlier/") + name).c_str(),
                                                       BM_AgainstEarlier, std::string(earlier), args),
                          PairRepetitions);
    }
    AsProcessRuns(benchmark::RegisterBenchmark("BM_Batch/40photos", BM_Batch, DesktopDefaults), BatchRepetitions);
    AsProcessRuns(benchmark::RegisterBenchmark("BM_BatchDefaults/40photos", BM_Batch, std::vector<std::string>{}),
                  BatchRepetitions);
    for (const auto& [name, path] : {std::pair{"sample", f.sample}, std::pair{"12mp", f.largePhoto}}) {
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
