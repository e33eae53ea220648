#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/user_error.h"
#include "output/disk_image.h"
#include "output/disk_names.h"
#include "support/disk_reader.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t PictureProgramSize = 17922;  // a .prg as the converter writes it

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ from file to file and from block to block.
Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    unsigned state = seed * 2654435761U + 1;
    for (auto& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// Files of the given sizes named F1, F2, ...
struct FileSet {
    std::vector<Bytes> contents;
    std::vector<DiskFile> files;

    explicit FileSet(const std::vector<std::size_t>& sizes) {
        for (std::size_t i = 0; i < sizes.size(); ++i) contents.push_back(Pattern(sizes[i], static_cast<unsigned>(i)));
        for (std::size_t i = 0; i < sizes.size(); ++i) files.push_back({"F" + std::to_string(i + 1), contents[i]});
    }
};

std::vector<std::size_t> Repeated(std::size_t size, int count) { return std::vector<std::size_t>(static_cast<std::size_t>(count), size); }

// How much of the image cc1541 lays out as we do. Past its sixth directory
// sector it goes on at sector 3 where the 1541 goes on at sector 2; and it
// writes no empty file.
enum class Cc1541Layout { Same, SameOutsideDirectory, Refused };

struct LayoutCase {
    const char* name;
    std::vector<std::size_t> sizes;
    Cc1541Layout cc1541 = Cc1541Layout::Same;
};

// From an empty disk to a full one; between them the edges of a block, of a
// directory sector and of each zone of tracks.
const std::vector<LayoutCase>& LayoutCases() {
    static const std::vector<LayoutCase> cases = {
        {"no files", {}},
        {"one picture", {PictureProgramSize}},
        {"an empty file, a block of its own", {0, 300}, Cc1541Layout::Refused},
        {"files at the edges of a block", {1, 254, 255, 508}},
        {"nine pictures, which leave 25 blocks", Repeated(PictureProgramSize, 9)},
        {"nine files, the ninth on a second directory sector", Repeated(300, 9)},
        {"144 one-block files fill the directory's 18 sectors", Repeated(100, 144), Cc1541Layout::SameOutsideDirectory},
        {"one file of all 664 blocks, through every zone", {664 * 254}},
    };
    return cases;
}

const DiskLabel Label{"PICTURES", "K7"};

struct TempDir {
    fs::path path;
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::path(::testing::TempDir()) / ("morvalen_d64_" + std::string(info->name()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(DiskImage, ReadsBackAsWritten) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        const FileSet set(c.sizes);
        const Bytes image = BuildDiskImage(Label, set.files);
        ASSERT_EQ(image.size(), DiskImageSize);
        const auto disk = testing::ReadDisk(image);
        EXPECT_EQ(disk.name, "PICTURES");
        EXPECT_EQ(disk.id, "K7");
        EXPECT_EQ(disk.dosType, "2A");
        ASSERT_EQ(disk.files.size(), set.files.size());
        int blocks = 0;
        for (std::size_t i = 0; i < set.files.size(); ++i) {
            EXPECT_EQ(disk.files[i].name, set.files[i].name);
            EXPECT_EQ(disk.files[i].type, 0x82) << "a closed PRG";
            EXPECT_EQ(disk.files[i].bytes, set.contents[i]) << set.files[i].name;
            EXPECT_EQ(disk.files[i].blocks, static_cast<int>(disk.files[i].chain.size()));
            EXPECT_EQ(disk.files[i].blocks, DiskBlocks(c.sizes[i]));
            blocks += disk.files[i].blocks;
        }
        EXPECT_EQ(disk.freeBlocks, DiskFreeBlocks - blocks);
        // The BAM marks free exactly the sectors no chain uses.
        for (int track = 1; track <= 35; ++track)
            for (int sector = 0; sector < testing::SectorsOnTrack(track); ++sector)
                EXPECT_NE(disk.freeInBam.count({track, sector}), disk.usedByChains.count({track, sector}))
                    << "track " << track << " sector " << sector;
    }
}

TEST(DiskImage, BlocksAreTwoHundredFiftyFourBytesAtLeastOne) {
    struct Case {
        std::size_t bytes;
        int blocks;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{254, 1}, Case{255, 2}, Case{PictureProgramSize, 71},
                         Case{664 * 254, 664}})
        EXPECT_EQ(DiskBlocks(c.bytes), c.blocks) << c.bytes << " bytes";
}

// cc1541 (Debian package cc1541) writes PETSCII given as "#xx" byte by byte.
bool HaveCc1541() { return std::system("command -v cc1541 >/dev/null 2>&1") == 0; }

std::string AsCc1541Petscii(const std::string& petscii) {
    std::string escaped;
    char hex[4];
    for (const char c : petscii) {
        std::snprintf(hex, sizeof hex, "#%02x", static_cast<unsigned char>(c));
        escaped += hex;
    }
    return "'" + escaped + "'";
}

int RunInDir(const fs::path& dir, const std::string& command) {
    return std::system(("cd '" + dir.string() + "' && " + command).c_str());
}

// The image cc1541 makes of the same files, by default layout.
Bytes Cc1541Image(const fs::path& dir, const DiskLabel& label, const FileSet& set) {
    std::string command = "cc1541 -q -n " + AsCc1541Petscii(label.name) + " -i " +
                          AsCc1541Petscii(label.id + "\xA0" "2A");
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        const std::string local = "file" + std::to_string(i) + ".prg";
        WriteAll(dir / local, set.contents[i]);
        command += " -f " + AsCc1541Petscii(set.files[i].name) + " -w " + local;
    }
    fs::remove(dir / "cc1541.d64");
    EXPECT_EQ(RunInDir(dir, command + " cc1541.d64 >/dev/null"), 0) << command;
    return ReadAll(dir / "cc1541.d64");
}

