// Looking a device's name up within a time of our own. The system's resolver
// may wait far longer on a name server that never answers (its timeout and
// attempts add up to 10 s, 25 s or more) and cannot be stopped, so the lookup
// runs on a thread of its own; when its time is up, or the caller no longer
// waits, it is left to finish alone and touches nothing of the caller's.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace morvalen {

struct NameLookup {
    enum class Outcome { Found, NotFound, TimedOut, Cancelled };
    Outcome outcome = Outcome::NotFound;
    std::vector<std::string> addresses;  // numeric, IPv4 or IPv6, when found
};

// The numeric addresses of a name, empty when it has none; may block.
using Resolver = std::function<std::vector<std::string>(const std::string& name)>;

// The system's resolver (getaddrinfo), for TCP.
std::vector<std::string> SystemResolver(const std::string& name);

// Waits at most `within` for the name's addresses, and returns at once
// (Cancelled) once `cancelled` says so; it is asked every few milliseconds.
NameLookup LookUpName(const std::string& name, std::chrono::milliseconds within, const std::function<bool()>& cancelled,
                      Resolver resolve = SystemResolver);

}  // namespace morvalen
