#include "ui/conversion_scheduler.h"

namespace morvalen {

ConversionScheduler::ConversionScheduler(std::function<bool(bool live)> convert, QObject* parent)
    : QObject(parent), Convert(std::move(convert)) {
    Idle.setSingleShot(true);
    Idle.setInterval(0);
    connect(&Idle, &QTimer::timeout, this, &ConversionScheduler::ConvertLive);
}

void ConversionScheduler::Request() {
    ChangePending = true;
    Schedule();
}

void ConversionScheduler::ConvertNow() {
    Idle.stop();
    ChangePending = false;
    AwaitingPaint = Convert(false);
}

void ConversionScheduler::ConvertLive() {
    ChangePending = false;
    AwaitingPaint = Convert(true);
}

void ConversionScheduler::Flush() {
    if (ChangePending) ConvertNow();
}

void ConversionScheduler::ResultPainted() {
    AwaitingPaint = false;
    Schedule();
}

void ConversionScheduler::SourceChanged() {
    AwaitingSource = true;
    Idle.stop();
}

void ConversionScheduler::SourcePainted() {
    AwaitingSource = false;
    Schedule();
}

void ConversionScheduler::Schedule() {
    if (ChangePending && !AwaitingPaint && !AwaitingSource && !Idle.isActive()) Idle.start();
}

}  // namespace morvalen
