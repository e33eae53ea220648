// Converts every input of a command line in turn, going on after a failure.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace morvalen {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitSomeFailed = 1;
inline constexpr int ExitUsage = 2;

inline constexpr std::string_view ProgramName = "morvalen-convert";

// Prints "<input>: sprite <name>, ink <name>, paper <name>" to out for each
// converted picture and "morvalen-convert: <input>: <message>" to err for each
// failure; with showProgress a progress line on err. Returns ExitSuccess or
// ExitSomeFailed.
int RunBatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace morvalen
