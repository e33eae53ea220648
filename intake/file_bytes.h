// Reading a picture file through one descriptor: it is opened once, checked to
// be a regular file, and every read goes through it, so the bytes decoded are
// those of the file checked. Opening does not wait: a FIFO with no writer or a
// device is refused instead of blocking the program. A stream already open
// (standard input) is read the same way, once, from where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "intake/picture_bytes.h"
#include "intake/signature.h"

namespace morvalen {

inline constexpr const char* NotRegularFileMessage = "not a regular file";

// The most a stream may hold, however far its picture could reach: a file's
// size bounds what its decode may cost, a stream has no size. 1 GB holds every picture a load accepts, even the
// largest uncompressed one in 16-bit RGBA; more is refused as "Picture too large".
inline constexpr std::size_t MaxStreamBytes = std::size_t{1} << 30;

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
    // The stream open at fd, read from where it stands; fd stays open. Reading
    // waits for its writer, as a pipe does.
    static PictureFile Stream(int fd, std::size_t maxBytes = MaxStreamBytes);

    PictureFile(PictureFile&& other) noexcept;
    PictureFile& operator=(PictureFile&& other) noexcept;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Up to `count` bytes from the start of the file; fewer when it is shorter
    // or cannot be read. Throws Interrupted as ReadWhole does.
    std::vector<std::uint8_t> ReadStart(std::size_t count) const;

    // The file read as far as a picture of its kind can reach (see
    // picture_extent.h), whatever length the file has or keeps growing to;
    // all of it for PictureKind::Unknown. Throws UserError("Stream read error")
    // when it cannot be read, and for a stream that goes on past its limit
    // within that reach UserError(PictureTooLargeMessage). A stream is read
    // once: this is its last read. A request to end the program while a
    // stream keeps it waiting throws Interrupted.
    PictureBytes ReadWhole(PictureKind kind = PictureKind::Unknown) const;

private:
    PictureFile(int fd, bool isStream, std::size_t maxBytes) : fd_(fd), isStream_(isStream), maxBytes_(maxBytes) {}
    // Reads the stream on until `held_` has count bytes or the stream ends.
    void ReadStreamTo(std::size_t count) const;

    int fd_ = -1;
    bool isStream_ = false;  // not ours to close, read in order
    std::size_t maxBytes_ = 0;
    // What has been read of a stream so far, which cannot be read again.
    mutable std::vector<std::uint8_t> held_;
    mutable bool streamEnded_ = false;
};

}  // namespace morvalen
