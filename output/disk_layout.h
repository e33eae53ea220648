// The layout of a 35-track 1541 disk image that its writer and its reader
// share: zones of sectors per track, where the BAM and the directory lie, and
// the fields of a directory entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvalen::disk_layout {

inline constexpr int TrackCount = 35;
inline constexpr std::size_t SectorSize = 256;

// Sectors per track by zone: the outer tracks are longer and hold more.
struct Zone {
    int lastTrack;
    int sectors;
};
inline constexpr std::array<Zone, 4> Zones = {{{17, 21}, {24, 19}, {30, 18}, {35, 17}}};

constexpr int SectorsOn(int track) {
    for (const Zone& zone : Zones)
        if (track <= zone.lastTrack) return zone.sectors;
    return 0;
}

// Where each track starts, in sectors from the start of the image.
constexpr std::array<int, TrackCount + 2> MakeTrackStarts() {
    std::array<int, TrackCount + 2> starts{};
    for (int track = 1; track <= TrackCount; ++track) starts[track + 1] = starts[track] + SectorsOn(track);
    return starts;
}
inline constexpr auto TrackStarts = MakeTrackStarts();
inline constexpr int SectorCount = TrackStarts[TrackCount + 1];  // 683

inline constexpr int DirectoryTrack = 18;
inline constexpr int BamSector = 0;
inline constexpr int FirstDirectorySector = 1;

// BAM sector fields.
inline constexpr std::size_t BamDosVersion = 2;
inline constexpr std::uint8_t DosVersion = 'A';

// Directory entries, eight a sector.
inline constexpr std::size_t EntrySize = 32;
inline constexpr std::size_t EntriesPerSector = SectorSize / EntrySize;
inline constexpr std::size_t EntryType = 2;
inline constexpr std::size_t EntryStart = 3;
inline constexpr std::size_t EntryName = 5;
inline constexpr std::size_t EntryBlocks = 30;
inline constexpr std::uint8_t ClosedPrg = 0x82;
inline constexpr std::uint8_t Padding = 0xA0;  // shifted space, fills names

// The link of a chain's last sector: no next track.
inline constexpr std::uint8_t EndOfChain = 0;

}  // namespace morvalen::disk_layout
