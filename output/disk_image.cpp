#include "output/disk_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#include "output/disk_layout.h"
#include "output/replace_file.h"

namespace morvalen {

namespace {

using namespace disk_layout;

constexpr std::size_t BlockData = SectorSize - 2;  // after the link to the next sector
static_assert(SectorCount * SectorSize == DiskImageSize, "683 sectors of 256 bytes");
static_assert(DiskFreeBlocks == SectorCount - SectorsOn(DirectoryTrack));
constexpr int FileInterleave = 10;
constexpr int DirectoryInterleave = 3;
static_assert(DiskDirectoryEntries == (SectorsOn(DirectoryTrack) - 1) * static_cast<int>(EntriesPerSector));

// The directory's last sector says $ff where a file's gives its fill.
constexpr std::uint8_t LastDirectoryLink = 0xFF;
constexpr std::array<std::uint8_t, 2> DosType = {'2', 'A'};

// BAM sector layout.
constexpr std::size_t BamTracks = 4;  // per track: free count, then 3 bytes, bit set = sector free
constexpr std::size_t BamTrackSize = 4;
constexpr std::size_t BamDiskName = 144;
constexpr std::size_t BamDiskId = 162;
constexpr std::size_t BamDosType = 165;
constexpr std::size_t BamPaddingEnd = 171;  // $a0 from the name through byte 170


struct Sector {
    int track = 0;
    int sector = 0;
};

// The image's bytes and which sectors are taken.
class Disk {
public:
    Disk() : bytes_(DiskImageSize, 0) {}

    std::span<std::uint8_t, SectorSize> At(Sector s) {
        const auto offset = static_cast<std::size_t>(TrackStarts[s.track] + s.sector) * SectorSize;
        return std::span<std::uint8_t, SectorSize>(bytes_.data() + offset, SectorSize);
    }
    bool Used(Sector s) const { return (used_.at(s.track) >> s.sector & 1U) != 0; }
    void Use(Sector s) { used_.at(s.track) |= 1U << s.sector; }
    int FreeOn(int track) const { return SectorsOn(track) - std::popcount(used_.at(track)); }
    std::uint32_t FreeMap(int track) const { return ~used_.at(track) & ((1U << SectorsOn(track)) - 1); }

    // Takes the first free sector at or after `from` on the track, going round.
    Sector TakeFrom(int track, int from) {
        Sector s{track, from % SectorsOn(track)};
        while (Used(s)) s.sector = (s.sector + 1) % SectorsOn(track);
        Use(s);
        return s;
    }

    std::vector<std::uint8_t> Release() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::array<std::uint32_t, TrackCount + 1> used_{};  // by track, bit n for sector n
};

// Hands out the sectors of the files one after another: `interleave` sectors
// after the last one on its track while the track has room, else sector 0 of
// the next track, track 18 left to the directory.
class FileSectors {
public:
    explicit FileSectors(Disk& disk) : disk_(disk) {}

    Sector Next() {
        if (last_.track != 0 && disk_.FreeOn(last_.track) > 0)
            return last_ = disk_.TakeFrom(last_.track, last_.sector + FileInterleave);
        int track = last_.track + 1;
        while (track <= TrackCount && (track == DirectoryTrack || disk_.FreeOn(track) == 0)) ++track;
        if (track > TrackCount) throw std::length_error("the files do not fit on the disk");
        return last_ = disk_.TakeFrom(track, 0);
    }

private:
    Disk& disk_;
    Sector last_;
};

void WriteLink(std::span<std::uint8_t, SectorSize> sector, Sector next) {
    sector[0] = static_cast<std::uint8_t>(next.track);
    sector[1] = static_cast<std::uint8_t>(next.sector);
}

// Writes name into a field of DiskNameLength bytes, padded.
void WriteName(std::span<std::uint8_t> field, const std::string& name) {
    std::fill_n(field.begin(), DiskNameLength, Padding);
    std::copy(name.begin(), name.end(), field.begin());
}

// Writes the file as a chain of sectors; returns its first sector.
Sector WriteFile(Disk& disk, FileSectors& sectors, std::span<const std::uint8_t> bytes) {
    const Sector first = sectors.Next();
    Sector current = first;
    for (std::size_t done = 0;;) {
        const std::size_t count = std::min(BlockData, bytes.size() - done);
        auto block = disk.At(current);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), count, block.begin() + 2);
        done += count;
        if (done == bytes.size()) {
            // The last sector says how far it is filled: the offset of its last byte.
            WriteLink(block, {EndOfChain, static_cast<int>(count + 1)});
            return first;
        }
        current = sectors.Next();
        WriteLink(block, current);
    }
}

