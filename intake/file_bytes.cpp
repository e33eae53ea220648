#include "intake/file_bytes.h"

#include <fstream>

#include "core/user_error.h"

namespace morvalen {

std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UserError("Stream read error");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) throw UserError("Stream read error");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (file.gcount() != size) throw UserError("Stream read error");
    return bytes;
}

}  // namespace morvalen
