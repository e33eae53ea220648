// Replaces a file as a whole: the new content goes to a temporary file beside
// the target, which is renamed over the target only once every byte is written
// and flushed. A failure at any step leaves an existing target untouched and
// no temporary file behind. Only new names and regular files are written
// (see output/write_target.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace morvalen {

// Writes the pieces one after another as the new content of path. Throws
// UserError "Cannot save "<path>": <reason>" on any failure.
void ReplaceFile(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> pieces);

}  // namespace morvalen
