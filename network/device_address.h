// Where a C64 with an Ultimate 64 board or a 1541 Ultimate cartridge listens
// on the network: a host name, an IPv4 address or an IPv6 address, with an
// optional port. Nothing else a user types reaches the URL: no scheme, user,
// path, query or fragment, no spaces or control characters. An IPv6 address
// with a port is written in brackets, "[fe80::64]:8080"; without a port the
// brackets may be left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvalen {

// The device's web server answers on the standard HTTP port unless set otherwise.
inline constexpr int DefaultDevicePort = 80;

struct DeviceAddress {
    std::string host;         // a name, or an address without brackets
    std::optional<int> port;  // 1..65535 when given
    bool ipv6 = false;

    // How messages name the device: as it was given, "c64u", "192.168.1.64:8080", "[::1]:8080".
    std::string Text() const;
    // The host part of a URL, bracketed for IPv6, with the port always written.
    std::string Authority() const;

    friend bool operator==(const DeviceAddress&, const DeviceAddress&) = default;
};

// Reads HOST or HOST:PORT; a problem is one sentence saying what is wrong
// with the text, without naming it.
std::variant<DeviceAddress, std::string> ParseDeviceAddress(std::string_view text);

}  // namespace morvalen
