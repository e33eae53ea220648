#include "output/disk_files.h"

#include <array>
#include <bitset>

#include "core/user_error.h"
#include "output/disk_image.h"
#include "output/disk_layout.h"

namespace morvalen {

namespace {

using namespace disk_layout;

// A 35-track image may carry one error byte per sector after its sectors.
constexpr std::size_t DiskImageWithErrors = DiskImageSize + SectorCount;
constexpr std::uint8_t FileTypeMask = 0x8F;  // closed, type bits

constexpr const char* BrokenDirectory = "The disk image's directory is broken";

// The sector's number from the start of the disk, or -1 if there is none such.
int SectorIndex(int track, int sector) {
    if (track < 1 || track > TrackCount || sector < 0 || sector >= SectorsOn(track)) return -1;
    return TrackStarts[track] + sector;
}

class Sectors {
public:
    explicit Sectors(std::span<const std::uint8_t> image) : image_(image) {}

    // The sector, taken for one chain only: a second visit is a loop or a shared sector.
    std::span<const std::uint8_t> Take(int track, int sector) {
        const int index = SectorIndex(track, sector);
        if (index < 0 || taken_[static_cast<std::size_t>(index)]) throw UserError(BrokenDirectory);
        taken_[static_cast<std::size_t>(index)] = true;
        return image_.subspan(static_cast<std::size_t>(index) * SectorSize, SectorSize);
    }

private:
    std::span<const std::uint8_t> image_;
    std::bitset<static_cast<std::size_t>(SectorCount)> taken_;
};

std::vector<std::uint8_t> ReadChain(Sectors& sectors, int track, int sector) {
    std::vector<std::uint8_t> bytes;
    while (true) {
        const auto block = sectors.Take(track, sector);
        if (block[0] == EndOfChain) {
            // The last sector's second byte is the offset of its last byte.
            if (block[1] < 1) throw UserError(BrokenDirectory);
            bytes.insert(bytes.end(), block.begin() + 2, block.begin() + block[1] + 1);
            return bytes;
        }
        bytes.insert(bytes.end(), block.begin() + 2, block.end());
        track = block[0];
        sector = block[1];
    }
}

std::string PaddedName(std::span<const std::uint8_t> field) {
    std::string name(field.begin(), field.begin() + DiskNameLength);
    while (!name.empty() && static_cast<std::uint8_t>(name.back()) == Padding) name.pop_back();
    return name;
}

}  // namespace

bool LooksLikeDiskImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != DiskImageSize && bytes.size() != DiskImageWithErrors) return false;
    const auto bam = bytes.subspan(static_cast<std::size_t>(SectorIndex(DirectoryTrack, 0)) * SectorSize, SectorSize);
    return bam[0] == DirectoryTrack && bam[BamDosVersion] == DosVersion;
}

std::vector<DiskProgram> ProgramsOnDisk(std::span<const std::uint8_t> image) {
    Sectors sectors(image.first(DiskImageSize));
    sectors.Take(DirectoryTrack, 0);
    std::vector<DiskProgram> programs;
    for (int track = DirectoryTrack, sector = FirstDirectorySector; track != 0;) {
        const auto block = sectors.Take(track, sector);
        for (std::size_t slot = 0; slot < SectorSize / EntrySize; ++slot) {
            const auto entry = block.subspan(slot * EntrySize, EntrySize);
            if ((entry[EntryType] & FileTypeMask) != ClosedPrg) continue;
            programs.push_back({PaddedName(entry.subspan(EntryName)), ReadChain(sectors, entry[EntryStart], entry[EntryStart + 1])});
        }
        track = block[0];
        sector = block[1];
    }
    return programs;
}

}  // namespace morvalen