// The track and sector of byte offset in the image, to say where images differ.
std::string PlaceOf(std::size_t offset) {
    std::size_t sector = offset / 256;
    int track = 1;
    while (sector >= static_cast<std::size_t>(testing::SectorsOnTrack(track))) sector -= testing::SectorsOnTrack(track++);
    return "track " + std::to_string(track) + " sector " + std::to_string(sector) + " byte " + std::to_string(offset % 256);
}

TEST(DiskImage, SameAsCc1541MakesFromTheSameFiles) {
    if (!HaveCc1541()) GTEST_SKIP() << "cc1541 is not installed (Debian package cc1541): nothing to compare with";
    TempDir dir;
    constexpr std::size_t DirectoryStart = 358 * 256;  // track 18 sector 1
    constexpr std::size_t DirectoryEnd = 376 * 256;
    for (const LayoutCase& c : LayoutCases()) {
        if (c.cc1541 == Cc1541Layout::Refused) continue;
        SCOPED_TRACE(c.name);
        const FileSet set(c.sizes);
        Bytes ours = BuildDiskImage(Label, set.files);
        Bytes theirs = Cc1541Image(dir.path, Label, set);
        ASSERT_EQ(theirs.size(), ours.size());
        if (c.cc1541 == Cc1541Layout::SameOutsideDirectory) {
            std::fill(ours.begin() + DirectoryStart, ours.begin() + DirectoryEnd, 0);
            std::fill(theirs.begin() + DirectoryStart, theirs.begin() + DirectoryEnd, 0);
        }
        const auto differ = std::mismatch(ours.begin(), ours.end(), theirs.begin());
        EXPECT_TRUE(differ.first == ours.end())
            << "first difference at " << PlaceOf(static_cast<std::size_t>(differ.first - ours.begin()));
    }
}

