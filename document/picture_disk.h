// Converted pictures on a 1541 disk image (.d64): each as the program file
// that Save C64 Prg writes, named after a file's stem in upper-case PETSCII,
// the first in the directory so that LOAD"*",8,1 finds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/picture_document.h"

namespace morvalen {

class PictureDisk {
public:
    // Room for that many pictures, in the order of their slots.
    explicit PictureDisk(std::size_t slots) : slots_(slots) {}

    // "12 pictures need 852 blocks; a disk holds 664" when that many pictures
    // do not fit on one disk; nothing when they do.
    static std::optional<std::string> SpaceProblem(std::size_t pictures);

    // Puts the document's last conversion into the slot, to be named after
    // nameFile's stem. Different slots may be filled from different threads
    // at once.
    void Put(std::size_t slot, const std::string& nameFile, const PictureDocument& document);

    // Whether no slot has been filled.
    bool Empty() const;

    // Writes the pictures of the filled slots, in slot order, their names made
    // unique, the disk named after path's stem. Throws UserError naming the
    // file when it cannot be written, std::length_error when they do not fit.
    void Save(const std::string& path) const;

private:
    struct Picture {
        std::string name;  // PETSCII
        std::vector<std::uint8_t> program;
    };
    std::vector<std::optional<Picture>> slots_;
};

}  // namespace morvalen
