#include "ui/work_progress_bar.h"

namespace morvalen {

void WorkProgressBar::SetWorking(bool working) {
    if (working == working_) return;
    working_ = working;
    update();
}

// At rest the status bar's own background shows through.
void WorkProgressBar::paintEvent(QPaintEvent* event) {
    if (working_) QProgressBar::paintEvent(event);
}

}  // namespace morvalen
