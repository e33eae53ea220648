/*
 * Limits how often a progress bar and a status label are repainted during work that blocks the
 * event loop. Progress and Status set the control at once, then RepaintIfDue compares its state
 * with what was last painted and repaints if a frame has passed. A Hold switches off the controls'
 * own updates, so that during it these direct repaints are what reaches the screen.
 */
#include "ui/progress_display.h"

#include "ui/work_progress_bar.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace morvalen {
namespace {

// Assumed when the screen reports no refresh rate.
constexpr double FallbackRefreshRate = 60.0;

// At 60 Hz a frame is about 16.7 ms; a missing screen or a rate of zero uses the fallback.
ProgressDisplay::Clock::duration FrameOf(const QWidget* widget) {
    const double rate = widget->screen() != nullptr ? widget->screen()->refreshRate() : 0.0;
    const std::chrono::duration<double> frame(1.0 / (rate > 0.0 ? rate : FallbackRefreshRate));
    return std::chrono::duration_cast<ProgressDisplay::Clock::duration>(frame);
}

// repaint() does nothing while updates are disabled, so a held widget is let
// go for the one repaint.
void RepaintNow(QWidget* widget) {
    const bool held = !widget->updatesEnabled();
    if (held) widget->setUpdatesEnabled(true);
    widget->repaint();
    if (held) widget->setUpdatesEnabled(false);
}

}  // namespace

ProgressDisplay::ProgressDisplay(QProgressBar* bar, QLabel* status, std::function<Clock::time_point()> now)
    : Bar(bar), Label(status), Now(std::move(now)), Frame(FrameOf(bar)) {}

ProgressDisplay::Hold::Hold(ProgressDisplay& display) : Display(display) {
    // Measured again for each hold, since the window may have moved to a screen with another
    // refresh rate.
    Display.Frame = FrameOf(Display.Bar);
    Display.Bar->setUpdatesEnabled(false);
    Display.Label->setUpdatesEnabled(false);
    if (auto* work = dynamic_cast<WorkProgressBar*>(Display.Bar)) work->SetWorking(true);
}

// Enabling updates again schedules a repaint of the label, which shows the
// last status; the bar goes until the next work.
ProgressDisplay::Hold::~Hold() {
    if (auto* work = dynamic_cast<WorkProgressBar*>(Display.Bar)) work->SetWorking(false);
    Display.Bar->setUpdatesEnabled(true);
    Display.Label->setUpdatesEnabled(true);
    // The repaint now scheduled will show this state, so the next hold compares against it and not
    // against the last direct repaint.
    Display.PaintedLength = Display.DrawnLength();
    Display.PaintedText = Display.Label->text();
}

void ProgressDisplay::Progress(int row) {
    Bar->setValue(row);
    RepaintIfDue();
}

void ProgressDisplay::Status(const QString& text) {
    Label->setText(text);
    RepaintIfDue();
}

void ProgressDisplay::RepaintIfDue() {
    const int length = DrawnLength();
    const bool barChanged = length != PaintedLength;
    const bool textChanged = Label->text() != PaintedText;
    if (!barChanged && !textChanged) return;
    const Clock::time_point now = Now();
    // Returning before the painted state is recorded keeps the change pending, so a later call
    // still sees it. The first repaint has no earlier one to wait for.
    if (LastRepaint && now - *LastRepaint < Frame) return;
    LastRepaint = now;
    if (barChanged) {
        RepaintNow(Bar);
        PaintedLength = length;
    }
    if (textChanged) {
        RepaintNow(Label);
        PaintedText = Label->text();
    }
}

int ProgressDisplay::DrawnLength() const {
    QStyleOptionProgressBar option;
    option.initFrom(Bar);
    option.state |= QStyle::State_Horizontal;
    option.minimum = Bar->minimum();
    option.maximum = Bar->maximum();
    option.progress = Bar->value();
    const int groove = Bar->style()->subElementRect(QStyle::SE_ProgressBarContents, &option, Bar).width();
    const int span = Bar->maximum() - Bar->minimum();
    // With a range of 0 to 200 and a groove of 100 pixels, values 50 and 51 both give 25, so that
    // step needs no repaint. An empty range gives 0 and avoids dividing by zero.
    return span > 0 ? (Bar->value() - Bar->minimum()) * groove / span : 0;
}

}  // namespace morvalen
