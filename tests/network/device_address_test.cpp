#include <gtest/gtest.h>

#include "network/device_address.h"

namespace morvalen {
namespace {

struct AddressCase {
    const char* text;
    DeviceAddress expected;
    const char* shown;      // Text()
    const char* authority;  // Authority(), the URL's
};

TEST(DeviceAddress, ReadsNamesAndAddressesWithAnOptionalPort) {
    const AddressCase cases[] = {
        {"c64u", {"c64u", std::nullopt, false}, "c64u", "c64u:80"},
        {"ultimate-64.local", {"ultimate-64.local", std::nullopt, false}, "ultimate-64.local", "ultimate-64.local:80"},
        {"U64:8080", {"U64", 8080, false}, "U64:8080", "U64:8080"},
        {"192.168.1.64", {"192.168.1.64", std::nullopt, false}, "192.168.1.64", "192.168.1.64:80"},
        {"10.0.0.2:65535", {"10.0.0.2", 65535, false}, "10.0.0.2:65535", "10.0.0.2:65535"},
        {"fe80::64", {"fe80::64", std::nullopt, true}, "fe80::64", "[fe80::64]:80"},
        {"[::1]", {"::1", std::nullopt, true}, "::1", "[::1]:80"},
        {"[2001:db8::64]:1", {"2001:db8::64", 1, true}, "[2001:db8::64]:1", "[2001:db8::64]:1"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseDeviceAddress(c.text);
        ASSERT_TRUE(std::holds_alternative<DeviceAddress>(parsed)) << std::get<std::string>(parsed);
        const auto& address = std::get<DeviceAddress>(parsed);
        EXPECT_EQ(address, c.expected);
        EXPECT_EQ(address.Text(), c.shown);
        EXPECT_EQ(address.Authority(), c.authority);
    }
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* problem;  // part of the sentence
};

// Nothing of these may reach the URL: each would aim the request elsewhere
// or smuggle something into it.
TEST(DeviceAddress, RefusesAnythingButAHostAndAPort) {
    const RefusedCase cases[] = {
        {"empty", "", "no host is given"},
        {"a URL", "http://c64u", "without 'http://'"},
        {"a path", "c64u/v1/machine:reset", "without 'http://'"},
        {"a query", "c64u?x=1", "without 'http://'"},
        {"a fragment", "c64u#x", "without 'http://'"},
        {"a user", "me@c64u", "without 'http://'"},
        {"a space", "c64 u", "'c64 u' is not a host name"},
        {"a line break", "c64u\r\nX-Evil: 1", "is not a host name"},
        {"a NUL", std::string("c64u\0x", 6), "is not a host name"},
        {"an underscore", "c64_u", "is not a host name"},
        {"a hyphen first", "-c64u", "is not a host name"},
        {"an empty label", "c64u..local", "is not a host name"},
        {"a trailing dot", "c64u.", "is not a host name"},
        {"a label too long", std::string(64, 'a') + ".local", "is not a host name"},
        {"an IPv4 address out of range", "192.168.1.256", "is not a host name"},
        {"three numbers", "192.168.1", "is not a host name"},
        {"port zero", "c64u:0", "'0' is not a port number from 1 to 65535"},
        {"port too high", "c64u:65536", "is not a port number"},
        {"port with a sign", "c64u:+80", "is not a port number"},
        {"port empty", "c64u:", "'' is not a port number"},
        {"a port without a host", ":80", "'' is not a host name"},
        {"IPv6 with a zone", "fe80::1%eth0", "is not an IPv6 address"},
        {"IPv6 unclosed", "[::1", "is not an IPv6 address in brackets"},
        {"a name in brackets", "[c64u]", "is not an IPv6 address in brackets"},
        {"text after the brackets", "[::1]80", "only :PORT may follow"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseDeviceAddress(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.problem), std::string::npos) << std::get<std::string>(parsed);
    }
}

}  // namespace
}  // namespace morvalen
