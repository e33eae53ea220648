// One click on Convert in the real main window, on the offscreen platform:
// from the press of the button until the result preview has been repainted,
// at each display zoom.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "support/paint_counter.h"
#include "ui/Unit1.h"

namespace morvalen {
namespace {

void BM_ConvertClick(benchmark::State& state) {
    TForm1 window;
    window.findChild<QAction*>(QStringLiteral("Zoom%1x").arg(state.range(0)))->trigger();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    window.OpenImageFile(QStringLiteral(MORVALEN_SAMPLES_DIR "/coffee.jpg"));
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
BENCHMARK(BM_ConvertClick)->ArgName("zoom")->DenseRange(1, ZoomCount)->Unit(benchmark::kMillisecond)->UseRealTime();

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
