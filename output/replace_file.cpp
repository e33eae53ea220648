#include "output/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/user_error.h"
#include "output/save_error.h"
#include "output/temporary_files.h"
#include "output/write_target.h"

namespace morvalen {

namespace {

// The temporary file sits in the target's folder so that the rename stays on
// one file system. Its name has a fixed short length, so that any target name
// the system accepts leaves room for it.
constexpr const char* TemporaryName = ".morvalen-XXXXXX";

[[noreturn]] void FailSave(const std::string& path, int error) {
    throw UserError(SaveErrorMessage(path, std::system_category().message(error)));
}

std::string TemporaryPattern(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    return (folder / TemporaryName).string();
}

// Writes all of data, resuming after short writes and interruptions; returns 0 or errno.
int WriteAll(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// The process's file-creation mask. Reading it means setting it for a moment,
// so one thread at a time does: pictures saved on several threads must not
// take each other's passing value for the mask, nor leave it behind. (The
// passing 0 does not change the temporary files: mkstemp makes them 0600.)
mode_t CreationMask() {
    static std::mutex reading;
    const std::lock_guard lock(reading);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The permission bits the new file should get: those of the file it replaces,
// or what a plain create would give under the umask.
mode_t TargetMode(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = CreationMask();
    return 0666 & ~mask;
}

// Fills the open temporary file and closes it; returns 0 or the first errno.
// Only a file that replaces another is flushed to the disk before the rename:
// a crash must not leave the old name on an empty file. A new name has no old
// content to lose, and the flush costs more than the rest of a save.
int FillAndClose(int fd, mode_t mode, bool replacing, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    int error = 0;
    for (const auto piece : pieces) {
        error = WriteAll(fd, piece);
        if (error != 0) break;
    }
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (error == 0 && replacing && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

void ReplaceFile(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> pieces) {
    // A write beyond the file size limit (ulimit -f) must fail with "File too
    // large" instead of ending the process with SIGXFSZ, which would leave the
    // temporary file behind. The first save sets that for the whole process.
    static const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    static_cast<void>(fileSizeSignalIgnored);
    const std::string target = WriteTarget(path);
    // A file the user may not write stays as it is, as an in-place write would
    // leave it, even where the folder would let a rename replace it.
    const bool replacing = ::access(target.c_str(), F_OK) == 0;
    if (replacing && ::access(target.c_str(), W_OK) != 0) FailSave(path, errno);
    const mode_t mode = TargetMode(target);

    // Claimed before it exists, so that a program ending on a signal at any
    // moment from here removes the file.
    TemporaryFileClaim claim(TemporaryPattern(target));
    const int fd = ::mkstemp(claim.Name());
    if (fd < 0) FailSave(path, errno);
    const std::string temporaryName = claim.Name();

    int error = FillAndClose(fd, mode, replacing, pieces);
    if (error == 0 && ::rename(temporaryName.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporaryName.c_str());
        FailSave(path, error);
    }
}

}  // namespace morvalen
