// Which file a path names, so that two spellings of one file compare equal:
// an existing file by its device and inode (through symbolic links), a name
// that does not exist yet by its folder's device and inode and its last
// component, and a symbolic link to nothing by the name it points to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvalen {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string newName;  // empty for an existing file
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when neither the file nor its folder can be examined.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace morvalen
