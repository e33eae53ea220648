// A request from outside to end the program: the signal (SIGINT, SIGTERM or
// SIGHUP) that the front end's handler received, 0 while there is none. Work
// in progress looks at it only where it can stop without leaving anything
// half done; the handler sets it and may touch nothing else.
#pragma once

#include <atomic>

namespace morvalen {

inline std::atomic<int> interruptSignal{0};

inline int InterruptSignal() { return interruptSignal.load(std::memory_order_relaxed); }

// The exit status of a program ended by the signal: 130, 143, 129 for SIGINT, SIGTERM, SIGHUP.
inline constexpr int InterruptExitStatus(int signal) {
    constexpr int SignalExitBase = 128;
    return SignalExitBase + signal;
}

}  // namespace morvalen
