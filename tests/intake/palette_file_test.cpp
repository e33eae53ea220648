#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/user_error.h"
#include "document/palette_choice.h"
#include "intake/palette_file.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

const fs::path PaletteFolder = fs::path(MORVALEN_TEST_DATA_DIR) / "palettes";

// The message a UserError carries, or "" when nothing was thrown.
template <typename Call>
std::string ErrorOf(Call call) {
    try {
        call();
    } catch (const UserError& e) {
        return e.what();
    }
    return "";
}

std::string SixteenLines() {
    std::string text;
    for (int i = 0; i < PaletteSize; ++i) text += "10 20 30\n";
    return text;
}

TEST(PaletteFile, ReadsEveryPaletteViceShips) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(PaletteFolder)) {
        if (entry.path().extension() != ".vpl") continue;
        ++files;
        const DisplayPalette palette = ReadPaletteFile(entry.path().string());
        EXPECT_EQ(palette.name, entry.path().string());
        // Black and white differ in every one of them, monochrome monitors included.
        EXPECT_NE(palette.colors[0], palette.colors[1]) << entry.path();
    }
    EXPECT_GE(files, 20);
}

// The built-ins are VICE's values: the files read back exactly (pepto-ntsc
// writes some values with one digit), and pepto-pal is the standard palette.
TEST(PaletteFile, ValuesOfKnownFilesMatchTheBuiltIns) {
    const struct {
        const char* file;
        std::string_view builtIn;
    } cases[] = {
        {"colodore.vpl", "colodore"},
        {"community-colors.vpl", "community-colors"},
        {"pepto-ntsc.vpl", "pepto-ntsc"},
        {"pepto-pal.vpl", StandardPaletteName},
    };
    for (const auto& c : cases) {
        const DisplayPalette read = ReadPaletteFile((PaletteFolder / c.file).string());
        EXPECT_EQ(read.colors, FindBuiltInPalette(c.builtIn)->colors) << c.file;
    }
    const PaletteColors colodore = ReadPaletteFile((PaletteFolder / "colodore.vpl").string()).colors;
    EXPECT_EQ(colodore[2], 0x96282Eu);   // red
    EXPECT_EQ(colodore[14], 0x6864FFu);  // light blue
    const PaletteColors ntsc = ReadPaletteFile((PaletteFolder / "pepto-ntsc.vpl").string()).colors;
    EXPECT_EQ(ntsc[9], 0x423800u);  // brown, its blue written "0"
}

TEST(PaletteFile, AcceptsTheFormsViceWrites) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", SixteenLines()},
        {"comments, blank lines and CRLF", "# VICE Palette file\r\n\r\n" + SixteenLines() + "# end\r\n"},
        {"a dither hint and a trailing comment", "10 20 30 f  # first\n" + SixteenLines().substr(9)},
        {"no line break at the end", SixteenLines().substr(0, SixteenLines().size() - 1)},
        {"one digit and lower case", "a 2 30\n" + SixteenLines().substr(9)},
        {"a UTF-8 byte-order mark before a comment", "\xEF\xBB\xBF# VICE Palette file\n" + SixteenLines()},
        {"a UTF-8 byte-order mark before the first colour", "\xEF\xBB\xBF" + SixteenLines()},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf([&] { ParsePaletteText(c.text, "p.vpl"); });
        EXPECT_EQ(error, "") << c.name;
    }
    const PaletteColors colors = ParsePaletteText("a 2 30\n" + SixteenLines().substr(9), "p.vpl");
    EXPECT_EQ(colors[0], 0x0A0230u);
    EXPECT_EQ(colors[15], 0x102030u);
}

