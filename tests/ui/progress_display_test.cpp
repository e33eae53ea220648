// The progress bar and status text while the document reports inside one
// handler: every value and text is kept, repaints are paced.
#include "ui/progress_display.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

#include "core/conversion_observer.h"
#include "support/paint_counter.h"

namespace morvalen::testing {
namespace {

using namespace std::chrono_literals;

constexpr int BarWidth = 100;

class ProgressDisplayTest : public ::testing::Test {
protected:
    ProgressDisplayTest() {
        bar->setRange(0, ProgressRange);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setGeometry(0, 0, BarWidth, 16);
        label->setGeometry(0, 20, 200, 16);
        host.resize(220, 40);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        bar->installEventFilter(&barPaints);
        label->installEventFilter(&labelPaints);
    }

    // What one stage reports: its status, rows 0..199, then 0.
    void Stage(const char* status) {
        display.Status(QString::fromLatin1(status));
        for (int row = 0; row < ProgressRange; ++row) display.Progress(row);
        display.Progress(0);
    }

    QWidget host;
    QProgressBar* bar = new QProgressBar(&host);
    QLabel* label = new QLabel(&host);
    ProgressDisplay::Clock::time_point now{};
    ProgressDisplay::Clock::duration tick{};  // how far the clock moves at each reading
    ProgressDisplay display{bar, label, [this] { return now += tick; }};
    PaintCounter barPaints;
    PaintCounter labelPaints;
};

// Within one display frame, hundreds of changes cost at most one repaint of
// each; the event loop then paints the final state.
TEST_F(ProgressDisplayTest, WithinOneFrameEveryValueIsKeptButPaintedAtMostOnce) {
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    {
        const ProgressDisplay::Hold hold(display);
        Stage("first");
        Stage("second");
        display.Status(QStringLiteral("Done"));
        EXPECT_LE(barPaints.paints, 1);
        EXPECT_LE(labelPaints.paints, 1);
    }
    QList<int> expected;
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 1; row < ProgressRange; ++row) expected.push_back(row);
        expected.push_back(0);
    }
    QList<int> seen;
    for (const QList<QVariant>& value : values) seen.push_back(value.at(0).toInt());
    EXPECT_EQ(seen, expected);

    const int barBefore = barPaints.paints;
    const int labelBefore = labelPaints.paints;
    QCoreApplication::processEvents();
    EXPECT_GT(barPaints.paints, barBefore);
    EXPECT_GT(labelPaints.paints, labelBefore);
    EXPECT_EQ(label->text(), QStringLiteral("Done"));
    EXPECT_EQ(bar->value(), 0);
}

// A frame passes at every report: the bar is repainted at once, but only when
// its drawn length changed (a 100-pixel bar has fewer lengths than 200 rows);
// every new text is repainted at once.
TEST_F(ProgressDisplayTest, OnceAFrameHasPassedWhatVisiblyChangedIsRepaintedAtOnce) {
    tick = 1s;
    const ProgressDisplay::Hold hold(display);
    Stage("first");
    EXPECT_GE(barPaints.paints, BarWidth / 2);
    EXPECT_LE(barPaints.paints, BarWidth + 1);  // each length up, and back to empty
    display.Status(QStringLiteral("second"));
    display.Status(QStringLiteral("second"));
    EXPECT_EQ(labelPaints.paints, 2);
}

}  // namespace
}  // namespace morvalen::testing
