#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "network/name_lookup.h"

namespace morvalen {
namespace {

using namespace std::chrono_literals;

// A resolver that takes `delay` to find `addresses`, as a name server that
// answers late, or never within a test, does.
Resolver Slow(std::chrono::milliseconds delay, std::vector<std::string> addresses) {
    return [delay, addresses](const std::string&) {
        std::this_thread::sleep_for(delay);
        return addresses;
    };
}

// The lookup holds its time whatever the resolver does, and a cancel ends the
// wait at once.
TEST(NameLookup, EndsWithinItsTimeWhateverTheResolverDoes) {
    const auto never = [] { return false; };
    const struct {
        const char* name;
        Resolver resolve;
        std::function<bool()> cancelled;
        NameLookup::Outcome outcome;
        std::chrono::milliseconds mostTime;
    } cases[] = {
        {"answers at once", Slow(0ms, {"192.168.1.64", "fe80::64"}), never, NameLookup::Outcome::Found, 100ms},
        {"finds nothing", Slow(0ms, {}), never, NameLookup::Outcome::NotFound, 100ms},
        {"never answers", Slow(60s, {"192.168.1.64"}), never, NameLookup::Outcome::TimedOut, 400ms},
        {"cancelled while it waits", Slow(60s, {"192.168.1.64"}), [] { return true; }, NameLookup::Outcome::Cancelled,
         100ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const NameLookup found = LookUpName("c64u.lan", 300ms, c.cancelled, c.resolve);
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.mostTime);
        EXPECT_EQ(found.outcome, c.outcome);
        if (c.outcome == NameLookup::Outcome::Found) {
            EXPECT_EQ(found.addresses, (std::vector<std::string>{"192.168.1.64", "fe80::64"}));
        }
    }
    EXPECT_EQ(LookUpName("localhost", 3s, never).outcome, NameLookup::Outcome::Found);
}

}  // namespace
}  // namespace morvalen
