// The command line's part in sending a picture to a C64 over the network:
// --send HOST[:PORT] names the Ultimate 64 or 1541 Ultimate, and its network
// password comes from --password-file FILE or from the environment, never
// from the command line itself, where other users of the machine see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace morvalen {

// The environment variable that holds the device's network password.
inline constexpr const char* PasswordVariable = "MORVALEN_ULTIMATE_PASSWORD";

// The largest password file read: a password is one short line.
inline constexpr std::size_t MaxPasswordFileBytes = 4096;

// Why --password and its abbreviations are refused, with or without a value,
// which is never shown: the two ways to give a password instead.
std::string PasswordOptionRefused();

// --send: a host name or address with an optional port, nothing else.
std::optional<UsageError> SetSendHost(CliOptions& options, std::string_view value);

// --password-file: the file's one line (its line break left off) becomes the
// password. A file that cannot be read, is empty, holds more than one line or
// is larger than MaxPasswordFileBytes is a wrong command line.
std::optional<UsageError> SetPasswordFile(CliOptions& options, std::string_view path);

// --send converts one picture, and only with it a password file means anything.
std::optional<UsageError> CheckSend(const CliOptions& options);

// The password from the environment's value (nullptr: not set), unless
// --password-file gave one. An empty value is no password; one with a line
// break or another control character cannot be sent and is refused.
std::optional<UsageError> UseEnvironmentPassword(CliOptions& options, const char* value);

}  // namespace morvalen