void WriteEntry(std::span<std::uint8_t> entry, const DiskFile& file, Sector start) {
    entry[EntryType] = ClosedPrg;
    entry[EntryStart] = static_cast<std::uint8_t>(start.track);
    entry[EntryStart + 1] = static_cast<std::uint8_t>(start.sector);
    WriteName(entry.subspan(EntryName), file.name);
    const int blocks = DiskBlocks(file.bytes.size());
    entry[EntryBlocks] = static_cast<std::uint8_t>(blocks & 0xFF);
    entry[EntryBlocks + 1] = static_cast<std::uint8_t>(blocks >> 8);
}

// Fills the directory sectors, chained three sectors apart from sector 1.
void WriteDirectory(Disk& disk, std::span<const DiskFile> files, std::span<const Sector> starts) {
    const std::size_t sectorCount = std::max<std::size_t>(1, (files.size() + EntriesPerSector - 1) / EntriesPerSector);
    std::vector<Sector> chain{{DirectoryTrack, FirstDirectorySector}};
    disk.Use(chain.front());
    while (chain.size() < sectorCount)
        chain.push_back(disk.TakeFrom(DirectoryTrack, chain.back().sector + DirectoryInterleave));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        auto sector = disk.At(chain[i]);
        WriteLink(sector, i + 1 < chain.size() ? chain[i + 1] : Sector{EndOfChain, LastDirectoryLink});
        for (std::size_t slot = 0; slot < EntriesPerSector; ++slot) {
            const std::size_t file = i * EntriesPerSector + slot;
            if (file < files.size())
                WriteEntry(std::span(sector).subspan(slot * EntrySize, EntrySize), files[file], starts[file]);
        }
    }
}

// The BAM goes last, once every sector it maps has been taken.
void WriteBam(Disk& disk, const DiskLabel& label) {
    auto bam = disk.At({DirectoryTrack, BamSector});
    WriteLink(bam, {DirectoryTrack, FirstDirectorySector});
    bam[BamDosVersion] = DosVersion;
    for (int track = 1; track <= TrackCount; ++track) {
        auto entry = std::span(bam).subspan(BamTracks + static_cast<std::size_t>(track - 1) * BamTrackSize, BamTrackSize);
        const std::uint32_t free = disk.FreeMap(track);
        entry[0] = static_cast<std::uint8_t>(disk.FreeOn(track));
        for (std::size_t byte = 0; byte < BamTrackSize - 1; ++byte)
            entry[1 + byte] = static_cast<std::uint8_t>(free >> (8 * byte) & 0xFF);
    }
    std::fill(bam.begin() + BamDiskName, bam.begin() + BamPaddingEnd, Padding);
    WriteName(std::span(bam).subspan(BamDiskName), label.name);
    std::copy(label.id.begin(), label.id.end(), bam.begin() + BamDiskId);
    std::copy(DosType.begin(), DosType.end(), bam.begin() + BamDosType);
}

}  // namespace

int DiskBlocks(std::size_t bytes) { return static_cast<int>(std::max<std::size_t>(1, (bytes + BlockData - 1) / BlockData)); }

bool FitsOnDisk(std::span<const DiskFile> files) {
    long long blocks = 0;
    for (const DiskFile& file : files) blocks += DiskBlocks(file.bytes.size());
    return blocks <= DiskFreeBlocks && files.size() <= static_cast<std::size_t>(DiskDirectoryEntries);
}

std::vector<std::uint8_t> BuildDiskImage(const DiskLabel& label, std::span<const DiskFile> files) {
    if (label.name.size() > DiskNameLength || label.id.size() != 2) throw std::invalid_argument("bad disk label");
    for (const DiskFile& file : files)
        if (file.name.empty() || file.name.size() > DiskNameLength) throw std::invalid_argument("bad file name");
    if (!FitsOnDisk(files)) throw std::length_error("the files do not fit on the disk");

    Disk disk;
    disk.Use({DirectoryTrack, BamSector});
    FileSectors sectors(disk);
    std::vector<Sector> starts;
    for (const DiskFile& file : files) starts.push_back(WriteFile(disk, sectors, file.bytes));
    WriteDirectory(disk, files, starts);
    WriteBam(disk, label);
    return disk.Release();
}

void SaveDiskImage(const std::string& path, const DiskLabel& label, std::span<const DiskFile> files) {
    const std::vector<std::uint8_t> image = BuildDiskImage(label, files);
    ReplaceFile(path, {image});
}

}  // namespace morvalen
