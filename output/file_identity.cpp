#include "output/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace morvalen {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path.
constexpr int MaxLinks = 40;

std::optional<FileIdentity> Identify(const fs::path& path, int linksLeft) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return FileIdentity{status.st_dev, status.st_ino, {}};
    if (errno != ENOENT) return std::nullopt;

    // A link to nothing stands for the name it points to, which a save
    // through another path may create.
    if (::lstat(path.c_str(), &status) == 0) {
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error || linksLeft == 0) return std::nullopt;
        return Identify(target.is_absolute() ? target : path.parent_path() / target, linksLeft - 1);
    }

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, path.filename().string()};
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) { return Identify(path, MaxLinks); }

}  // namespace morvalen
