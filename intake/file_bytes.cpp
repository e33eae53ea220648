#include "intake/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/interruption.h"
#include "core/user_error.h"
#include "intake/picture_extent.h"
#include "intake/picture_limits.h"

namespace morvalen {

namespace {

// How much one read asks for.
constexpr std::size_t ReadPieceBytes = std::size_t{1} << 20;

// Reads into `room` at file offset `from`; returns how many bytes came, 0 at
// the end, or -1.
long long ReadAt(int fd, std::span<std::uint8_t> room, std::size_t from) {
    for (;;) {
        const ssize_t got = ::pread(fd, room.data(), room.size(), static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

// One read of a stream into `room`, as ReadAt. A stream may keep its reader
// waiting: a request to end the program ends the wait (Interrupted).
long long ReadOnce(int fd, std::span<std::uint8_t> room) {
    for (;;) {
        const ssize_t got = ::read(fd, room.data(), room.size());
        if (got >= 0 || errno != EINTR) return got;
        if (InterruptSignal() != 0) throw Interrupted();
    }
}

FileProblem ProblemOf(const struct stat& status) {
    return {S_ISDIR(status.st_mode) ? FileProblem::Kind::Folder : FileProblem::Kind::NotRegular};
}

}  // namespace

std::variant<PictureFile, FileProblem> PictureFile::Open(const std::string& path) {
    // A device or FIFO is refused before it is opened: opening one may wait
    // for a writer or have side effects.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return FileProblem{FileProblem::Kind::CannotOpen, errno};
    if (!S_ISREG(status.st_mode)) return ProblemOf(status);

    // Opened without waiting, and checked again: the name may have been
    // replaced by something else in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileProblem{FileProblem::Kind::CannotOpen, errno};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ProblemOf(status);
    }
    return PictureFile(fd, false, 0);
}

PictureFile PictureFile::Stream(int fd, std::size_t maxBytes) { return PictureFile(fd, true, maxBytes); }

PictureFile::PictureFile(PictureFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      isStream_(other.isStream_),
      maxBytes_(other.maxBytes_),
      held_(std::move(other.held_)),
      streamEnded_(other.streamEnded_) {}

PictureFile& PictureFile::operator=(PictureFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(isStream_, other.isStream_);
    std::swap(maxBytes_, other.maxBytes_);
    std::swap(held_, other.held_);
    std::swap(streamEnded_, other.streamEnded_);
    return *this;
}

PictureFile::~PictureFile() {
    if (fd_ >= 0 && !isStream_) ::close(fd_);
}

void PictureFile::ReadStreamTo(std::size_t count) const {
    std::vector<std::uint8_t> chunk(std::min(count - std::min(count, held_.size()), ReadPieceBytes));
    while (!streamEnded_ && held_.size() < count) {
        const long long got = ReadOnce(fd_, std::span(chunk).first(std::min(chunk.size(), count - held_.size())));
        if (got < 0) throw UserError("Stream read error");
        streamEnded_ = got == 0;
        held_.insert(held_.end(), chunk.begin(), chunk.begin() + got);
    }
}

std::vector<std::uint8_t> PictureFile::ReadStart(std::size_t count) const {
    if (isStream_) {
        try {
            ReadStreamTo(count);
        } catch (const UserError&) {
            // As for a file: what could be read is all there is to recognise.
        }
        return {held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(std::min(count, held_.size()))};
    }
    std::vector<std::uint8_t> bytes(count);
    std::size_t held = 0;
    while (held < count) {
        const long long got = ReadAt(fd_, std::span(bytes).subspan(held), held);
        if (got <= 0) break;
        held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    return bytes;
}

PictureBytes PictureFile::ReadWhole(PictureKind kind) const {
    PictureExtent extent(kind);
    PictureBytes bytes;
    if (isStream_) {
        const std::span<std::uint8_t> start = bytes.Room(held_.size());
        std::copy(held_.begin(), held_.end(), start.begin());
        bytes.Grown(held_.size());
        held_ = {};
    }
    // One byte past a stream's limit tells a stream that is too long from one that just fits.
    const std::size_t limit = isStream_ ? maxBytes_ + 1 : NoKnownEnd;
    std::size_t reach = std::min(extent.Reach(bytes), limit);
    for (bool ended = isStream_ && streamEnded_; !ended && bytes.size() < reach;) {
        const std::span<std::uint8_t> room = bytes.Room(std::min(reach - bytes.size(), ReadPieceBytes));
        const long long got = isStream_ ? ReadOnce(fd_, room) : ReadAt(fd_, room, bytes.size());
        if (got < 0) throw UserError("Stream read error");
        ended = got == 0;
        bytes.Grown(static_cast<std::size_t>(got));
        reach = std::min(extent.Reach(bytes), limit);
    }
    if (isStream_) {
        streamEnded_ = true;
        if (bytes.size() > maxBytes_) throw UserError(PictureTooLargeMessage);
    }
    bytes.Truncate(reach);
    return bytes;
}

}  // namespace morvalen
