// Converts every input of a command line in turn, going on after a failure.
#pragma once

#include <unistd.h>

#include <ostream>

#include "cli/options.h"

namespace morvalen {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitUsage = 2;

inline constexpr std::string_view ProgramName = "morvalen-convert";

// Where a batch reads and writes besides its files.
struct BatchConsole {
    std::ostream& out;  // each picture's line, unless a file of it goes to standard output
    std::ostream& err;  // errors, warnings, the progress line; the pictures' lines when out carries a file
    bool errIsTerminal = false;    // whether the progress line may be shown on err
    int inputFd = STDIN_FILENO;    // read for INPUT "-"
    int outputFd = STDOUT_FILENO;  // written for an output "-"
};

// Prints "<input>: sprite <name>, ink <name>, paper <name>" for each converted
// picture (to err when one of its files goes to standard output) and
// "morvalen-convert: <input>: <message>" to err for each failure; on a
// terminal a progress line on err; with --quiet only the failures. Returns
// ExitSuccess or ExitSomeFailed.
int RunBatch(const CliOptions& options, const BatchConsole& console);

}  // namespace morvalen
