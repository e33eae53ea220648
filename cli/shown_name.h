// A file name as the command line prints it: as it is, unless it holds bytes
// that would break the one line per picture or act on the terminal (control
// characters, bytes that are no UTF-8). Such a name is quoted as ls quotes
// it for a shell: printable runs in single quotes, the rest in $'...' with
// C escapes, so that pasting it back names the same file.
#pragma once

#include <string>
#include <string_view>

namespace morvalen {

std::string ShownName(std::string_view name);

}  // namespace morvalen
