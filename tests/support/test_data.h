// Paths of the pictures in tests/data and a way to write scratch files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace morvalen::testing {

inline std::string DataPath(const std::string& relative) { return std::string(MORVALEN_TEST_DATA_DIR) + "/" + relative; }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file in the temporary directory that is removed again at scope exit. Its
// name is the one given with the process and a count put before the
// extension, so that tests running at once never share a file.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::vector<std::uint8_t>& bytes) : path_(UniquePath(name)) {
        std::ofstream file(path_, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~ScratchFile() { std::filesystem::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    static std::string UniquePath(const std::string& name) {
        static std::atomic<int> count{0};
        const std::filesystem::path given(name);
        const std::string unique = given.stem().string() + "-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(count++) + given.extension().string();
        return (std::filesystem::temp_directory_path() / unique).string();
    }

    std::string path_;
};

}  // namespace morvalen::testing
