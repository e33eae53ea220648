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

void OnInterrupt(int signal) {
    int none = 0;
    if (interruptSignal.compare_exchange_strong(none, signal)) {
        const int fd = wakeDescriptor.load();
        const char wake = 1;
        if (fd >= 0) static_cast<void>(::write(fd, &wake, 1));
        return;
    }
    RemoveTemporaryFiles();
    ::_exit(InterruptExitStatus(signal));
}

}  // namespace

void HandleInterrupts(int wakeFd) {
    wakeDescriptor = wakeFd;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on a pipe returns, and sees the request.
    action.sa_flags = 0;
    for (const int signal : InterruptSignals) ::sigaction(signal, &action, nullptr);
}

void RemoveTemporaryFilesAtExit() {
    std::atexit([] { RemoveTemporaryFiles(); });
}

}  // namespace morvalen
