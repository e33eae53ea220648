#include "output/finished_file.h"

#include <algorithm>
#include <vector>

#include "core/palette.h"
#include "core/user_error.h"
#include "encoder/read_image.h"
#include "output/disk_files.h"
#include "output/disk_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {

namespace {

// A raw image whose first screen matrix and the start of the second agree
// as the encoder writes them is taken to be one of ours, however long.
constexpr std::size_t RawMarkBytes = 2048;
// A program file is ours when it starts with our viewer's BASIC line and jump.
constexpr std::size_t ViewerMarkBytes = 16;
constexpr std::uint8_t BasicLoadHigh = 0x08;  // $0800 or $0801, where BASIC programs load

std::string Count(std::size_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

FinishedRead Refused(std::string problem, bool ours = true) { return {std::nullopt, std::move(problem), ours}; }

// The marks of a raw image in the bytes it has: screen matrices alike.
bool HasRawMarks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < RawMarkBytes) return false;
    const std::size_t matrix = RawMarkBytes / 2;
    return std::equal(bytes.begin(), bytes.begin() + matrix, bytes.begin() + matrix) &&
           std::all_of(bytes.begin() + CellCount, bytes.begin() + matrix, [&](std::uint8_t b) { return b == bytes[0]; });
}

// subject: what the sentence is about, "This raw image".
FinishedRead FromImage(std::span<const std::uint8_t> imageBytes, FinishedPicture picture, const std::string& subject) {
    const MemoryImageBytes image(imageBytes.first<MemoryImageSize>());
    if (const auto problem = ImageLayoutProblem(image))
        return Refused(subject + " holds no picture of this program: " + std::string(*problem));
    std::copy(image.begin(), image.end(), picture.image.begin());
    return {std::move(picture), {}, true};
}

FinishedRead ReadRaw(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MemoryImageSize)
        return Refused("This raw image is longer than " + Count(MemoryImageSize) + " bytes");
    if (bytes.size() < MemoryImageSize)
        return Refused("This raw image is cut short: " + Count(bytes.size()) + " of its " + Count(MemoryImageSize) + " bytes");
    FinishedPicture picture;
    picture.kind = FinishedKind::Raw;
    return FromImage(bytes, std::move(picture), "This raw image");
}

struct Viewer {
    std::span<const std::uint8_t> bytes;  // load address first
    std::size_t colorOffset;
    ViewerMachine machine;
};

// Whether the program starts as the viewer does, its sprite colour byte aside.
bool MatchesViewer(std::span<const std::uint8_t> bytes, const Viewer& viewer, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (i != viewer.colorOffset && bytes[i] != viewer.bytes[i]) return false;
    return true;
}

std::string HexByte(std::uint8_t byte) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    return {'$', Digits[byte >> 4], Digits[byte & 0xF]};
}

// name: the program's name on a disk image, empty for a file of its own.
FinishedRead ReadProgram(std::span<const std::uint8_t> bytes, std::string_view name) {
    static const auto anyViewer = AnyViewerProgram(0);
    const std::array<Viewer, 2> viewers = {{
        {ViewerProgramImage(), ViewerSpriteColorOffset, ViewerMachine::Pal},
        {anyViewer, AnyViewerSpriteColorOffset, ViewerMachine::Any},
    }};
    const std::string subject = name.empty() ? "This C64 program" : "The program " + std::string(name) + " on the disk image";
    for (const Viewer& viewer : viewers) {
        if (bytes.size() < ViewerMarkBytes || !MatchesViewer(bytes, viewer, ViewerMarkBytes)) continue;
        const std::size_t whole = viewer.bytes.size() + MemoryImageSize;
        if (bytes.size() < whole)
            return Refused(subject + " is cut short: " + Count(bytes.size()) + " of its " + Count(whole) + " bytes");
        if (bytes.size() > whole) return Refused(subject + " goes on after its picture");
        if (!MatchesViewer(bytes, viewer, viewer.bytes.size()))
            return Refused(subject + " starts as this program's viewer but goes on otherwise");
        const std::uint8_t sprite = bytes[viewer.colorOffset];
        if (sprite >= ColorNames.size())
            return Refused(subject + " has " + HexByte(sprite) + " for its sprite colour, which is no colour number");
        FinishedPicture picture;
        picture.sprite = sprite;
        picture.machine = viewer.machine;
        return FromImage(bytes.subspan(viewer.bytes.size()), std::move(picture), subject);
    }
    return {};
}

FinishedRead ReadDisk(std::span<const std::uint8_t> bytes, std::string_view diskName) {
    std::vector<DiskProgram> programs;
    try {
        programs = ProgramsOnDisk(bytes);
    } catch (const UserError& e) {
        return Refused(e.what());
    }
    std::vector<std::string> pictures;
    for (const DiskProgram& program : programs)
        if (ReadProgram(program.bytes, program.name).picture) pictures.push_back(program.name);
    for (const DiskProgram& program : programs) {
        if (!diskName.empty() && program.name != diskName) continue;
        FinishedRead read = ReadProgram(program.bytes, program.name);
        // The first picture: programs of other kinds before it are passed over.
        if (diskName.empty() && !read.picture && read.problem.empty()) continue;
        if (!read.picture && read.problem.empty())
            read = Refused("The program " + program.name + " on the disk image is no picture of this program");
        if (read.picture) {
            read.picture->kind = FinishedKind::Disk;
            read.picture->diskName = program.name;
            read.picture->diskPictures = std::move(pictures);
        }
        return read;
    }
    if (!diskName.empty()) return Refused("The disk image holds no file " + std::string(diskName));
    return Refused("The disk image holds no picture of this program");
}

// A C64 program of another kind: loaded where BASIC programs are.
bool LooksLikeC64Program(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 2 && (bytes[0] == 0x00 || bytes[0] == 0x01) && bytes[1] == BasicLoadHigh;
}

}  // namespace

FinishedRead ReadFinishedFile(std::span<const std::uint8_t> bytes, std::string_view diskName) {
    if (LooksLikeDiskImage(bytes)) return ReadDisk(bytes, diskName);
    if (FinishedRead program = ReadProgram(bytes, {}); program.picture || !program.problem.empty()) return program;
    if (HasRawMarks(bytes)) return ReadRaw(bytes);
    if (LooksLikeC64Program(bytes)) return Refused("This C64 program is no picture of this program", false);
    return {};
}

}  // namespace morvalen
