#include "output/finished_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "encoder/read_image.h"
#include "output/disk_image.h"
#include "output/program_file.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t SpriteColor = 9;
constexpr std::size_t DirectorySector = 358 * 256;  // track 18 sector 1
constexpr std::size_t FirstFileSector = 0;          // track 1 sector 0

// A small finished picture: a few bits in every area a pixel reaches.
std::unique_ptr<ConversionWorkspace> Picture() {
    auto ws = NewWorkspace();
    std::array<std::uint8_t, MemoryImageSize> image{};
    std::fill_n(image.begin(), 0x800, std::uint8_t{0x1F});
    image[0x0800] = 0x80;
    image[0x2000] = 0xA5;
    image[0x3F3F] = 0x01;
    PutFinishedImage(image, SpriteColor, *ws);
    return ws;
}

Bytes Program(ViewerMachine machine) { return ProgramFile(*Picture(), machine); }
Bytes Raw() {
    const auto ws = Picture();
    return {ws->MemoryImage.begin(), ws->MemoryImage.end()};
}

Bytes Disk(const Bytes& program) {
    const DiskFile files[] = {{"CAT", program}};
    return BuildDiskImage({"DISK", "AB"}, files);
}

Bytes Changed(Bytes bytes, const std::function<void(Bytes&)>& change) {
    change(bytes);
    return bytes;
}

TEST(ReadFinishedFile, RecognisesEachFormByContent) {
    struct Form {
        const char* name;
        Bytes bytes;
        FinishedKind kind;
        std::optional<std::int32_t> sprite;
        ViewerMachine machine;
    };
    const Form forms[] = {
        {"pal program", Program(ViewerMachine::Pal), FinishedKind::Program, SpriteColor, ViewerMachine::Pal},
        {"any program", Program(ViewerMachine::Any), FinishedKind::Program, SpriteColor, ViewerMachine::Any},
        {"raw image", Raw(), FinishedKind::Raw, std::nullopt, ViewerMachine::Pal},
        {"disk image", Disk(Program(ViewerMachine::Any)), FinishedKind::Disk, SpriteColor, ViewerMachine::Any},
    };
    const auto image = Picture()->MemoryImage;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        const FinishedRead read = ReadFinishedFile(f.bytes);
        ASSERT_TRUE(read.picture) << read.problem;
        EXPECT_EQ(read.picture->kind, f.kind);
        EXPECT_EQ(read.picture->sprite, f.sprite);
        EXPECT_EQ(read.picture->machine, f.machine);
        EXPECT_EQ(read.picture->image, image);
    }
}

TEST(ReadFinishedFile, GivesDamagedAndForeignFilesOneSentence) {
    struct Hostile {
        const char* name;
        Bytes bytes;
        const char* problem;
        bool ours;
    };
    const Bytes pal = Program(ViewerMachine::Pal);
    const Bytes disk = Disk(pal);
    const Hostile cases[] = {
        {"cut program", Bytes(pal.begin(), pal.begin() + 9000), "This C64 program is cut short: 9,000 of its 17,922 bytes",
         true},
        {"program too long", Changed(pal, [](Bytes& b) { b.push_back(0); }), "This C64 program goes on after its picture",
         true},
        {"sprite colour byte", Changed(pal, [](Bytes& b) { b[ViewerSpriteColorOffset] = 0x10; }),
         "This C64 program has $10 for its sprite colour, which is no colour number", true},
        {"viewer altered", Changed(pal, [](Bytes& b) { b[700] ^= 0xFF; }),
         "This C64 program starts as this program's viewer but goes on otherwise", true},
        {"picture altered", Changed(pal, [](Bytes& b) { b[1538 + 0x1C00] = 1; }),
         "This C64 program holds no picture of this program: it holds bytes outside the screen matrices, sprite blocks "
         "and bitmap",
         true},
        {"foreign program", {0x01, 0x08, 0x0B, 0x08, 0x0A, 0x00, 0x9E, 0x32, 0x30, 0x36, 0x31, 0, 0, 0},
         "This C64 program is no picture of this program", false},
        {"cut raw image", Changed(Raw(), [](Bytes& b) { b.resize(10000); }),
         "This raw image is cut short: 10,000 of its 16,384 bytes", true},
        {"raw image too long", Changed(Raw(), [](Bytes& b) { b.push_back(0); }),
         "This raw image is longer than 16,384 bytes", true},
        {"directory in a loop", Changed(disk, [](Bytes& b) { b[DirectorySector] = 18, b[DirectorySector + 1] = 1; }),
         "The disk image's directory is broken", true},
        {"file chain off the disk", Changed(disk, [](Bytes& b) { b[FirstFileSector] = 40; }),
         "The disk image's directory is broken", true},
        {"file chain into itself", Changed(disk, [](Bytes& b) { b[FirstFileSector] = 1, b[FirstFileSector + 1] = 0; }),
         "The disk image's directory is broken", true},
        {"disk without a picture", Disk({0x01, 0x08, 0x00}), "The disk image holds no picture of this program", true},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const FinishedRead read = ReadFinishedFile(c.bytes);
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.ours, c.ours);
    }
}

TEST(ReadFinishedFile, LeavesOtherFilesToThePictureReaders) {
    const Bytes jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    Bytes noise(DiskImageSize);  // a disk's size, but no BAM
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    for (const Bytes& bytes : {jpegStart, noise, Bytes{}}) {
        const FinishedRead read = ReadFinishedFile(bytes);
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.problem, "");
    }
}

}  // namespace
}  // namespace morvalen
