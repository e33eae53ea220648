#include "cli/standard_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/user_error.h"

namespace morvalen {

std::optional<std::string> TerminalProblem(const CliOptions& options, bool inputIsTerminal, bool outputIsTerminal) {
    if (outputIsTerminal && WritesStandardOutput(options))
        return "will not write binary data to a terminal; redirect standard output to a file or a pipe";
    if (inputIsTerminal && std::ranges::find(options.inputs, StandardStream) != options.inputs.end())
        return "will not read a picture from a terminal; redirect standard input from a file or a pipe";
    return std::nullopt;
}

void WriteStandardOutput(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0)
            throw UserError("Cannot write to standard output: " + std::system_category().message(errno));
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

}  // namespace morvalen
