// Pictures through pipes: INPUT "-" is read from standard input, an output
// "-" is written to standard output. Binary data is never exchanged with a
// terminal, where it would be garbage on the screen or wait for typing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/options.h"

namespace morvalen {

// Why the command line cannot run with these standard streams, as one line
// for the user, or nothing. The streams' terminal flags come from isatty.
std::optional<std::string> TerminalProblem(const CliOptions& options, bool inputIsTerminal, bool outputIsTerminal);

// Writes all of bytes to fd. Throws UserError "Cannot write to standard
// output: <reason>".
void WriteStandardOutput(int fd, std::span<const std::uint8_t> bytes);

}  // namespace morvalen
