#include "network/name_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace morvalen {

namespace {

// How often a wait looks whether the caller still waits.
constexpr std::chrono::milliseconds CancelCheckInterval{20};

// What the lookup thread and the waiting caller share; whoever is last frees it.
struct SharedLookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<std::string> addresses;
};

}  // namespace

std::vector<std::string> SystemResolver(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return {};
    std::vector<std::string> addresses;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = "";
        const void* address = a->ai_family == AF_INET6
                                  ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                                  : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) &&
            ::inet_ntop(a->ai_family, address, text, sizeof text) != nullptr &&
            std::ranges::find(addresses, text) == addresses.end())
            addresses.emplace_back(text);
    }
    ::freeaddrinfo(found);
    return addresses;
}

NameLookup LookUpName(const std::string& name, std::chrono::milliseconds within, const std::function<bool()>& cancelled,
                      Resolver resolve) {
    auto shared = std::make_shared<SharedLookup>();
    std::thread([shared, name, resolve = std::move(resolve)] {
        std::vector<std::string> addresses = resolve(name);
        const std::lock_guard lock(shared->mutex);
        shared->addresses = std::move(addresses);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + within;
    std::unique_lock lock(shared->mutex);
    while (!shared->finished) {
        if (cancelled()) return {NameLookup::Outcome::Cancelled, {}};
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return {NameLookup::Outcome::TimedOut, {}};
        shared->done.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, CancelCheckInterval));
    }
    if (shared->addresses.empty()) return {NameLookup::Outcome::NotFound, {}};
    return {NameLookup::Outcome::Found, std::move(shared->addresses)};
}

}  // namespace morvalen
