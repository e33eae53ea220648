// A 1541 disk image (.d64): the 683 sectors of a 35-track disk, 256 bytes
// each, track 1 sector 0 first. Track 18 holds the BAM (sector 0: which
// sectors are free, the disk name and ID) and the directory (from sector 1,
// eight entries a sector); every file is a chain of sectors, each starting
// with the next one's track and sector and carrying 254 bytes of the file.
// Files are laid from track 1 upward past track 18, ten sectors apart on a
// track, the drive's own write interleave; so cc1541 lays them by default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvalen {

inline constexpr std::size_t DiskImageSize = 174848;
// Every sector but the 19 of track 18.
inline constexpr int DiskFreeBlocks = 664;
inline constexpr int DiskDirectoryEntries = 144;
// Longest disk or file name, in PETSCII characters.
inline constexpr std::size_t DiskNameLength = 16;

// A program file on the disk: its directory name in PETSCII (1 to 16 bytes)
// and its content, load address first.
struct DiskFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

// The name (up to 16 bytes) and two-byte ID in the disk's header, in PETSCII.
struct DiskLabel {
    std::string name;
    std::string id;
};

// The blocks a file of that many bytes takes: 254 bytes each, at least one.
int DiskBlocks(std::size_t bytes);

// Whether the files fit on one disk: their blocks and directory entries.
bool FitsOnDisk(std::span<const DiskFile> files);

// The whole image, every file a PRG in the given order. Throws
// std::length_error when the files do not fit (see FitsOnDisk).
std::vector<std::uint8_t> BuildDiskImage(const DiskLabel& label, std::span<const DiskFile> files);

// Replaces path with the image as a whole, as every save does. Throws UserError.
void SaveDiskImage(const std::string& path, const DiskLabel& label, std::span<const DiskFile> files);

}  // namespace morvalen
