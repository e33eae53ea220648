/*
 * Collects converted pictures as program files in numbered slots and writes the filled ones to a
 * disk image. Put builds the program at once, so the document may change afterwards; Save names
 * and orders the files, skipping empty slots.
 */
#include "document/picture_disk.h"

#include <algorithm>
#include <filesystem>

#include "output/disk_image.h"
#include "output/disk_names.h"
#include "output/program_file.h"
#include "output/save_files.h"

namespace morvalen {

namespace {

// Names for a file or disk whose name keeps no character.
constexpr std::string_view FallbackFileName = "PICTURE";
constexpr std::string_view FallbackDiskName = "PICTURES";

std::string NameFromStem(const std::string& file, std::string_view fallback) {
    return PetsciiName(std::filesystem::path(file).stem().string(), fallback);
}

}  // namespace

std::optional<std::string> PictureDisk::SpaceProblem(std::size_t pictures) {
    // At 71 blocks a picture, 9 need 639 of the 664 free blocks and fit, while 10 need 710 and do
    // not.
    const long long blocks = static_cast<long long>(pictures) * DiskBlocks(ProgramFileSize);
    if (blocks <= DiskFreeBlocks && pictures <= static_cast<std::size_t>(DiskDirectoryEntries)) return std::nullopt;
    return std::to_string(pictures) + (pictures == 1 ? " picture needs " : " pictures need ") + std::to_string(blocks) +
           " blocks; a disk holds " + std::to_string(DiskFreeBlocks);
}

void PictureDisk::Put(std::size_t slot, const std::string& nameFile, const PictureDocument& document) {
    // A slot out of range throws std::out_of_range. The vector never changes size, so threads
    // filling different slots touch separate elements.
    slots_.at(slot) = Picture{NameFromStem(nameFile, FallbackFileName), ProgramFile(document.Workspace(), document.ProgramMachine())};
}

bool PictureDisk::Empty() const {
    return std::none_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot.has_value(); });
}

void PictureDisk::Save(const std::string& path) const {
    std::vector<std::string> names;
    for (const auto& slot : slots_)
        if (slot) names.push_back(slot->name);
    MakeNamesUnique(names);
    std::vector<DiskFile> files;
    // files.size() is the index of the next name: with slots 0 and 2 filled, they take names 0 and
    // 1.
    for (const auto& slot : slots_)
        if (slot) files.push_back({names[files.size()], slot->program});
    const DiskLabel label{NameFromStem(path, FallbackDiskName), DiskIdFor(files)};
    SaveDiskImage(path, label, files);
}

}  // namespace morvalen
