#include "network/device_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "core/quoted.h"

namespace morvalen {

namespace {

constexpr std::size_t MaxNameLength = 253;  // the longest name DNS carries, without the final dot
constexpr std::size_t MaxLabelLength = 63;
constexpr int HighestPort = 65535;
constexpr std::size_t MaxPortDigits = 5;

using Parsed = std::variant<DeviceAddress, std::string>;

bool IsIpv4(const std::string& text) {
    std::array<unsigned char, 4> address{};
    return ::inet_pton(AF_INET, text.c_str(), address.data()) == 1;
}

bool IsIpv6(const std::string& text) {
    std::array<unsigned char, 16> address{};
    return ::inet_pton(AF_INET6, text.c_str(), address.data()) == 1;
}

bool IsLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Dot-separated labels of letters, digits and inner hyphens. A name whose last
// label is all digits would be an IPv4 address, and one that is not valid.
bool IsHostName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength) return false;
    std::string_view label;
    for (std::string_view rest = name;; rest.remove_prefix(label.size() + 1)) {
        label = rest.substr(0, rest.find('.'));
        if (label.empty() || label.size() > MaxLabelLength || label.front() == '-' || label.back() == '-' ||
            !std::ranges::all_of(label, IsLabelCharacter))
            return false;
        if (label.size() == rest.size()) return !std::ranges::all_of(label, IsDigit);
    }
}

std::optional<int> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > MaxPortDigits || !std::ranges::all_of(text, IsDigit)) return std::nullopt;
    int port = 0;
    std::from_chars(text.data(), text.data() + text.size(), port);
    if (port < 1 || port > HighestPort) return std::nullopt;
    return port;
}

std::string NotAHost(std::string_view host) {
    return Quoted(host) + " is not a host name, an IPv4 address or an IPv6 address";
}

Parsed WithPort(DeviceAddress address, std::string_view port) {
    if (const auto number = ParsePort(port)) {
        address.port = *number;
        return address;
    }
    return Quoted(port) + " is not a port number from 1 to " + std::to_string(HighestPort);
}

}  // namespace

std::string DeviceAddress::Text() const {
    const std::string shown = ipv6 && port ? "[" + host + "]" : host;
    return port ? shown + ":" + std::to_string(*port) : shown;
}

std::string DeviceAddress::Authority() const {
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port.value_or(DefaultDevicePort));
}

Parsed ParseDeviceAddress(std::string_view text) {
    if (text.empty()) return std::string("no host is given");
    // A URL pasted from a browser, or a path: the device's own is always the same.
    if (text.find_first_of("/?#@") != std::string_view::npos)
        return "give the host alone (such as c64u or 192.168.1.64:8080), without 'http://', a user, a path or a "
               "query";

    if (text.front() == '[') {
        const auto close = text.find(']');
        const std::string inside(text.substr(1, close == std::string_view::npos ? 0 : close - 1));
        if (close == std::string_view::npos || !IsIpv6(inside)) return Quoted(text) + " is not an IPv6 address in brackets";
        const std::string_view after = text.substr(close + 1);
        DeviceAddress address{inside, std::nullopt, true};
        if (after.empty()) return address;
        if (after.front() != ':') return "only :PORT may follow an IPv6 address in brackets";
        return WithPort(address, after.substr(1));
    }

    const auto colons = std::ranges::count(text, ':');
    if (colons > 1) {
        const std::string whole(text);
        if (IsIpv6(whole)) return DeviceAddress{whole, std::nullopt, true};
        return Quoted(text) + " is not an IPv6 address (with a port, write it as [ADDRESS]:PORT)";
    }
    const std::string_view host = text.substr(0, text.find(':'));
    const std::string name(host);
    if (!IsIpv4(name) && !IsHostName(host)) return NotAHost(host);
    DeviceAddress address{name, std::nullopt, false};
    if (colons == 0) return address;
    return WithPort(address, text.substr(host.size() + 1));
}

}  // namespace morvalen
