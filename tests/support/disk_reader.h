// Reads a 1541 disk image back the way the drive does, independently of the
// writer: the header and free blocks from the BAM, the directory chain from
// track 18 sector 1, and each file by following its sector links. Broken
// links, loops and sectors shared by two chains are test failures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace morvalen::testing {

struct DiskEntry {
    std::string name;  // PETSCII, padding removed
    int type = 0;
    int blocks = 0;    // as the directory says
    std::vector<std::pair<int, int>> chain;  // track, sector of each block
    std::vector<std::uint8_t> bytes;
};

struct DiskContents {
    std::string name;
    std::string id;
    std::string dosType;
    int freeBlocks = 0;  // by the BAM's counts, track 18 left out
    std::vector<DiskEntry> files;
    std::set<std::pair<int, int>> freeInBam;      // by the BAM's bitmaps
    std::set<std::pair<int, int>> usedByChains;   // files and directory
};

inline int SectorsOnTrack(int track) { return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17; }

inline std::span<const std::uint8_t> SectorAt(std::span<const std::uint8_t> image, int track, int sector) {
    std::size_t index = 0;
    for (int t = 1; t < track; ++t) index += static_cast<std::size_t>(SectorsOnTrack(t));
    return image.subspan((index + static_cast<std::size_t>(sector)) * 256, 256);
}

inline bool ValidSector(int track, int sector) {
    return track >= 1 && track <= 35 && sector >= 0 && sector < SectorsOnTrack(track);
}

inline std::string PaddedName(std::span<const std::uint8_t> field) {
    std::string name(field.begin(), field.end());
    while (!name.empty() && static_cast<unsigned char>(name.back()) == 0xA0) name.pop_back();
    return name;
}

inline DiskContents ReadDisk(std::span<const std::uint8_t> image) {
    DiskContents disk;
    if (image.size() != 174848) {
        ADD_FAILURE() << "a 35-track image has 174,848 bytes, not " << image.size();
        return disk;
    }
    const auto bam = SectorAt(image, 18, 0);
    disk.name = PaddedName(bam.subspan(144, 16));
    disk.id = std::string(bam.begin() + 162, bam.begin() + 164);
    disk.dosType = std::string(bam.begin() + 165, bam.begin() + 167);
    for (int track = 1; track <= 35; ++track) {
        const auto entry = bam.subspan(4 + 4 * static_cast<std::size_t>(track - 1), 4);
        if (track != 18) disk.freeBlocks += entry[0];
        int counted = 0;
        for (int sector = 0; sector < SectorsOnTrack(track); ++sector) {
            if ((entry[1 + sector / 8] >> (sector % 8) & 1) == 0) continue;
            disk.freeInBam.insert({track, sector});
            ++counted;
        }
        EXPECT_EQ(counted, entry[0]) << "free count of track " << track;
    }
    disk.usedByChains.insert({18, 0});

    // Follows a file's chain of sectors, collecting its bytes; returns the sectors.
    const auto follow = [&](int track, int sector, std::vector<std::uint8_t>& bytes) {
        std::vector<std::pair<int, int>> chain;
        while (true) {
            if (!ValidSector(track, sector)) {
                ADD_FAILURE() << "link to track " << track << " sector " << sector;
                break;
            }
            if (!disk.usedByChains.insert({track, sector}).second) {
                ADD_FAILURE() << "track " << track << " sector " << sector << " is in two chains or a loop";
                break;
            }
            chain.emplace_back(track, sector);
            const auto block = SectorAt(image, track, sector);
            if (block[0] == 0) {
                EXPECT_GE(block[1], 1) << "last sector's fill";
                bytes.insert(bytes.end(), block.begin() + 2, block.begin() + block[1] + 1);
                break;
            }
            bytes.insert(bytes.end(), block.begin() + 2, block.end());
            track = block[0];
            sector = block[1];
        }
        return chain;
    };

    for (int track = 18, sector = 1; track != 0;) {
        EXPECT_EQ(track, 18) << "the directory stays on track 18";
        if (!ValidSector(track, sector) || !disk.usedByChains.insert({track, sector}).second) {
            ADD_FAILURE() << "directory link to track " << track << " sector " << sector;
            break;
        }
        const auto block = SectorAt(image, track, sector);
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const auto entry = block.subspan(slot * 32, 32);
            if (entry[2] == 0) continue;
            DiskEntry file;
            file.type = entry[2];
            file.name = PaddedName(entry.subspan(5, 16));
            file.blocks = entry[30] | entry[31] << 8;
            file.chain = follow(entry[3], entry[4], file.bytes);
            disk.files.push_back(std::move(file));
        }
        track = block[0];
        sector = block[1];
    }
    return disk;
}

}  // namespace morvalen::testing
