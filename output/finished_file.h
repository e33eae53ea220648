// Reading back what this program saves, recognised by content: a program file
// (the PAL viewer or the one for any C64, then the memory image), a raw memory
// image and a program file on a 1541 disk image. Only exactly what the writers
// produce is accepted; a file that bears their marks but is cut, too long or
// altered gets one sentence saying so, and so does a C64 program of another
// kind. A raw image carries no sprite colour: the viewer holds it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/viewer_machine.h"
#include "core/workspace.h"

namespace morvalen {

enum class FinishedKind { Program, Raw, Disk };

struct FinishedPicture {
    FinishedKind kind = FinishedKind::Program;
    std::array<std::uint8_t, MemoryImageSize> image{};
    std::optional<std::int32_t> sprite;          // none for a raw image
    ViewerMachine machine = ViewerMachine::Pal;  // whose viewer carried it; Pal for a raw image
    std::string diskName;                        // on a disk image: the file's PETSCII name
    std::vector<std::string> diskPictures;       // on a disk image: the names of all its pictures
};

struct FinishedRead {
    std::optional<FinishedPicture> picture;
    // Without a picture: why the bytes are not one, empty when they bear no
    // mark of a finished file (a photo, say). `ours` tells a file of this
    // program's, damaged, from a C64 program of another kind, which only a
    // file that is no photo either is refused for.
    std::string problem;
    bool ours = false;
};

// The most bytes any finished file can have; reading one more tells a longer file.
inline constexpr std::size_t FinishedFileMaxBytes = 175531;

// Reads the bytes (at most FinishedFileMaxBytes + 1 of a file's start). On a
// disk image, the program file named diskName (PETSCII, as listed), or with
// an empty name the first picture.
FinishedRead ReadFinishedFile(std::span<const std::uint8_t> bytes, std::string_view diskName = {});

}  // namespace morvalen