TEST(DiskImage, Cc1541ListsItAsWritten) {
    if (!HaveCc1541()) GTEST_SKIP() << "cc1541 is not installed (Debian package cc1541): nothing to list with";
    TempDir dir;
    // Names with punctuation a name may hold, and a name of all 16 characters.
    Bytes a = Pattern(PictureProgramSize, 1);
    Bytes b = Pattern(600, 2);
    const std::vector<DiskFile> files = {{"HOLIDAY (2) +1", a}, {"ABCDEFGHIJKLMNOP", b}};
    const Bytes image = BuildDiskImage({"MY DISK", "7Q"}, files);
    WriteAll(dir.path / "ours.d64", image);
    ASSERT_EQ(RunInDir(dir.path, "cc1541 -U 0 ours.d64 >listing.txt 2>&1"), 0);
    std::ifstream listing(dir.path / "listing.txt");
    const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());

    // Shown in ASCII, PETSCII's upper-case letters come out in lower case.
    const std::regex header("\"(my disk {9})\" 7q 2a");
    EXPECT_TRUE(std::regex_search(text, header)) << text;
    const std::regex entry("(\\d+) +\"([^\"]*)\" +prg");
    std::vector<std::pair<int, std::string>> entries;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        entries.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    const std::vector<std::pair<int, std::string>> expected = {{71, "holiday (2) +1"}, {3, "abcdefghijklmnop"}};
    EXPECT_EQ(entries, expected) << text;
    EXPECT_NE(text.find("590 blocks free."), std::string::npos) << text;
    // Listing found nothing to mend.
    EXPECT_EQ(ReadAll(dir.path / "ours.d64"), image);
}

