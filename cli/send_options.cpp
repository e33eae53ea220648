#include "cli/send_options.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/quoted.h"
#include "network/send_program.h"

namespace morvalen {

namespace {

UsageError Fail(std::string message) { return UsageError{std::move(message)}; }

// The text without one line break at its end.
std::string_view WithoutLineEnd(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string PasswordOptionRefused() {
    return std::string("a network password is not taken from the command line, where other users of the machine can "
                       "see it: give it in a file with --password-file FILE, or in the variable ") +
           PasswordVariable;
}

std::optional<UsageError> SetSendHost(CliOptions& options, std::string_view value) {
    auto parsed = ParseDeviceAddress(value);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return Fail("--send: " + *problem);
    options.sendTo = std::get<DeviceAddress>(std::move(parsed));
    return std::nullopt;
}

std::optional<UsageError> SetPasswordFile(CliOptions& options, std::string_view path) {
    const std::string name = "--password-file: " + Quoted(path);
    if (path.empty()) return Fail("--password-file: the file name is empty");
    // Not checked for being a regular file: `--password-file <(pass show c64)` is a pipe.
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) return Fail(name + " cannot be read: " + std::strerror(errno));
    std::string text(MaxPasswordFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) return Fail(name + " cannot be read: " + std::strerror(errno));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxPasswordFileBytes)
        return Fail(name + " is larger than " + std::to_string(MaxPasswordFileBytes) + " bytes; it should hold the "
                                                                                        "password alone, on one line");
    const std::string password(WithoutLineEnd(text));
    if (password.empty()) return Fail(name + " holds no password");
    if (!IsSendablePassword(password))
        return Fail(name + " holds more than one line or a control character; it should hold the password alone, on "
                           "one line");
    options.passwordFile = path;
    options.password = password;
    return std::nullopt;
}

std::optional<UsageError> CheckSend(const CliOptions& options) {
    if (!options.passwordFile.empty() && !options.sendTo) return Fail("--password-file works only with --send");
    if (options.sendTo && options.inputs.size() > 1)
        return Fail("--send shows one picture on the C64, but " + std::to_string(options.inputs.size()) +
                    " inputs were given");
    return std::nullopt;
}

std::optional<UsageError> UseEnvironmentPassword(CliOptions& options, const char* value) {
    if (!options.sendTo || !options.passwordFile.empty() || value == nullptr) return std::nullopt;
    const std::string password(value);
    if (!IsSendablePassword(password))
        return Fail(std::string(PasswordVariable) + " holds a line break or another control character");
    options.password = password;
    return std::nullopt;
}

}  // namespace morvalen
