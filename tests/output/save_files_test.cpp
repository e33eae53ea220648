/*
 * Checks what saving a converted picture leaves on disk, byte for byte, for both the raw memory
 * image and the runnable program. The fixture converts a gradient before each test, so the
 * workspace already holds an image and a viewer when a save starts. The later tests turn to the
 * file system: names, links, permissions, special files and a write that stops partway. They
 * compare the folder before and after a save, which shows both a damaged target and a forgotten
 * temporary file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "document/convert_sequence.h"
#include "core/user_error.h"
#include "output/save_files.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as empty, so a missing file shows up as a size or content
// mismatch in the caller.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for output truncates, so the file holds exactly the given bytes afterwards.
void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lists one level only and does not descend into subfolders. A temporary file left beside the
// target would appear here as an extra entry.
std::vector<fs::path> Entries(const fs::path& dir) {
    return {fs::directory_iterator(dir), fs::directory_iterator()};
}

// A converted workspace and a fresh, empty folder to save into.
struct SaveFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<PreviewSurface> result = std::make_unique<PreviewSurface>();
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests of this fixture do not share one. It is
        // cleared first because an aborted run may have skipped TearDown.
        dir = fs::path(::testing::TempDir()) / ("morvalen_save_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A gradient that uses the full range of two channels: x runs from 0 to 255 in the low
        // byte and y from 0 to 255 in bits 16 to 23. The last pixel, (319, 199), gets 0xFF00FF.
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                source->SetPixel(x, y, static_cast<std::uint32_t>((x * 255 / 319) | ((y * 255 / 199) << 16)));
        ConvertWith({6, 14, 3});
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a conversion into the same workspace again, so a test can change the colours and see
    // whether a later save follows.
    void ConvertWith(std::array<std::int32_t, 3> colors) {
        testing::NullObserver observer;
        ConversionSettings settings;
        settings.colors = colors;
        Convert(*ws, *source, *result, settings, observer);
    }
};

TEST_F(SaveFixture, RawIsTheMemoryImageAndProgramIsViewerThenImage) {
    SaveRaw(*ws, (dir / "picture.raw").string());
    SaveProgram(*ws, (dir / "picture.prg").string());

    const Bytes raw = ReadAll(dir / "picture.raw");
    const Bytes prg = ReadAll(dir / "picture.prg");
    ASSERT_EQ(raw.size(), 16384u);
    // 17922 is the 1538-byte viewer block, load address included, plus the 16384-byte image.
    ASSERT_EQ(prg.size(), 17922u);
    EXPECT_EQ(raw, Bytes(ws->MemoryImage.begin(), ws->MemoryImage.end()));
    EXPECT_EQ(Bytes(prg.begin(), prg.begin() + 1538), Bytes(ws->ViewerProgram.begin(), ws->ViewerProgram.end()));
    EXPECT_EQ(Bytes(prg.begin() + 1538, prg.end()), raw);
    // A program file starts with its load address, low byte first: 0x00, 0x08 is $0800.
    EXPECT_EQ(prg[0], 0x00);
    EXPECT_EQ(prg[1], 0x08);
}

// The viewer for any C64 loads at $0801, one byte later than the PAL viewer
// and one byte shorter, so that the image lands at $0E00 all the same.
TEST_F(SaveFixture, AnyMachineProgramIsItsViewerThenTheSameImage) {
    SaveProgram(*ws, (dir / "pal.prg").string(), ViewerMachine::Pal);
    SaveProgram(*ws, (dir / "any.prg").string(), ViewerMachine::Any);

    const Bytes pal = ReadAll(dir / "pal.prg");
    const Bytes any = ReadAll(dir / "any.prg");
    // One byte less than the PAL program: 1537 + 16384.
    ASSERT_EQ(any.size(), 17921u);
    const auto viewer = AnyViewerProgram(ws->SpriteColor.index);
    EXPECT_EQ(Bytes(any.begin(), any.begin() + AnyViewerProgramSize), Bytes(viewer.begin(), viewer.end()));
    EXPECT_EQ(Bytes(any.begin() + AnyViewerProgramSize, any.end()), Bytes(pal.begin() + 1538, pal.end()));
    EXPECT_EQ(any[0], 0x01);
    EXPECT_EQ(any[1], 0x08);
    // The first two bytes of each block are the load address and take no memory, hence the - 2.
    // Both sides come to $0E00: 0x0801 + 1535 and 0x0800 + 1536.
    EXPECT_EQ(0x0801 + AnyViewerProgramSize - 2, 0x0800 + ViewerProgramSize - 2);
    EXPECT_EQ(pal, ReadAll(dir / "pal.prg"));
    // Leaving out the machine must give the PAL program.
    SaveProgram(*ws, (dir / "default.prg").string());
    EXPECT_EQ(ReadAll(dir / "default.prg"), pal);
}

TEST_F(SaveFixture, ProgramCarriesTheSpriteColourOfTheLastConversion) {
    // The two colour sets share no colour, so the sprite colour must change.
    const struct {
        // Each viewer keeps the sprite colour at its own file offset, counted with the two load
        // address bytes. For PAL, 530 is address $0A10: 0x0A10 - 0x0800 + 2.
        ViewerMachine machine;
        int colourOffset;
    } cases[] = {{ViewerMachine::Pal, 530}, {ViewerMachine::Any, AnyViewerSpriteColorOffset}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colourOffset);
        ConvertWith({6, 14, 3});
        const auto path = (dir / "picture.prg").string();
        SaveProgram(*ws, path, c.machine);
        const int first = ws->SpriteColor.index;
        EXPECT_EQ(ReadAll(path)[static_cast<std::size_t>(c.colourOffset)], first);

        ConvertWith({2, 5, 7});
        // With equal colours the last check would pass even if the save had kept the old byte.
        ASSERT_NE(ws->SpriteColor.index, first);
        SaveProgram(*ws, path, c.machine);
        EXPECT_EQ(ReadAll(path)[static_cast<std::size_t>(c.colourOffset)], ws->SpriteColor.index);
    }
}

TEST_F(SaveFixture, ReplacesALongerFileUnderExactlyTheGivenName) {
    const fs::path target = dir / "no_extension";
    // Longer than the 16384 bytes to be written, so any old tail left behind would show in the
    // comparison.
    WriteAll(target, Bytes(40000, 0xAA));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    SaveRaw(*ws, target.string());
    EXPECT_EQ(ReadAll(target), Bytes(ws->MemoryImage.begin(), ws->MemoryImage.end()));
    // The new content must keep the permissions the old file had, here read and write for the
    // owner and read for the group.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir), std::vector<fs::path>{target});  // no extension added, no temporary left
}

TEST_F(SaveFixture, TwoSavesWithoutConversionAreIdentical) {
    SaveProgram(*ws, (dir / "a").string());
    SaveProgram(*ws, (dir / "b").string());
    EXPECT_EQ(ReadAll(dir / "a"), ReadAll(dir / "b"));
}

// Saves must fail this way whoever runs the tests, root included.
struct FailureCase {
    const char* name;
    // Builds the obstacle inside dir and returns the path to save to. The lambdas in the table
    // capture nothing, so a plain function pointer can hold them.
    std::string (*target)(const fs::path& dir);
    const char* reason;
};

fs::path Fifo(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
    return path;
}

// create_symlink takes the link's destination first, the reverse of the order here.
fs::path Link(const fs::path& link, const fs::path& to) {
    fs::create_symlink(to, link);
    return link;
}

// Special files are never replaced: a save to one (or to a link to one) would
// otherwise turn a device or FIFO into a regular file.
const FailureCase FailureCases[] = {
    {"MissingFolder", [](const fs::path& d) { return (d / "nowhere" / "x.prg").string(); }, "No such file or directory"},
    {"TargetIsAFolder", [](const fs::path& d) { fs::create_directory(d / "x.prg"); return (d / "x.prg").string(); },
     "Is a directory"},
    {"TargetIsAFifo", [](const fs::path& d) { return Fifo(d / "x.prg").string(); }, "not a regular file"},
    {"LinkToAFifo", [](const fs::path& d) { return Link(d / "x.prg", Fifo(d / "pipe")).string(); },
     "not a regular file"},
    {"LinkToACharacterDevice", [](const fs::path& d) { return Link(d / "x.prg", "/dev/null").string(); },
     "not a regular file"},
    {"LinkToNothing", [](const fs::path& d) { return Link(d / "x.prg", d / "missing").string(); },
     "not a regular file"},
};

TEST_F(SaveFixture, FailureNamesTheFileAndTheReasonAndLeavesNoTemporary) {
    for (const auto& c : FailureCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = c.target(dir);
        // Taken after the obstacle is built, so the obstacle itself counts as part of the expected
        // content.
        const auto before = Entries(dir);
        // symlink_status does not follow links, so a link replaced by a regular file would be
        // noticed.
        const auto kind = fs::symlink_status(target).type();
        try {
            SaveProgram(*ws, target);
            ADD_FAILURE() << "save did not fail";
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save \"" + target + "\": " + c.reason);
        }
        EXPECT_EQ(Entries(dir), before);
        EXPECT_EQ(fs::symlink_status(target).type(), kind);
        // One case links to the real /dev/null, which must still be a character device after the
        // failed save.
        EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    }
}

struct SuccessCase {
    const char* name;
    // A std::function, because the case with the longest name captures a local string.
    std::function<std::string(const fs::path& dir)> target;  // what the save is given
    std::string written;                                     // the file that then holds the program
    std::vector<std::string> entries;                        // everything dir holds afterwards
};

// A save writes exactly its file and leaves nothing else anywhere.
TEST_F(SaveFixture, SaveWritesExactlyItsFileAndLeavesNothingElse) {
    // 255 bytes is the usual limit for one file name, so a temporary name formed by adding a
    // suffix to it would be refused.
    const std::string longestName(255, 'n');
    const SuccessCase cases[] = {
        // The temporary name has a fixed short length, so the longest name a
        // folder accepts can be saved to.
        {"NameOf255Bytes", [&](const fs::path& d) { return (d / longestName).string(); }, longestName, {longestName}},
        // A link to a regular file is kept; the file it points to is replaced,
        // with its temporary file in that file's folder.
        {"LinkToARegularFileElsewhere",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             WriteAll(d / "real" / "old.prg", Bytes(100, 0x11));
             return Link(d / "link.prg", d / "real" / "old.prg").string();
         },
         "real/old.prg", {"link.prg", "real", "real/old.prg"}},
        {"RelativeLinkToARegularFile",
         [](const fs::path& d) {
             WriteAll(d / "old.prg", Bytes(100, 0x11));
             // A relative link is resolved from the folder that holds the link, not from the
             // working directory of the test.
             return Link(d / "link.prg", "old.prg").string();
         },
         "old.prg", {"link.prg", "old.prg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = c.target(dir);
        const auto kind = fs::symlink_status(target).type();
        SaveProgram(*ws, target);
        EXPECT_EQ(ReadAll(dir / c.written).size(), 17922u);
        // A target that did not exist becomes a regular file; one that did, here a link, keeps its
        // type.
        EXPECT_EQ(fs::symlink_status(target).type(), kind == fs::file_type::not_found ? fs::file_type::regular : kind);
        std::vector<fs::path> expected;
        for (const std::string& entry : c.entries) expected.push_back(dir / entry);
        std::vector<fs::path> found(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator{});
        // Directory iteration has no defined order, so both lists are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(SaveFixture, ReadOnlyTargetIsLeftAlone) {
    // Permission bits do not stop root from writing, so the expected error would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const fs::path target = dir / "locked.prg";
    const Bytes original(100, 0x11);
    WriteAll(target, original);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        SaveProgram(*ws, target.string());
        ADD_FAILURE() << "save did not fail";
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save \"" + target.string() + "\": Permission denied");
    }
    EXPECT_EQ(ReadAll(target), original);
    EXPECT_EQ(Entries(dir), std::vector<fs::path>{target});
}

// A write that falls short: the file size limit stops the new content halfway.
TEST_F(SaveFixture, ShortWriteLeavesTheExistingTargetByteIdentical) {
    const fs::path target = dir / "keep.prg";
    const Bytes original(3000, 0x5C);
    WriteAll(target, original);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Lies between the 3000 bytes of the old file and the 17922 of the new one, so the write
    // starts but cannot finish. Only the soft limit changes, which lets an ordinary user raise it
    // again.
    limited.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    std::string message;
    try {
        SaveProgram(*ws, target.string());
    } catch (const UserError& e) {
        message = e.what();
    }
    // The limit and the signal handler belong to the whole process, so both are restored before
    // any check can fail or another test runs. If the save does not throw, message stays empty and
    // the comparison below fails.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "Cannot save \"" + target.string() + "\": File too large");
    EXPECT_EQ(ReadAll(target), original);
    EXPECT_EQ(Entries(dir), std::vector<fs::path>{target});
}

}  // namespace
}  // namespace morvalen
