// A request from outside to end the program: the signal (SIGINT, SIGTERM or
// SIGHUP) that the front end's handler received, 0 while there is none. Work
// in progress looks at it only where it can stop without leaving anything
// half done; the handler sets it and may touch nothing else.
#pragma once

#include <atomic>

namespace morvalen {

inline std::atomic<int> interruptSignal{0};

inline int InterruptSignal() { return interruptSignal.load(std::memory_order_relaxed); }

// Thrown by work that waits on the outside (a read from a stream) when the
// request to end stops the wait: nothing of it was done, and there is nothing
// to say about it but that the program ends.
struct Interrupted {};

// The exit status of a program ended by the signal: 130, 143, 129 for SIGINT, SIGTERM, SIGHUP.
inline constexpr int InterruptExitStatus(int signal) {
    constexpr int SignalExitBase = 128;
    return SignalExitBase + signal;
}

}  // namespace morvalen
