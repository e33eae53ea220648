#include "intake/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/user_error.h"
#include "intake/picture_limits.h"

namespace morvalen {

namespace {

// Bytes added to the buffer each time a file turns out longer than it was.
constexpr std::size_t GrowthStep = 64 * 1024;

// Reads into bytes[from..] at file offset `from` until the buffer is full or
// the file ends; returns how many bytes the buffer then holds, or -1.
long long ReadAt(int fd, std::vector<std::uint8_t>& bytes, std::size_t from) {
    while (from < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + from, bytes.size() - from, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        from += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(from);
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
    std::vector<std::uint8_t> chunk(std::min(count - std::min(count, held_.size()), GrowthStep));
    while (!streamEnded_ && held_.size() < count) {
        const ssize_t got = ::read(fd_, chunk.data(), std::min(chunk.size(), count - held_.size()));
        if (got < 0 && errno == EINTR) continue;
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
    bytes.resize(static_cast<std::size_t>(std::max(ReadAt(fd_, bytes, 0), 0LL)));
    return bytes;
}

std::vector<std::uint8_t> PictureFile::ReadWhole() const {
    if (isStream_) {
        // One byte past the limit tells a stream that is too long from one that just fits.
        ReadStreamTo(maxBytes_ + 1);
        if (held_.size() > maxBytes_) throw UserError(PictureTooLargeMessage);
        return std::exchange(held_, {});
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) throw UserError("Stream read error");
    // One byte more than the size, so that the end is seen in the same pass;
    // a file that grows meanwhile is read on to its new end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    for (std::size_t held = 0;;) {
        const long long got = ReadAt(fd_, bytes, held);
        if (got < 0) throw UserError("Stream read error");
        held = static_cast<std::size_t>(got);
        if (held < bytes.size()) {
            bytes.resize(held);
            return bytes;
        }
        bytes.resize(bytes.size() + GrowthStep);
    }
}

}  // namespace morvalen
