// Reading a picture file through one descriptor: it is opened once, checked to
// be a regular file, and every read goes through it, so the bytes decoded are
// those of the file checked. Opening does not wait: a FIFO with no writer or a
// device is refused instead of blocking the program.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvalen {

inline constexpr const char* NotRegularFileMessage = "not a regular file";

// Why a file could not be opened as a picture.
struct FileProblem {
    enum class Kind { CannotOpen, Folder, NotRegular };
    Kind kind;
    int error = 0;  // errno for CannotOpen
};

class PictureFile {
public:
    // The open file, or why it cannot be read as a picture.
    static std::variant<PictureFile, FileProblem> Open(const std::string& path);

    PictureFile(PictureFile&& other) noexcept;
    PictureFile& operator=(PictureFile&& other) noexcept;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Up to `count` bytes from the start of the file; fewer when it is shorter
    // or cannot be read.
    std::vector<std::uint8_t> ReadStart(std::size_t count) const;

    // The whole file. Throws UserError("Stream read error") when it cannot be read.
    std::vector<std::uint8_t> ReadWhole() const;

private:
    explicit PictureFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace morvalen
