#include "document/interrupt_handling.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include "core/interruption.h"
#include "output/temporary_files.h"

namespace morvalen {

namespace {

constexpr std::array<int, 3> InterruptSignals = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> wakeDescriptor{-1};

// Whether this signal is the first request to end; wakes the front end if so.
bool FirstRequest(int signal) {
    int none = 0;
    if (!interruptSignal.compare_exchange_strong(none, signal)) return false;
    const int fd = wakeDescriptor.load();
    const char wake = 1;
    if (fd >= 0) static_cast<void>(::write(fd, &wake, 1));
    return true;
}

void OnInterrupt(int signal) {
    if (FirstRequest(signal)) return;
    RemoveTemporaryFiles();
    ::_exit(InterruptExitStatus(signal));
}

void OnBrokenPipe(int signal) { FirstRequest(signal); }

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on a pipe returns, and sees the request.
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void HandleInterrupts(int wakeFd) {
    wakeDescriptor = wakeFd;
    for (const int signal : InterruptSignals) Install(signal, OnInterrupt);
}

void EndOnBrokenPipe() { Install(SIGPIPE, OnBrokenPipe); }

void RemoveTemporaryFilesAtExit() {
    std::atexit([] { RemoveTemporaryFiles(); });
}

}  // namespace morvalen