TEST(DiskImage, FilesThatDoNotFitAreRefusedWithNothingWritten) {
    struct Case {
        const char* name;
        std::vector<std::size_t> sizes;
    };
    const std::vector<Case> cases = {
        {"ten pictures need 710 blocks", Repeated(PictureProgramSize, 10)},
        {"one file of 665 blocks", {665 * 254}},
        {"145 files, one more than the directory holds", Repeated(10, 145)},
    };
    TempDir dir;
    const Bytes old(1000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSet set(c.sizes);
        EXPECT_FALSE(FitsOnDisk(set.files));
        EXPECT_THROW(BuildDiskImage(Label, set.files), std::length_error);
        WriteAll(dir.path / "old.d64", old);
        EXPECT_THROW(SaveDiskImage((dir.path / "old.d64").string(), Label, set.files), std::length_error);
        EXPECT_THROW(SaveDiskImage((dir.path / "new.d64").string(), Label, set.files), std::length_error);
        EXPECT_EQ(ReadAll(dir.path / "old.d64"), old);
        EXPECT_FALSE(fs::exists(dir.path / "new.d64"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

TEST(DiskImage, SavedThroughTheSafeReplace) {
    TempDir dir;
    const FileSet set({PictureProgramSize});
    const fs::path path = dir.path / "pictures.d64";
    WriteAll(path, Bytes(5, 'x'));
    SaveDiskImage(path.string(), Label, set.files);
    EXPECT_EQ(ReadAll(path), BuildDiskImage(Label, set.files));
    fs::create_directories(dir.path / "folder.d64");
    try {
        SaveDiskImage((dir.path / "folder.d64").string(), Label, set.files);
        ADD_FAILURE() << "a folder was written";
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot save \"" + (dir.path / "folder.d64").string() + "\": ", 0), 0U)
            << e.what();
    }
}

TEST(DiskNames, PetsciiNamesFromFileNames) {
    struct Case {
        const char* name;
        std::string stem;
        std::string petscii;
    };
    const std::vector<Case> cases = {
        {"letters upper-cased", "Chelsea", "CHELSEA"},
        {"digits, spaces and kept punctuation", "Cat (2) + dog!", "CAT (2) + DOG!"},
        {"longer than 16 characters is cut", "a very long holiday photo", "A VERY LONG HOLI"},
        {"a cut that ends in a space drops it", "sixteen letters x", "SIXTEEN LETTERS"},
        {"spaces at either end dropped", "   beach   ", "BEACH"},
        {"leading spaces do not cost characters", "       0123456789abcdefgh", "0123456789ABCDEF"},
        {"accents dropped", "Café Müller", "CAFE MULLER"},
        {"ligatures and sharp s spelled out", "Straße Æble œuvre", "STRASSE AEBLE OE"},
        {"Latin Extended-A", "Łódź Žižkov", "LODZ ZIZKOV"},
        {"characters PETSCII lacks", "a_b~c{d}e|f\\g`h", "A-B-C-D-E-F-G-H"},
        {"LOAD's wildcards and separators", "a*b?c,d:e=f\"g", "A-B-C-D-E-F-G"},
        {"what BASIC or the drive reads in a name", "$h#i@j", "-H-I-J"},
        {"a run of them is one dash", "x__~~**y", "X-Y"},
        {"other scripts and emoji", "写真 2024 🐱", "- 2024 -"},
        {"a byte that is no UTF-8", std::string("ab\xFF\xC3" "cd"), "AB-CD"},
        {"nothing to keep gives the fallback", "写真", "PICTURE"},
        {"only spaces give the fallback", "   ", "PICTURE"},
        {"empty gives the fallback", "", "PICTURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = PetsciiName(c.stem, "PICTURE");
        EXPECT_EQ(name, c.petscii);
        EXPECT_LE(name.size(), DiskNameLength);
    }
}

TEST(DiskNames, RepeatedNamesAreNumbered) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> unique;
    };
    const std::vector<Case> cases = {
        {"different names stay", {"A", "B", "C"}, {"A", "B", "C"}},
        {"repeats numbered in order", {"CAT", "DOG", "CAT", "CAT"}, {"CAT", "DOG", "CAT-2", "CAT-3"}},
        {"a number already taken is skipped", {"CAT", "CAT-2", "CAT"}, {"CAT", "CAT-2", "CAT-3"}},
        {"a full-length name is shortened for its number",
         {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
         {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN-2"}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        MakeNamesUnique(c.names);
        EXPECT_EQ(c.names, c.unique);
    }
    // A two-digit number shortens the name by one more.
    std::vector<std::string> eleven(11, "ABCDEFGHIJKLMNOP");
    MakeNamesUnique(eleven);
    EXPECT_EQ(eleven[8], "ABCDEFGHIJKLMN-9");
    EXPECT_EQ(eleven[9], "ABCDEFGHIJKLM-10");
    EXPECT_EQ(eleven[10], "ABCDEFGHIJKLM-11");
    EXPECT_EQ(std::set<std::string>(eleven.begin(), eleven.end()).size(), 11U);
}

TEST(DiskNames, DiskIdIsTwoLettersOrDigitsFromTheFiles) {
    const Bytes a = Pattern(1000, 1);
    const Bytes b = Pattern(1000, 2);
    const std::vector<DiskFile> one = {{"A", a}};
    const std::string id = DiskIdFor(one);
    ASSERT_EQ(id.size(), 2U);
    for (const char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << id;
    EXPECT_EQ(DiskIdFor(one), id) << "the same files give the same ID";
    // Of 20 different disks, nearly all differ in their ID (1,296 IDs).
    std::set<std::string> ids;
    std::vector<Bytes> contents;
    for (unsigned seed = 0; seed < 20; ++seed) contents.push_back(Pattern(500, seed));
    for (const Bytes& content : contents) ids.insert(DiskIdFor(std::vector<DiskFile>{{"A", content}}));
    EXPECT_GE(ids.size(), 18U);
    EXPECT_NE(DiskIdFor(std::vector<DiskFile>{{"A", b}}), DiskIdFor(std::vector<DiskFile>{{"B", b}}));
}

}  // namespace
}  // namespace morvalen
