// The program files on a 1541 disk image, read as the drive reads them: the
// directory chain from track 18 sector 1, each file by its chain of sectors.
// A link out of the disk, a loop, a sector in two chains or a file longer
// than a disk can hold makes the directory broken; nothing is guessed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvalen {

struct DiskProgram {
    std::string name;  // PETSCII, the padding removed
    std::vector<std::uint8_t> bytes;
};

// Whether the bytes are a disk image's size and carry its BAM at track 18.
bool LooksLikeDiskImage(std::span<const std::uint8_t> bytes);

// Every closed PRG file in directory order. Throws UserError
// "The disk image's directory is broken" for a broken chain.
std::vector<DiskProgram> ProgramsOnDisk(std::span<const std::uint8_t> image);

}  // namespace morvalen