TEST(PaletteFile, EachBadFormNamesTheFileAndTheLine) {
    const std::string sixteen = SixteenLines();
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty", "", "Palette file bad.vpl is empty"},
        {"fifteen colours", "# c\n" + sixteen.substr(9),
         "Palette file bad.vpl, line 16: the file ends after 15 of 16 colours"},
        {"seventeen colours", sixteen + "\n40 50 60\n", "Palette file bad.vpl, line 18: more than 16 colours"},
        {"not hex", "10 GG 30\n" + sixteen, "Palette file bad.vpl, line 1: \"GG\" is not a value of one or two hex digits (00 to FF)"},
        {"three digits", sixteen.substr(0, 18) + "100 20 30\n",
         "Palette file bad.vpl, line 3: \"100\" is not a value of one or two hex digits (00 to FF)"},
        {"a sign", "-1 20 30\n", "Palette file bad.vpl, line 1: \"-1\" is not a value"},
        {"two values", "10 20\n", "Palette file bad.vpl, line 1: 2 values where a colour line holds red, green and blue"},
        {"five values", "10 20 30 0 0\n", "Palette file bad.vpl, line 1: 5 values"},
        {"binary", std::string("10 20 30\n\x01\x02\x00\xFF", 13), "Palette file bad.vpl, line 2: not a text file"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf([&] { ParsePaletteText(c.text, "bad.vpl"); });
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
    }
}

TEST(PaletteFile, RefusesWhatIsNoPaletteFileWithoutReadingItAll) {
    const fs::path folder = fs::temp_directory_path() / ("morvalen-palette-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string huge = (folder / "huge.vpl").string();
    {
        // Valid text from start to end, only too long: a comment of 100 KB.
        std::ofstream out(huge);
        out << SixteenLines() << '#' << std::string(100 * 1024, 'x') << '\n';
    }
    ASSERT_EQ(::mkfifo((folder / "fifo.vpl").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"missing", (folder / "missing.vpl").string(),
         "Cannot open palette file " + (folder / "missing.vpl").string() + ": No such file or directory"},
        {"folder", folder.string(), "Cannot open palette file " + folder.string() + ": is a folder"},
        {"FIFO", (folder / "fifo.vpl").string(),
         "Cannot open palette file " + (folder / "fifo.vpl").string() + ": not a regular file"},
        {"device", "/dev/zero", "Cannot open palette file /dev/zero: not a regular file"},
        {"huge", huge, "Palette file " + huge + " is larger than 64 KB: no palette file is that long"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { ReadPaletteFile(c.path); }), c.message) << c.name;
    fs::remove_all(folder);
}

TEST(PaletteFile, WrittenTextReadsBackToTheSameColours) {
    for (const BuiltInPalette& builtIn : BuiltInPalettes) {
        const DisplayPalette palette{"line one\nFF FF FF", builtIn.colors};
        EXPECT_EQ(ParsePaletteText(PaletteFileText(palette), "written.vpl"), builtIn.colors) << builtIn.name;
    }
}

TEST(PaletteChoice, ByNameOrByPath) {
    EXPECT_EQ(ChoosePalette("standard"), StandardPalette());
    EXPECT_EQ(ChoosePalette("standard").colors, PaletteRGB);
    EXPECT_EQ(ChoosePalette("colodore").colors, FindBuiltInPalette("colodore")->colors);
    const std::string file = (PaletteFolder / "pepto-ntsc.vpl").string();
    EXPECT_EQ(ChoosePalette(file).name, file);
    EXPECT_EQ(ChoosePalette(file).colors, FindBuiltInPalette("pepto-ntsc")->colors);
    // A name with ".vpl" is a file, looked for as such, never a built-in.
    EXPECT_EQ(ErrorOf([] { ChoosePalette("colodore.vpl"); }),
              "Cannot open palette file colodore.vpl: No such file or directory");
    EXPECT_EQ(ErrorOf([] { ChoosePalette("Colodore"); }),
              "No palette is called \"Colodore\": name standard, colodore, community-colors or pepto-ntsc, or a "
              "palette file (.vpl)");
}

}  // namespace
}  // namespace morvalen
