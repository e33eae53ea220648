// Reading a picture file: its first bytes for classification, then all of it
// for the decoder. The file is opened and closed within each call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvalen {

// Up to `count` bytes from the start of the file; fewer when the file is
// shorter, none when it cannot be opened.
std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t count);

// The whole file. Throws UserError("Stream read error") when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace morvalen
