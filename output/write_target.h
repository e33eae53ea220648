// Where a save may write. A save goes to a new name or replaces a regular
// file; through a symbolic link it replaces the regular file the link points
// to and keeps the link. Devices, FIFOs, sockets and links to them or to
// nothing are never replaced, so that a save to /dev/null cannot turn it into
// a file.
#pragma once

#include <string>

namespace morvalen {

inline constexpr const char* NotRegularTargetReason = "not a regular file";

// The path whose file a save to `path` replaces: path itself, or the file its
// links lead to. Throws UserError("Cannot save \"<path>\": not a regular file"),
// or "...: Is a directory" for a folder.
std::string WriteTarget(const std::string& path);

}  // namespace morvalen
