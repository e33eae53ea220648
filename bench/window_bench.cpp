// The real main window, on the offscreen platform:
//  - one click on Convert, from the press of the button until the result
//    preview has been repainted, at each display zoom, in three colours at
//    actual size as the window started before it remembered its settings;
//  - opening a 12-megapixel JPEG with Exif rotation while Fit or Fill is
//    chosen (and, for comparison, at actual size followed by Fit), until the
//    source preview has been painted, against the command line's whole
//    `--scale fit` (`--scale fill`) conversion of the same file in three
//    colours run as a process: target at most 2 x. The two run alternately,
//    one of each per repetition:
//   window_bench --benchmark_filter=OpenAndFit --benchmark_repetitions=11
//       --benchmark_report_aggregates_only=true
//  - Convert As You Change per cell: a slider step until the quick picture,
//    and until the searched one, is painted;
//  - closing the window after a conversion until the preferences are written
//    (without the question before quitting).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "intake/jpeg_decoder.h"
#include "large_photo.h"
#include "support/jpeg_fixtures.h"
#include "support/paint_counter.h"
#include "support/test_data.h"
#include "ui/Unit1.h"
#include "ui/preferences.h"

extern char** environ;

namespace morvalen {
namespace {

// Each iteration: one click on Convert, until the result preview is painted.
void ClickConvertUntilPainted(benchmark::State& state, TForm1& window) {
    auto* convert = window.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    auto* result = window.findChild<QWidget*>(QStringLiteral("Image2"));
    testing::PaintCounter counter;
    result->installEventFilter(&counter);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        counter.paints = 0;
        QTest::mouseClick(convert, Qt::LeftButton);
        while (counter.paints == 0) QCoreApplication::processEvents();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A desktop on which every zoom fits; the test platform's own screen is too
// small for any but 1x, which the zooms would otherwise step down to.
constexpr QRect LargeDesktop(0, 0, 3840, 2160);

// Three colours at actual size.
void ChooseClassicStart(TForm1& window) {
    window.findChild<QComboBox*>(QStringLiteral("ColorModeChoice"))->setCurrentIndex(0);
    window.findChild<QAction*>(QStringLiteral("ActualSize"))->trigger();
}

void BM_ConvertClick(benchmark::State& state) {
    TForm1 window;
    window.SetScreenArea(LargeDesktop);
    ChooseClassicStart(window);
    window.findChild<QAction*>(QStringLiteral("Zoom%1x").arg(state.range(0)))->trigger();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    window.OpenImageFile(QStringLiteral(MORVALEN_SAMPLES_DIR "/coffee.jpg"));
    QCoreApplication::processEvents();
    if (window.findChild<QWidget*>(QStringLiteral("Image2"))->height() != PictureHeight * state.range(0)) {
        state.SkipWithError("the zoom was not taken");
        return;
    }
    ClickConvertUntilPainted(state, window);
}
BENCHMARK(BM_ConvertClick)->ArgName("zoom")->DenseRange(1, FirstStartZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window shown with the cat photo per cell at actual size, Floyd-Steinberg,
// as bench_convert's BM_ConvertPerCell converts it; false when it was never shown.
bool ShowPerCellWindow(benchmark::State& state, TForm1& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return false;
    }
    window.OpenImageFile(QStringLiteral(MORVALEN_SAMPLES_DIR "/chelsea.jpg"));
    ChooseClassicStart(window);
    auto* mode = window.findChild<QComboBox*>(QStringLiteral("ColorModeChoice"));
    mode->setCurrentIndex(mode->findText(QStringLiteral("Per cell")));
    window.findChild<QRadioButton*>(QStringLiteral("DitherFloydSteinberg"))->setChecked(true);
    return true;
}

// The same click per cell, on the photo, dithering and open sprite colour of
// bench_convert's BM_ConvertPerCell, so that the two compare: what the window
// adds to the conversion itself.
void BM_ConvertClickPerCell(benchmark::State& state) {
    TForm1 window;
    if (ShowPerCellWindow(state, window)) ClickConvertUntilPainted(state, window);
}
BENCHMARK(BM_ConvertClickPerCell)->Unit(benchmark::kMillisecond)->UseRealTime();

// Convert As You Change per cell on the same photo: a slider moved by one
// step, until the result preview shows the quick picture (argument 0), and
// until it shows the searched one that replaces it from the thread pool
// (argument 1). Compare with bench_convert's BM_ConvertPerCell and
// BM_ConvertPerCellQuick.
void BM_LiveChangePerCell(benchmark::State& state) {
    TForm1 window;
    if (!ShowPerCellWindow(state, window)) return;
    auto* result = window.findChild<QWidget*>(QStringLiteral("Image2"));
    auto* slider = window.findChild<QSlider*>(QStringLiteral("TrackBar1"));
    testing::PaintCounter counter;
    result->installEventFilter(&counter);
    const bool searched = state.range(0) == 1;
    // The searched picture is in place once the score is no longer the quick one's.
    double quickScore = 0;
    const auto quickShown = [&] {
        while (counter.paints == 0) QCoreApplication::processEvents();
        quickScore = window.Document().Score();
    };
    const auto searchedShown = [&] {
        while (window.Document().Score() == quickScore) QCoreApplication::processEvents();
    };
    window.findChild<QAction*>(QStringLiteral("ConvertAsYouChange"))->setChecked(true);
    counter.paints = 0;
    quickShown();
    searchedShown();
    int step = 0;
    for (auto _ : state) {
        counter.paints = 0;
        slider->setValue(++step % 2);
        quickShown();
        if (searched) searchedShown();
        state.PauseTiming();
        if (!searched) searchedShown();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LiveChangePerCell)->ArgName("searched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 12-megapixel photo stored turned a quarter, as phones write it: 3000 x
// 4000 upright.
const std::string& RotatedPhoto() {
    static const std::string path = [] {
        const Picture sample = DecodeJpeg(testing::ReadBytes(MORVALEN_SAMPLES_DIR "/coffee.jpg"));
        const auto exif =
            testing::ExifSegmentOf(testing::ReadBytes(MORVALEN_TEST_DATA_DIR "/orientation/jfif_orientation_6.jpg"));
        const std::string file = QDir::temp().filePath(QStringLiteral("morvalen-window-bench-12mp.jpg")).toStdString();
        const auto bytes = testing::WithSegment(bench::TwelveMegapixelJfif(sample), exif);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// morvalen-convert --scale fit (or fill) in three colours, the whole process,
// its output gone each time.
double CommandLineFraming(const std::string& photo, const char* scale) {
    const std::string output = QDir::temp().filePath(QStringLiteral("morvalen-window-bench.prg")).toStdString();
    std::remove(output.c_str());
    std::vector<std::string> argv = {MORVALEN_CONVERT, "--scale", scale, "--colors", "6,14,3", "-o", output, photo};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Each repetition converts the photo on the command line and opens it in the
// window (until the source preview is painted): with Fit chosen beforehand
// (argument 0), at actual size and then Fit (argument 1), or with Fill
// chosen beforehand (argument 2). The iteration time is the window's, the
// counter the command line's.
void BM_OpenAndFit(benchmark::State& state) {
    const std::string& photo = RotatedPhoto();
    const bool fitAfterOpening = state.range(0) == 1;
    const bool fill = state.range(0) == 2;
    TForm1 window;
    auto* fit = window.findChild<QAction*>(fill ? QStringLiteral("FillPicture") : QStringLiteral("FitPicture"));
    auto* actualSize = window.findChild<QAction*>(QStringLiteral("ActualSize"));
    if (!fitAfterOpening) fit->trigger();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    auto* source = window.findChild<QWidget*>(QStringLiteral("Image1"));
    testing::PaintCounter counter;
    source->installEventFilter(&counter);
    QCoreApplication::processEvents();
    double commandLine = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double run = CommandLineFraming(photo, fill ? "fill" : "fit");
        if (run < 0) {
            state.SkipWithError("morvalen-convert failed");
            return;
        }
        commandLine += run;
        if (fitAfterOpening) actualSize->trigger();
        QCoreApplication::processEvents();
        // What the preparation set going (Convert As You Change converts the
        // picture before at actual size, its per-cell search on the thread
        // pool) ends before the timing starts.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        counter.paints = 0;
        state.ResumeTiming();
        window.OpenImageFile(QString::fromStdString(photo));
        if (fitAfterOpening) fit->trigger();
        while (counter.paints == 0) QCoreApplication::processEvents();
    }
    state.counters["command_line_ms"] =
        benchmark::Counter(commandLine * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OpenAndFit)->ArgName("fit_after_opening_or_fill")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Closing the window after a conversion, as File › Exit does, until the
// preferences are on disk: all the program does before it ends (it leaves
// the rest to the system).
void BM_CloseWindow(benchmark::State& state) {
    const QString settings = QDir::temp().filePath(QStringLiteral("morvalen-window-bench.conf"));
    for (auto _ : state) {
        state.PauseTiming();
        QSettings store(settings, QSettings::IniFormat);
        // Closing, not the question before it, is what is measured.
        Preferences(&store).SetAskBeforeQuitting(false);
        auto window = std::make_unique<TForm1>(nullptr, &store);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the window was never shown");
            return;
        }
        window->OpenImageFile(QStringLiteral(MORVALEN_SAMPLES_DIR "/coffee.jpg"));
        window->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->close();
        store.sync();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    QFile::remove(settings);
}
BENCHMARK(BM_CloseWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalen

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
