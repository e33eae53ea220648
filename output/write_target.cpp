#include "output/write_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/user_error.h"
#include "output/save_error.h"

namespace morvalen {

std::string WriteTarget(const std::string& path) {
    struct stat status {};
    // A name that cannot be examined is left to the save, which reports why
    // it cannot create the file there.
    if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return path;

    std::string target = path;
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        target = std::filesystem::canonical(path, error).string();
        if (error || ::stat(target.c_str(), &status) != 0) throw UserError(SaveErrorMessage(path, NotRegularTargetReason));
        if (S_ISREG(status.st_mode)) return target;
    }
    if (S_ISDIR(status.st_mode)) throw UserError(SaveErrorMessage(path, std::system_category().message(EISDIR)));
    throw UserError(SaveErrorMessage(path, NotRegularTargetReason));
}

}  // namespace morvalen
