// The window's progress bar, drawn only while work runs: at rest it leaves
// its place in the status bar blank rather than show an empty groove. It is
// never hidden, so that it repaints at once when work starts inside a
// handler, with no event loop to lay out or show a widget.
#pragma once

#include <QProgressBar>

namespace morvalen {

class WorkProgressBar final : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    void SetWorking(bool working);
    bool Working() const { return working_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool working_ = false;
};

}  // namespace morvalen
