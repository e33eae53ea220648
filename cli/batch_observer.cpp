#include "cli/batch_observer.h"

namespace morvalen {

namespace {

// Redrawing on every row would cost more terminal output than the stage itself.
constexpr int RowsPerRedraw = 10;
constexpr int Percent = 100;
constexpr std::string_view EraseLine = "\r\x1b[K";

}  // namespace

std::string ProgressLabel(std::size_t index, std::size_t count, const std::string& input) {
    return "[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] " + input;
}

void BatchObserver::Begin(std::string label) {
    label_ = std::move(label);
    status_.clear();
    Redraw(0);
}

void BatchObserver::Clear() {
    if (!lineShown_) return;
    terminal_ << EraseLine << std::flush;
    lineShown_ = false;
}

void BatchObserver::Progress(int row) {
    if (row % RowsPerRedraw == 0) Redraw(row);
}

void BatchObserver::Status(std::string_view text) {
    status_ = text;
    Redraw(0);
}

// The summary line takes the roles from the finished document.
void BatchObserver::Roles(std::string_view, std::string_view, std::string_view) {}

void BatchObserver::Redraw(int row) {
    if (!showProgress_) return;
    terminal_ << EraseLine << label_;
    if (!status_.empty()) terminal_ << ": " << status_;
    terminal_ << ' ' << row * Percent / ProgressRange << '%' << std::flush;
    lineShown_ = true;
}

}  // namespace morvalen
