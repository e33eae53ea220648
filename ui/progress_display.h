// The progress bar and the status text while the document works inside one
// handler, with no event loop running. Every position and text is set as it
// comes, so both controls go through the document's whole sequence. A person
// sees at most one picture per display frame, though: while a Hold lasts the
// two are repainted at once only when a frame has passed since the last such
// repaint and the bar's drawn length or the text has changed. When the hold
// ends the event loop paints the last state.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace morvalen {

class ProgressDisplay {
public:
    using Clock = std::chrono::steady_clock;

    ProgressDisplay(QProgressBar* bar, QLabel* status, std::function<Clock::time_point()> now = Clock::now);

    // Keeps the bar and the label from repainting on their own for as long as
    // it lives; Qt's progress bar would otherwise repaint at almost every row.
    // A WorkProgressBar is drawn for as long as it lives, and no longer.
    class Hold {
    public:
        explicit Hold(ProgressDisplay& display);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ProgressDisplay& Display;
    };

    void Progress(int row);
    void Status(const QString& text);

private:
    void RepaintIfDue();
    // Pixels of the bar's groove that its current value fills.
    int DrawnLength() const;

    QProgressBar* Bar;
    QLabel* Label;
    std::function<Clock::time_point()> Now;
    Clock::duration Frame;
    std::optional<Clock::time_point> LastRepaint;
    int PaintedLength = 0;
    QString PaintedText;
};

}  // namespace morvalen
