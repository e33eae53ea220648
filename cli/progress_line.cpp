#include "cli/progress_line.h"

namespace morvalen {

namespace {

// A batch shorter than this shows no progress line at all.
constexpr auto QuietStart = std::chrono::seconds(1);
// Redrawing more often would cost terminal output without showing anything new.
constexpr auto RedrawInterval = std::chrono::milliseconds(250);
constexpr std::string_view EraseLine = "\r\x1b[K";
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;

// "0:42", "12:05", "1:02:03".
std::string Duration(std::chrono::seconds time) {
    const long long total = time.count();
    const long long hours = total / (SecondsPerMinute * MinutesPerHour);
    const long long minutes = total / SecondsPerMinute % MinutesPerHour;
    const long long seconds = total % SecondsPerMinute;
    const auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    return std::to_string(minutes) + ":" + twoDigits(seconds);
}

}  // namespace

std::optional<std::chrono::seconds> TimeLeft(std::size_t done, std::size_t count, ProgressClock::duration elapsed) {
    if (done == 0 || done > count) return std::nullopt;
    const auto perPicture = elapsed / static_cast<long long>(done);
    return std::chrono::ceil<std::chrono::seconds>(perPicture * static_cast<long long>(count - done));
}

std::string ProgressText(std::size_t done, std::size_t count, std::optional<std::chrono::seconds> left) {
    std::string text = std::to_string(done) + "/" + std::to_string(count) + " pictures";
    if (left) text += " · " + Duration(*left) + " left";
    return text;
}

ProgressLine::ProgressLine(std::ostream& terminal, bool shown, std::size_t count, ProgressClock::time_point start)
    : terminal_(terminal), shown_(shown), count_(count), start_(start) {}

void ProgressLine::PictureDone(ProgressClock::time_point now) {
    ++done_;
    // The count changed: shown at once rather than at the next interval.
    if (drawnAt_) drawnAt_ = now - RedrawInterval;
    Tick(now);
}

void ProgressLine::Tick(ProgressClock::time_point now) {
    if (!shown_ || now - start_ < QuietStart) return;
    if (drawnAt_ && now - *drawnAt_ < RedrawInterval) return;
    terminal_ << EraseLine << ProgressText(done_, count_, TimeLeft(done_, count_, now - start_)) << std::flush;
    drawnAt_ = now;
}

void ProgressLine::Clear() {
    if (!drawnAt_) return;
    terminal_ << EraseLine << std::flush;
    drawnAt_.reset();
}

}  // namespace morvalen
