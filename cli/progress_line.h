// How far a batch has got, on a terminal: one line rewritten in place,
// "37/120 pictures · 0:42 left", first drawn once the batch has run about a
// second (a quick run stays quiet) and erased at the end. It follows the
// pictures printed, in input order, and estimates the time left from the time
// they took.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "core/conversion_observer.h"

namespace morvalen {

using ProgressClock = std::chrono::steady_clock;

// The time the rest of the pictures take at the pace of those done, in whole
// seconds rounded up; nothing before the first is done.
std::optional<std::chrono::seconds> TimeLeft(std::size_t done, std::size_t count, ProgressClock::duration elapsed);

// "37/120 pictures · 0:42 left", "3/5 pictures · 1:02:03 left", or
// "0/120 pictures" while there is no estimate.
std::string ProgressText(std::size_t done, std::size_t count, std::optional<std::chrono::seconds> left);

// Drawn on the calling thread only. As an observer it hears the picture being
// converted on this thread, so that the line keeps counting down meanwhile.
class ProgressLine final : public ConversionObserver {
public:
    // Before the batch starts: count pictures, the line on terminal when shown.
    ProgressLine(std::ostream& terminal, bool shown, std::size_t count, ProgressClock::time_point start = ProgressClock::now());

    bool Shown() const { return shown_; }
    std::size_t Done() const { return done_; }
    // One more picture is done.
    void PictureDone(ProgressClock::time_point now = ProgressClock::now());
    // Draws the line again if it is due.
    void Tick(ProgressClock::time_point now = ProgressClock::now());
    // Erases the line, so that other output starts on a clean line; the next
    // Tick draws it again.
    void Clear();

    void Progress(int) override { Tick(); }
    void Status(std::string_view) override { Tick(); }
    void Roles(std::string_view, std::string_view, std::string_view) override {}

private:
    std::ostream& terminal_;
    bool shown_;
    std::size_t count_;
    std::size_t done_ = 0;
    ProgressClock::time_point start_;
    std::optional<ProgressClock::time_point> drawnAt_;  // while the line is on the terminal
};

}  // namespace morvalen
