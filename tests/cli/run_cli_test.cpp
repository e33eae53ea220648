// Runs the built morvalen-convert and checks its files against the core driven
// the way the desktop program drives it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "support/bmp_file.h"
#include "support/png_image.h"
#include "document/convert_sequence.h"
#include "core/display_palette.h"
#include "core/palette.h"
#include "document/picture_document.h"
#include "intake/open_image.h"
#include "output/save_files.h"
#include "support/disk_reader.h"
#include "support/jpeg_fixtures.h"
#include "support/recording_observer.h"
#include "support/terminal_screen.h"

namespace morvalen {
namespace {

namespace fs = std::filesystem;

const fs::path Samples = MORVALEN_SAMPLES_DIR;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A 24-bit uncompressed BMP with a colour ramp in every channel.
std::string GradientBmp(int width, int height) {
    return testing::Bmp24(width, height, [&](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                                           static_cast<std::uint8_t>((x + y) * 255 / (width + height))};
    });
}

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVALEN_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVALEN_TEST_SANITIZED 1
#endif

// A run that has not ended by then counts as hung (exit code 124). Under the
// sanitizers a conversion takes many times as long, per cell most of all.
#if defined(MORVALEN_TEST_SANITIZED)
constexpr int HangSeconds = 600;
#else
constexpr int HangSeconds = 60;
#endif

// How a run is set up besides its arguments, as shell commands.
struct RunSetup {
    std::string limits = "true";  // run before, such as "ulimit -f 8"
    std::string feed;             // piped into standard input; empty: /dev/null
    std::string prefix;           // runs the converter, such as "setpriv ..."
    std::string program = MORVALEN_CONVERT;
};

// Runs the converter in folder with stdout and stderr captured (so not a
// terminal).
CliRun RunCliWith(const fs::path& folder, const std::vector<std::string>& args, const RunSetup& setup) {
    std::string command = "cd " + ShellQuoted(folder.string()) + " && " + setup.limits + " && " +
                          (setup.feed.empty() ? "" : "(" + setup.feed + ") | ") + setup.prefix + " timeout " +
                          std::to_string(HangSeconds) + " " + ShellQuoted(setup.program);
    for (const auto& arg : args) command += " " + ShellQuoted(arg);
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string()) + (setup.feed.empty() ? " </dev/null" : "");
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto outBytes = ReadBytes(out);
    const auto errBytes = ReadBytes(err);
    run.out.assign(outBytes.begin(), outBytes.end());
    run.err.assign(errBytes.begin(), errBytes.end());
    fs::remove(out);
    fs::remove(err);
    return run;
}

CliRun RunCli(const fs::path& folder, const std::vector<std::string>& args, const std::string& limits = "true") {
    return RunCliWith(folder, args, {limits, {}, {}});
}

// A run with feed piped into its standard input.
RunSetup Fed(std::string feed) { return {"true", std::move(feed), {}}; }

struct TempFolder {
    fs::path path;
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("morvalen-cli-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// What the desktop program leaves after start-up, Open Image, moving the
// scroll bars to (panX, panY), Convert, Save Raw and Save C64 Prg.
struct DesktopResult {
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> prg;
    std::unique_ptr<PreviewSurface> preview = std::make_unique<PreviewSurface>();
};

DesktopResult ConvertLikeTheDesktop(const fs::path& picturePath, int panX, int panY,
                                    const std::array<std::int32_t, 3>& colors, const ConversionSettings& settings,
                                    const fs::path& folder) {
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    DesktopResult desktop;
    Picture picture;
    testing::NullObserver observer;
    ConversionSettings withColors = settings;
    withColors.colors = colors;
    const auto range = OpenImage(picturePath.string(), picture, *source, *ws, observer);
    EXPECT_TRUE(range.has_value());
    if (panX != 0 || panY != 0) DrawPicture(picture, *source, panX, panY);
    Convert(*ws, *source, *desktop.preview, withColors, observer);
    SaveRaw(*ws, (folder / "desktop.raw").string());
    SaveProgram(*ws, (folder / "desktop.prg").string());
    desktop.raw = ReadBytes(folder / "desktop.raw");
    desktop.prg = ReadBytes(folder / "desktop.prg");
    return desktop;
}

struct SameResultCase {
    const char* name;
    std::string picture;  // in the samples folder, or "generated.bmp"
    std::vector<std::string> options;
    int panX;  // scroll-bar positions the desktop user would set
    int panY;
    std::array<std::int32_t, 3> colors;
    ConversionSettings settings;
};

ConversionSettings Settings(int red, int green, int blue, int brightness, int contrast, DitherMode dither, bool swap) {
    return {red, green, blue, brightness, contrast, dither, swap};
}

TEST(RunCli, WritesTheSameFilesAsTheDesktopProgram) {
    TempFolder folder;
    // 250 x 150: smaller than the preview, so the black around it is converted too.
    WriteBytes(folder.path / "generated.bmp", GradientBmp(250, 150));
    const std::vector<SameResultCase> cases = {
        {"the desktop program's defaults", "coffee.jpg", {}, 0, 0, {6, 14, 3}, ConversionSettings{}},
        {"offset past the right edge is clamped like the scroll bar; named colours; ordered 4x4; swap",
         "chelsea.jpg",
         {"--offset", "1000,40", "--colors", "pink,l-green,0", "--dither", "ordered4x4", "--red", "-30", "--contrast",
          "25", "--swap"},
         -131, -40, {10, 13, 0}, Settings(-30, 0, 0, 0, 25, DitherMode::Ordered4x4, true)},
        {"offset inside the picture; ordered 8x8; every slider",
         "astronaut.jpg",
         {"--offset", "100,300", "--colors", "1,2,3", "--dither", "ordered8x8", "--green", "100", "--blue", "-100",
          "--brightness", "-20", "--contrast", "-40"},
         -100, -300, {1, 2, 3}, Settings(0, 100, -100, -20, -40, DitherMode::Ordered8x8, false)},
        {"negative offset stays at the top-left; no dither", "coffee.jpg",
         {"--offset", "-50,-50", "--dither", "none", "--colors", "Black,White,Red"}, 0, 0, {0, 1, 2},
         Settings(0, 0, 0, 0, 0, DitherMode::None, false)},
        {"BMP smaller than the preview cannot pan", "generated.bmp",
         {"--offset", "30,30", "--brightness", "40", "--colors", "9,7,12"}, 0, 0, {9, 7, 12},
         Settings(0, 0, 0, 40, 0, DitherMode::Custom, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path picture = c.picture == "generated.bmp" ? folder.path / c.picture : Samples / c.picture;
        const auto desktop = ConvertLikeTheDesktop(picture, c.panX, c.panY, c.colors, c.settings, folder.path);

        // The desktop program's defaults, which each case's options change.
        std::vector<std::string> args = {"--colors", "6,14,3", "--scale", "100"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        for (const std::string arg : {"-o", "cli.prg", "--raw", "cli.raw", "--preview", "cli.png"}) args.push_back(arg);
        args.push_back(picture.string());
        const auto run = RunCli(folder.path, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        EXPECT_EQ(ReadBytes(folder.path / "cli.raw"), desktop.raw);
        EXPECT_EQ(ReadBytes(folder.path / "cli.prg"), desktop.prg);
        const auto png = testing::ReadPng((folder.path / "cli.png").string());
        ASSERT_EQ(png.rgb.size(), static_cast<std::size_t>(PixelCount) * 3);
        for (int i = 0; i < PixelCount; ++i) {
            const std::uint8_t* p = &png.rgb[static_cast<std::size_t>(i) * 3];
            const std::uint32_t display = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
            ASSERT_EQ(display, desktop.preview->pixels[i]) << "pixel " << i;
        }
    }
}

TEST(RunCli, MachineAnyWritesTheViewerForAnyC64BeforeTheSameImage) {
    TempFolder folder;
    const std::string picture = (Samples / "coffee.jpg").string();
    ASSERT_EQ(RunCli(folder.path, {"-o", "pal.prg", picture}).exitCode, 0);
    const auto run = RunCli(folder.path, {"--machine", "any", "-o", "any.prg", "--raw", "any.raw", picture});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto pal = ReadBytes(folder.path / "pal.prg");
    const auto raw = ReadBytes(folder.path / "any.raw");
    ASSERT_EQ(pal.size(), 17922u);
    EXPECT_EQ(std::vector<std::uint8_t>(pal.begin() + 1538, pal.end()), raw);
    const auto viewer = AnyViewerProgram(pal[530]);
    std::vector<std::uint8_t> expected(viewer.begin(), viewer.end());
    expected.insert(expected.end(), raw.begin(), raw.end());
    EXPECT_EQ(ReadBytes(folder.path / "any.prg"), expected);
}

// Framing on the command line gives what a document framed the same way gives,
// and the same pixels as PNG or BMP give the same files.
TEST(RunCli, FramingAndPictureFormatsMatchTheDocument) {
    TempFolder folder;
    const std::string bmp = GradientBmp(900, 420);
    WriteBytes(folder.path / "wide.bmp", bmp);
    const auto decoded = [&] {
        auto document = std::make_unique<PictureDocument>();
        testing::NullObserver observer;
        document->Open((folder.path / "wide.bmp").string(), observer);
        return document->LoadedPicture();
    }();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(decoded.width);
    image.height = static_cast<png_uint_32>(decoded.height);
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, (folder.path / "wide.png").c_str(), 0, decoded.rgb.data(), 0, nullptr));

    struct Case {
        const char* name;
        std::vector<std::string> options;
        Framing framing;
        std::optional<PictureOffset> offset;
    };
    const std::vector<Case> cases = {
        {"fit, centred", {"--scale", "fit"}, {ScalePreset::Fit}, std::nullopt},
        {"fill with PAL aspect, centred", {"--scale", "fill", "--pal-aspect"}, {ScalePreset::Fill, 100.0, true}, std::nullopt},
        {"fill at an offset", {"--scale", "fill", "--offset", "10,0"}, {ScalePreset::Fill}, PictureOffset{10, 0}},
        {"a percentage from the top-left", {"--scale", "55.5"}, {ScalePreset::Percent, 55.5}, PictureOffset{0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureDocument document;
        testing::NullObserver observer;
        document.Open((folder.path / "wide.bmp").string(), observer);
        document.SetFraming(c.framing);
        if (c.offset) document.SetOffset(*c.offset);
        document.Convert(observer);
        document.SaveProgram((folder.path / "document.prg").string());

        for (const char* input : {"wide.bmp", "wide.png"}) {
            auto args = c.options;
            args.insert(args.end(), {"--colors", "6,14,3", "-o", "cli.prg", (folder.path / input).string()});
            const auto run = RunCli(folder.path, args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(ReadBytes(folder.path / "cli.prg"), ReadBytes(folder.path / "document.prg")) << input;
        }
    }
}

// A WebP, a HEIC and an AVIF convert exactly as their pixels given as a PNG,
// in the command line's framing and at actual size, from a file and from a pipe.
TEST(RunCli, PhoneAndWebPhotosConvertAsTheirPixelsInAPng) {
    TempFolder folder;
    const fs::path data = MORVALEN_TEST_DATA_DIR;
    struct Case {
        const char* picture;
        const char* png;
    };
    const std::vector<std::vector<std::string>> optionSets = {{}, {"--colors", "6,14,3", "--scale", "100"}};
    for (const Case& c : {Case{"webp/chelsea_lossless.webp", "webp/chelsea.png"},
                          Case{"heif/chelsea.heic", "heif/chelsea_heic_decoded.png"},
                          Case{"heif/chelsea.avif", "heif/chelsea_avif_decoded.png"}}) {
        for (const auto& options : optionSets) {
            SCOPED_TRACE(std::string(c.picture) + (options.empty() ? " defaults" : " at actual size"));
            const auto convert = [&](const std::string& input, const char* output, const std::string& feed = {}) {
                auto args = options;
                args.insert(args.end(), {"-o", output, input});
                const auto run = feed.empty() ? RunCli(folder.path, args) : RunCliWith(folder.path, args, Fed(feed));
                EXPECT_EQ(run.exitCode, 0) << run.err;
                return ReadBytes(folder.path / output);
            };
            const auto expected = convert((data / c.png).string(), "png.prg");
            EXPECT_EQ(convert((data / c.picture).string(), "photo.prg"), expected);
            EXPECT_EQ(convert("-", "pipe.prg", "cat " + ShellQuoted((data / c.picture).string())), expected);
        }
    }
}

// Damaged phone and web photos each get their sentence, and the batch goes on.
TEST(RunCli, DamagedPhoneAndWebPhotosAreNamedWithTheirSentence) {
    TempFolder folder;
    const fs::path data = MORVALEN_TEST_DATA_DIR;
    const auto cutCopy = [&](const char* from, const char* to, std::size_t keep) {
        auto bytes = ReadBytes(data / from);
        bytes.resize(keep);
        WriteBytes(folder.path / to, std::string(bytes.begin(), bytes.end()));
        return (folder.path / to).string();
    };
    const std::string webp = cutCopy("webp/chelsea_lossless.webp", "cut.webp", 4000);
    const std::string heic = cutCopy("heif/chelsea.heic", "cut_heic.heic", 2000);
    const auto run = RunCli(folder.path, {"-d", folder.path.string(), webp, heic, (data / "heif/chelsea.avif").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "morvalen-convert: " + webp + ": WebP error: the file ends early\n" + "morvalen-convert: " + heic +
                           ": HEIF error: the file ends early\n");
    EXPECT_TRUE(fs::exists(folder.path / "chelsea.prg"));
}

// --colors auto converts with the document's suggestion; --score appends the
// document's score with two decimals.
TEST(RunCli, SuggestedColoursAndScoreMatchTheDocument) {
    TempFolder folder;
    const fs::path picture = Samples / "coffee.jpg";
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(picture.string(), observer);
    ConversionSettings settings;
    settings.dither = DitherMode::Atkinson;
    document.SetSettings(settings);
    document.SuggestColors();
    document.Convert(observer);
    document.SaveProgram((folder.path / "document.prg").string());
    char score[32];
    std::snprintf(score, sizeof score, "%.2f", document.Score());

    const auto run = RunCli(folder.path, {"--colors", "auto", "--scale", "100", "--dither", "atkinson", "--score", "-o",
                                          "cli.prg", picture.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder.path / "cli.prg"), ReadBytes(folder.path / "document.prg"));
    EXPECT_TRUE(run.out.ends_with(", score " + std::string(score) + "\n")) << run.out;
    EXPECT_NE(document.Settings().colors, DefaultSelectedColors);
}

// The program file of a document that fills the window, centred, per cell:
// what the command line converts without options.
std::vector<std::uint8_t> FilledPerCell(const fs::path& picture, const fs::path& folder) {
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(picture.string(), observer);
    document.SetFraming({ScalePreset::Fill});
    ConversionSettings settings;
    settings.colorMode = ColorMode::PerCell;
    document.SetSettings(settings);
    document.Convert(observer);
    document.SaveProgram((folder / "document.prg").string());
    return ReadBytes(folder / "document.prg");
}

TEST(RunCli, WithoutOptionsFillsTheWindowPerCellIntoStemDotPrgInTheCurrentFolder) {
    TempFolder folder;
    fs::create_directories(folder.path / "in" / "pictures");
    fs::create_directories(folder.path / "work");
    const fs::path bmp = folder.path / "in" / "pictures" / "ramp.bmp";
    WriteBytes(bmp, GradientBmp(400, 240));

    const auto run = RunCli(folder.path / "work", {(Samples / "coffee.jpg").string(), bmp.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder.path / "work" / "coffee.prg"), FilledPerCell(Samples / "coffee.jpg", folder.path));
    EXPECT_EQ(ReadBytes(folder.path / "work" / "ramp.prg"), FilledPerCell(bmp, folder.path));
    EXPECT_FALSE(fs::exists(folder.path / "in" / "pictures" / "ramp.prg"));
}

TEST(RunCli, PrintsTheRolesOfEachPicture) {
    TempFolder folder;
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    auto result = std::make_unique<PreviewSurface>();
    Picture picture;
    testing::RecordingObserver observer;
    OpenImage((Samples / "chelsea.jpg").string(), picture, *source, *ws, observer);
    Convert(*ws, *source, *result, {}, observer);

    const auto run = RunCli(folder.path, {"--colors", "6,14,3", "--scale", "100", (Samples / "chelsea.jpg").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (Samples / "chelsea.jpg").string() + ": sprite " + std::string(ColorNames[ws->SpriteColor.index]) +
                           ", ink " + std::string(ColorNames[ws->InkColor.index]) + ", paper " +
                           std::string(ColorNames[ws->PaperColor.index]) + "\n");
    EXPECT_EQ(run.err, "");  // no progress line when stderr is no terminal
}

struct ExitCase {
    const char* name;
    std::vector<std::string> args;  // "{files}/name" stands for the fixture file of that name
    int exitCode;
    std::vector<std::string> errLines;  // how each stderr line starts, "{files}/name" likewise
    std::vector<std::string> written;
    std::vector<std::string> notWritten;
};

TEST(RunCli, ExitCodesAndMessagesForMixedInputs) {
    TempFolder folder;
    const fs::path files = folder.path / "files";
    fs::create_directories(files);
    fs::copy_file(Samples / "coffee.jpg", files / "good.jpg");
    fs::copy_file(Samples / "chelsea.jpg", files / "fine.jpg");
    WriteBytes(files / "notes.txt", "just some text, no picture\n");
    // 'J' at byte 6 makes it a JPEG, but the stream ends inside the header.
    WriteBytes(files / "broken.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10" "JFIF", 10));
    // 'B' first but no bitmap header.
    WriteBytes(files / "damaged.bmp", "BX not a bitmap");
    fs::create_directories(files / "folder.jpg");
    ASSERT_EQ(::mkfifo((files / "fifo.jpg").c_str(), 0644), 0);  // no writer: opening it for reading would wait
    const auto photo = ReadBytes(Samples / "coffee.jpg");
    WriteBytes(files / "cut.jpg", std::string(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 2)));

    const auto at = [&](std::string s) {
        const std::string placeholder = "{files}";
        if (const auto i = s.find(placeholder); i != std::string::npos) s.replace(i, placeholder.size(), files.string());
        return s;
    };
    const std::string prefix = "morvalen-convert: ";
    const std::vector<ExitCase> cases = {
        {"all good", {"{files}/good.jpg", "{files}/fine.jpg"}, 0, {}, {"good.prg", "fine.prg"}, {}},
        {"bad inputs between good ones",
         {"{files}/good.jpg", "{files}/missing.jpg", "{files}/notes.txt", "{files}/broken.jpg", "{files}/damaged.bmp", "{files}/folder.jpg", "{files}/fine.jpg"},
         1,
         {prefix + "{files}/missing.jpg: cannot open: No such file or directory",
          prefix + "{files}/notes.txt: not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture", prefix + "{files}/broken.jpg: JPEG error #",
          prefix + "{files}/damaged.bmp: Bitmap image is not valid", prefix + "{files}/folder.jpg: is a folder, not a picture"},
         {"good.prg", "fine.prg"},
         {"missing.prg", "notes.prg", "broken.prg"}},
        {"files that are not regular files are refused without waiting",
         {"{files}/fifo.jpg", "/dev/null", "{files}/good.jpg"},
         1,
         {prefix + "{files}/fifo.jpg: not a regular file", prefix + "/dev/null: not a regular file"},
         {"good.prg"},
         {"fifo.prg", "null.prg"}},
        {"a photo cut short converts, with a warning", {"{files}/cut.jpg"}, 0,
         {prefix + "{files}/cut.jpg: the picture data ends early; the rest is grey"}, {"cut.prg"}, {}},
        {"an output that cannot be written", {"-o", "no/such/folder/x.prg", "{files}/good.jpg"}, 1,
         {prefix + "{files}/good.jpg: Cannot save \"no/such/folder/x.prg\""}, {}, {"good.prg"}},
        {"usage error converts nothing", {"{files}/good.jpg", "--contrast", "-101"}, 2,
         {prefix + "--contrast: '-101' is out of range -100..100", "Try 'morvalen-convert --help'"}, {}, {"good.prg"}},
        {"-o with two inputs converts nothing", {"-o", "x.prg", "{files}/good.jpg", "{files}/fine.jpg"}, 2,
         {prefix + "-o, --raw and --preview name the file of one picture", "Try 'morvalen-convert --help'"}, {}, {"x.prg", "good.prg", "fine.prg"}},
        {"help", {"--help"}, 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = folder.path / "work";
        fs::remove_all(work);
        fs::create_directories(work);
        std::vector<std::string> args;
        for (const auto& arg : c.args) args.push_back(at(arg));
        const auto run = RunCli(work, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;

        std::vector<std::string> errLines;
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);) errLines.push_back(line);
        ASSERT_EQ(errLines.size(), c.errLines.size()) << run.err;
        for (std::size_t i = 0; i < errLines.size(); ++i)
            EXPECT_TRUE(errLines[i].starts_with(at(c.errLines[i]))) << errLines[i] << "\nwanted: " << at(c.errLines[i]);
        for (const auto& name : c.written) EXPECT_EQ(fs::file_size(work / name), 17922u) << name;
        for (const auto& name : c.notWritten) EXPECT_FALSE(fs::exists(work / name)) << name;
    }
}

struct ConflictCase {
    const char* name;
    std::vector<std::string> args;  // run in the folder that holds pic.bmp and pic.prg
    std::string error;              // the whole stderr line after "morvalen-convert: "
};

// An output that is an input picture, or two outputs that are one file, would
// destroy a picture or one of the results: the picture is refused, whatever
// names lead to the files.
TEST(RunCli, OutputsThatAreAnInputOrEachOtherAreRefused) {
    TempFolder folder;
    const std::string bmp = GradientBmp(64, 40);
    const std::vector<ConflictCase> cases = {
        {"the output is the input", {"pic.bmp", "-o", "pic.bmp"}, "pic.bmp: Cannot save \"pic.bmp\": it is an input picture"},
        {"the output reaches the input by another name", {"pic.bmp", "--raw", "./sub/../pic.bmp"},
         "pic.bmp: Cannot save \"./sub/../pic.bmp\": it is an input picture"},
        {"the output is a link to the input", {"pic.bmp", "--preview", "link.png"},
         "pic.bmp: Cannot save \"link.png\": it is an input picture"},
        {"the default program file is the input", {"pic.prg"}, "pic.prg: Cannot save \"pic.prg\": it is an input picture"},
        {"two outputs name one new file", {"pic.bmp", "-o", "x.prg", "--raw", "./x.prg"},
         "pic.bmp: Cannot save \"./x.prg\": another output is the same file"},
        {"an output is a link to another", {"pic.bmp", "-o", "x.prg", "--raw", "to-x.raw"},
         "pic.bmp: Cannot save \"to-x.raw\": another output is the same file"},
        {"the disk image is the input, refused before converting", {"pic.bmp", "--d64", "./pic.bmp"},
         "Cannot save \"./pic.bmp\": it is an input picture"},
        {"a picture's file is the disk image", {"pic.bmp", "--d64", "x.prg", "-o", "x.prg"},
         "pic.bmp: Cannot save \"x.prg\": another output is the same file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = folder.path / "work";
        fs::remove_all(work);
        fs::create_directories(work / "sub");
        WriteBytes(work / "pic.bmp", bmp);
        WriteBytes(work / "pic.prg", bmp);  // a bitmap under a program file's name
        fs::create_symlink("pic.bmp", work / "link.png");
        fs::create_symlink("x.prg", work / "to-x.raw");
        const auto run = RunCli(work, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "morvalen-convert: " + c.error + "\n");
        const auto unchanged = ReadBytes(work / "pic.bmp");
        EXPECT_EQ(std::string(unchanged.begin(), unchanged.end()), bmp);
        const auto alsoUnchanged = ReadBytes(work / "pic.prg");
        EXPECT_EQ(std::string(alsoUnchanged.begin(), alsoUnchanged.end()), bmp);
        EXPECT_FALSE(fs::exists(work / "x.prg"));
    }
}

// Every picture of a batch on one disk image: each file holds the bytes its
// own .prg would, named after its input; nothing else is written.
TEST(RunCli, DiskImageHoldsEveryPictureAsItsProgramFile) {
    TempFolder folder;
    const fs::path in = folder.path / "in";
    fs::create_directories(in / "other");
    WriteBytes(in / "ramp.bmp", GradientBmp(400, 240));
    WriteBytes(in / "other" / "ramp.bmp", GradientBmp(320, 200));
    WriteBytes(in / "A holiday photo_from_2024.bmp", GradientBmp(330, 210));
    WriteBytes(in / "broken.jpg", "not a picture at all");
    const std::vector<std::string> inputs = {(Samples / "chelsea.jpg").string(), (in / "ramp.bmp").string(),
                                             (in / "broken.jpg").string(), (in / "other" / "ramp.bmp").string(),
                                             (in / "A holiday photo_from_2024.bmp").string()};
    const std::vector<std::string> options = {"--colors", "brown,orange,l-grey", "--dither", "ordered8x8"};

    // The program file of each picture alone, as -o writes it.
    std::vector<std::vector<std::uint8_t>> programs;
    for (const std::string& input : inputs) {
        if (input.ends_with("broken.jpg")) continue;
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-o", "alone.prg", input});
        ASSERT_EQ(RunCli(folder.path, args).exitCode, 0);
        programs.push_back(ReadBytes(folder.path / "alone.prg"));
        fs::remove(folder.path / "alone.prg");
    }

    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        const fs::path work = folder.path / "work";
        fs::remove_all(work);
        fs::create_directories(work);
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-j", jobs, "--d64", "My Pictures.d64"});
        args.insert(args.end(), inputs.begin(), inputs.end());
        const auto run = RunCli(work, args);
        EXPECT_EQ(run.exitCode, 1) << "one input is no picture";
        EXPECT_EQ(run.err, "morvalen-convert: " + inputs[2] + ": not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1) << "the disk and nothing else";

        const auto disk = testing::ReadDisk(ReadBytes(work / "My Pictures.d64"));
        EXPECT_EQ(disk.name, "MY PICTURES");
        const std::vector<std::string> names = {"CHELSEA", "RAMP", "RAMP-2", "A HOLIDAY PHOTO-"};
        ASSERT_EQ(disk.files.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(disk.files[i].name, names[i]);
            EXPECT_EQ(disk.files[i].bytes, programs[i]) << names[i];
            EXPECT_EQ(disk.files[i].blocks, 71);
        }
        EXPECT_EQ(disk.freeBlocks, 664 - 4 * 71);
    }
}

// The disk's room is counted before anything is converted or written.
TEST(RunCli, PicturesThatDoNotFitOnTheDiskAreRefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    // Three colours convert fastest, which the nine pictures below need under sanitizers.
    std::vector<std::string> args = {"--colors", "6,14,3", "--d64", "DISK.d64"};
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "pic" + std::to_string(i) + ".bmp";
        WriteBytes(folder.path / name, GradientBmp(320, 200));
        args.push_back(name);
    }
    const auto run = RunCli(folder.path, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "morvalen-convert: DISK.d64: 12 pictures need 852 blocks; a disk holds 664\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 12) << "only the inputs";

    // Nine fit.
    args.resize(4 + 9);
    const auto nine = RunCli(folder.path, args);
    EXPECT_EQ(nine.exitCode, 0) << nine.err;
    EXPECT_EQ(testing::ReadDisk(ReadBytes(folder.path / "DISK.d64")).freeBlocks, 664 - 9 * 71);
}

// A run under strace, which holds every call of one system call for a
// second, with signals sent meanwhile: each (delay, signal) pair waits that
// long after the previous one and sends the signal to the converter.
struct InterruptedRun {
    int exitCode = -1;
    std::string err;
};

bool StraceCanRun() { return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0; }

InterruptedRun RunInterrupted(const fs::path& folder, const std::vector<std::string>& args, const std::string& heldCall,
                              const std::vector<std::pair<double, int>>& signals) {
    std::string convert = ShellQuoted(MORVALEN_CONVERT);
    for (const auto& arg : args) convert += " " + ShellQuoted(arg);
    // LeakSanitizer cannot run under ptrace; a sanitizer build's leaks show in every other run.
    std::string script = "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; cd " +
                         ShellQuoted(folder.string()) + " || exit; (strace -f -o /dev/null -e inject=" + heldCall +
                         ":delay_enter=1000000 sh -c 'echo $$ >pid && exec \"$0\" \"$@\"' " + convert +
                         " >/dev/null 2>err.txt </dev/null; echo $? >rc) & until [ -s pid ]; do sleep 0.05; done";
    for (const auto& [delay, signal] : signals)
        script += "; sleep " + std::to_string(delay) + "; kill -" + std::to_string(signal) + " $(cat pid)";
    script += "; wait";
    EXPECT_EQ(std::system(("bash -c " + ShellQuoted(script)).c_str()), 0);
    InterruptedRun run;
    const auto rc = ReadBytes(folder / "rc");
    run.exitCode = std::stoi(std::string(rc.begin(), rc.end()));
    const auto err = ReadBytes(folder / "err.txt");
    run.err.assign(err.begin(), err.end());
    for (const char* scratch : {"pid", "rc", "err.txt"}) fs::remove(folder / scratch);
    return run;
}

std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".morvalen-")) names.push_back(entry.path().filename().string());
    return names;
}

// SIGINT, SIGTERM and SIGHUP while a save replaces a file: the first lets the
// save finish and ends the batch before its next picture; a second ends it at
// once, removing the temporary file and leaving the old file as it was.
// strace holds one system call of the save for a second meanwhile.
TEST(RunCli, InterruptedSavesLeaveNoTemporaryFileAndNoHalfFile) {
    if (!StraceCanRun()) GTEST_SKIP() << "strace cannot trace here";
    constexpr int ProgramBytes = 17922;
    const std::string old = "old";
    struct Case {
        const char* name;
        std::string heldCall;
        std::vector<std::pair<double, int>> signals;
        std::set<int> exitCodes;
        bool replaced;  // the first picture's file is new; otherwise it is still the old one
    } cases[] = {
        {"SIGTERM while the new content is flushed", "fsync", {{0.5, SIGTERM}}, {143}, true},
        {"SIGINT while it is flushed", "fsync", {{0.5, SIGINT}}, {130}, true},
        {"SIGHUP while it is renamed", "rename", {{0.5, SIGHUP}}, {129}, true},
        // Two signals reach the program together once the held call returns
        // (two of one kind are one), in either order.
        {"SIGTERM and SIGINT while the content is written", "write", {{0.3, SIGTERM}, {0.2, SIGINT}}, {143, 130}, false},
        {"SIGHUP and SIGTERM while it is written", "write", {{0.3, SIGHUP}, {0.2, SIGTERM}}, {129, 143}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const char* stem : {"a", "b"}) {
            fs::copy_file(Samples / "chelsea.jpg", folder.path / (std::string(stem) + ".jpg"));
            WriteBytes(folder.path / (std::string(stem) + ".prg"), old);
        }
        const auto run = RunInterrupted(folder.path, {"--colors", "6,14,3", "--scale", "100", "-j1", "a.jpg", "b.jpg"},
                                        c.heldCall, c.signals);
        EXPECT_TRUE(c.exitCodes.contains(run.exitCode)) << run.exitCode;
        EXPECT_EQ(TemporaryFilesIn(folder.path), std::vector<std::string>{});
        EXPECT_EQ(fs::file_size(folder.path / "a.prg"), c.replaced ? ProgramBytes : old.size());
        EXPECT_EQ(fs::file_size(folder.path / "b.prg"), old.size()) << "the next picture is not started";
        if (c.replaced) {
            EXPECT_EQ(run.err, "morvalen-convert: interrupted: 1 of 2 pictures done\n");
        }
    }
}

// A report into a pipe whose reader has gone (SIGPIPE) ends the batch as
// SIGTERM does: the saves under way finish, no temporary file stays, and every
// file is either its old or its new self. strace holds every fsync for half
// a second, and the first picture takes longest to decode, so that the next
// picture's save is under way when the first line is printed.
TEST(RunCli, AReportIntoAClosedPipeEndsTheBatchCleanly) {
    if (!StraceCanRun()) GTEST_SKIP() << "strace cannot trace here";
    constexpr std::uintmax_t ProgramBytes = 17922;
    const std::string old = "old";
    TempFolder folder;
    std::string inputs;
    const std::vector<std::string> stems = {"a", "b", "c", "d", "e", "f"};
    for (const std::string& stem : stems) {
        if (stem == "a")
            WriteBytes(folder.path / "a.jpg", AsText(testing::EncodeJpeg({.width = 4000, .height = 3000})));
        else
            fs::copy_file(Samples / "chelsea.jpg", folder.path / (stem + ".jpg"));
        WriteBytes(folder.path / (stem + ".prg"), old);
        inputs += " " + stem + ".jpg";
    }
    const std::string script = "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; cd " +
                               ShellQuoted(folder.path.string()) +
                               " || exit; strace -f -o /dev/null -e inject=fsync:delay_enter=500000 " +
                               ShellQuoted(MORVALEN_CONVERT) + " --colors 6,14,3 --scale 100 -j 2" + inputs +
                               " 2>err.txt </dev/null | true; echo ${PIPESTATUS[0]} >rc";
    ASSERT_EQ(std::system(("bash -c " + ShellQuoted(script)).c_str()), 0);
    const auto rc = ReadBytes(folder.path / "rc");
    EXPECT_EQ(std::stoi(std::string(rc.begin(), rc.end())), 141);
    const auto err = ReadBytes(folder.path / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("morvalen-convert: interrupted: "), std::string::npos);
    EXPECT_EQ(TemporaryFilesIn(folder.path), std::vector<std::string>{});
    for (const std::string& stem : stems) {
        const auto size = fs::file_size(folder.path / (stem + ".prg"));
        EXPECT_TRUE(size == ProgramBytes || size == old.size()) << stem << ": " << size << " bytes";
    }
}

// A report that cannot be written is a failed run, whatever else worked.
TEST(RunCli, AReportThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    for (const std::string& args : {"-o x.prg " + ShellQuoted((Samples / "chelsea.jpg").string()), std::string("--version")}) {
        SCOPED_TRACE(args);
        const std::string command = "cd " + ShellQuoted(folder.path.string()) + " && " + ShellQuoted(MORVALEN_CONVERT) +
                                    " --colors 6,14,3 --scale 100 " + args + " >/dev/full 2>err.txt";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        const auto err = ReadBytes(folder.path / "err.txt");
        EXPECT_NE(std::string(err.begin(), err.end()).find("morvalen-convert: cannot write to standard output"),
                  std::string::npos);
    }
}

// A name with a line break or an escape sequence in it is printed quoted, so
// that each picture keeps its one line and the terminal sees no control code.
TEST(RunCli, NamesThatWouldBreakTheOutputArePrintedQuoted) {
    TempFolder folder;
    const std::string name = "two\nlines\x1B[31m.jpg";
    fs::copy_file(Samples / "chelsea.jpg", folder.path / name);
    const auto run = RunCli(folder.path, {"--colors", "6,14,3", "--scale", "100", "-d", "out", name});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "'two'$'\\n''lines'$'\\033''[31m.jpg': sprite L Blue, ink Cyan, paper Blue\n");
}

// Under a file size limit the save fails like any other: a message and exit
// code 1, the old file untouched, no temporary file left.
TEST(RunCli, FileSizeLimitFailsTheSaveAndLeavesNoDebris) {
    TempFolder folder;
    const std::string old(3000, 'o');
    WriteBytes(folder.path / "old.prg", old);
    const auto run = RunCli(folder.path, {"-o", "old.prg", (Samples / "coffee.jpg").string()}, "ulimit -f 8");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "morvalen-convert: " + (Samples / "coffee.jpg").string() + ": Cannot save \"old.prg\": File too large\n");
    const auto kept = ReadBytes(folder.path / "old.prg");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path), fs::directory_iterator{}),
              std::vector<fs::path>{folder.path / "old.prg"});
}

}  // namespace
}  // namespace morvalen

namespace morvalen {
namespace {

// The colour of pixel (x, y) as the C64 shows a memory image whose viewer has
// this sprite colour: a set bitmap bit shows the cell's high nibble, else a set
// sprite bit the sprite colour, else the cell's low nibble.
std::uint32_t ShownOnTheC64(const std::vector<std::uint8_t>& image, int spriteColor, int x, int y,
                            const PaletteColors& palette = PaletteRGB) {
    const std::uint8_t colorByte = image[(y / 8) * 40 + x / 8];
    if (image[0x2000 + (y / 8) * 320 + (x / 8) * 8 + y % 8] & (0x80 >> (x % 8))) return palette[colorByte >> 4];
    const int pair = x / 2;
    const int spriteByte = 0x0800 + 512 * (y / 21) + 64 * (pair / 24) + 3 * (y % 21) + (pair % 24) / 8;
    if (image[spriteByte] & (0x80 >> (pair % 8))) return palette[spriteColor];
    return palette[colorByte & 0x0F];
}

std::uint32_t PreviewPixel(const testing::PngImage& png, int x, int y) {
    const std::size_t i = 3 * static_cast<std::size_t>(PixelIndex(x, y));
    return static_cast<std::uint32_t>(png.rgb[i] << 16 | png.rgb[i + 1] << 8 | png.rgb[i + 2]);
}

// Per cell, in every dithering mode: the .prg is the viewer, unchanged but for
// its sprite colour byte, and the memory image, which is the .raw; both screen
// matrices hold the same colour bytes; the picture read from the file as the
// C64 shows it is the preview, pixel for pixel; the line names the sprite colour.
TEST(RunCli, PerCellFilesShowExactlyThePreview) {
    TempFolder folder;
    const std::vector<std::vector<std::string>> modes = {
        {"none"}, {"ordered4x4"}, {"ordered8x8"}, {"custom"}, {"floyd-steinberg"}, {"floyd-steinberg", "--serpentine"},
        {"atkinson"}, {"jarvis"}, {"stucki"}, {"sierra", "--serpentine"},
    };
    const auto viewer = ViewerProgramImage();
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode[0] + (mode.size() > 1 ? " serpentine" : ""));
        std::vector<std::string> args = {"--colors", "cells", "--offset", "60,40", "--dither"};
        args.insert(args.end(), mode.begin(), mode.end());
        args.insert(args.end(), {"-o", "out.prg", "--raw", "out.raw", "--preview", "out.png", (Samples / "chelsea.jpg").string()});
        const auto run = RunCli(folder.path, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto prg = ReadBytes(folder.path / "out.prg");
        const auto raw = ReadBytes(folder.path / "out.raw");
        const auto png = testing::ReadPng((folder.path / "out.png").string());
        ASSERT_EQ(prg.size(), static_cast<std::size_t>(ViewerProgramSize + MemoryImageSize));
        ASSERT_EQ(raw, std::vector<std::uint8_t>(prg.begin() + ViewerProgramSize, prg.end()));
        const int sprite = prg[ViewerSpriteColorOffset];
        ASSERT_LT(sprite, PaletteSize);
        for (int i = 0; i < ViewerProgramSize; ++i) {
            if (i != ViewerSpriteColorOffset) {
                ASSERT_EQ(prg[i], viewer[i]) << "viewer byte " << i;
            }
        }
        EXPECT_EQ(run.out, (Samples / "chelsea.jpg").string() + ": sprite " + std::string(ColorNames[sprite]) +
                               ", ink and paper per cell\n");
        EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + 1000, raw.begin() + 1024)) << "the two screen matrices differ";
        std::set<std::uint8_t> colorBytes(raw.begin(), raw.begin() + 1000);
        EXPECT_GT(colorBytes.size(), 20u) << "hardly any cell has colours of its own";
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                ASSERT_EQ(ShownOnTheC64(raw, sprite, x, y), PreviewPixel(png, x, y)) << "pixel " << x << "," << y;
    }
}

// The colour number of pixel (x, y) of a picture that per-cell mode can show
// exactly: every cell drawn in two colours of its own, and here and there a
// pair with the sprite colour (Pink, in no cell) beside ink.
constexpr int CellPictureSprite = 10;

int CellPictureColor(int x, int y) {
    const auto cellColor = [](int cell, int which) {
        const int a = (cell * 7 + 3) % PaletteSize;
        const int b = (cell * 5 + 11 + which) % PaletteSize;
        const int color = which == 0 ? a : (b == a ? (a + 1) % PaletteSize : b);
        return color == CellPictureSprite ? (color + 2) % PaletteSize : color;
    };
    const int cell = (y / 8) * 40 + x / 8;
    const auto noise = (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 20;
    const auto pairNoise = (static_cast<std::uint32_t>(PixelIndex(x / 2, y)) * 40503u) >> 7;
    if (pairNoise % 9 == 0) return x % 2 == 0 ? CellPictureSprite : cellColor(cell, 0);
    return cellColor(cell, static_cast<int>(noise % 2));
}

// That picture as a 24-bit BMP, each colour number shown as rgb gives it.
template <typename Rgb>
void WriteCellPicture(const fs::path& path, Rgb rgb) {
    WriteBytes(path, testing::Bmp24(PictureWidth, PictureHeight, [&](int x, int y) {
                   const std::uint32_t c = rgb(x, y);
                   return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                                      static_cast<std::uint8_t>(c)};
               }));
}

// The picture per cell can show exactly comes out as it is without dithering
// (score 0), the sprite colour given or found.
TEST(RunCli, PerCellShowsAPictureInItsOwnColoursExactly) {
    TempFolder folder;
    const auto pixel = [](int x, int y) { return PaletteRGB[CellPictureColor(x, y)]; };
    WriteCellPicture(folder.path / "cells.bmp", pixel);
    for (const std::string sprite : {"pink", "auto"}) {
        SCOPED_TRACE("sprite colour " + sprite);
        const auto run = RunCli(folder.path, {"--scale", "100", "--sprite-color", sprite, "--dither", "none", "--score",
                                              "--preview", "out.png", "cells.bmp"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "cells.bmp: sprite Pink, ink and paper per cell, score 0.00\n");
        const auto png = testing::ReadPng((folder.path / "out.png").string());
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) ASSERT_EQ(PreviewPixel(png, x, y), pixel(x, y)) << x << "," << y;
    }
}

// Under another palette, by name or from a file: the memory image shown in
// that palette's colours is the preview, with three colours and per cell.
TEST(RunCli, PreviewIsTheFileShownInThePalettesColours) {
    TempFolder folder;
    const PaletteColors community = {0x000000, 0xFFFFFF, 0xAF2A29, 0x62D8CC, 0xB03FB6, 0x4AC64A, 0x3739C4, 0xE4ED4E,
                                     0xB6591C, 0x683808, 0xEA746C, 0x4D4D4D, 0x848484, 0xA6FA9E, 0x707CE6, 0xB6B6B5};
    std::string file = "# community colours\n";
    for (const std::uint32_t c : community) {
        char line[16];
        std::snprintf(line, sizeof line, "%02x %02x %02x\n", c >> 16, (c >> 8) & 0xFF, c & 0xFF);
        file += line;
    }
    WriteBytes(folder.path / "mine.vpl", file);
    const struct {
        const char* palette;
        PaletteColors colors;
    } palettes[] = {{"colodore", FindBuiltInPalette("colodore")->colors}, {"mine.vpl", community}};
    for (const auto& p : palettes) {
        for (const std::vector<std::string>& colors : {std::vector<std::string>{"--colors", "cells"},
                                                      std::vector<std::string>{"--colors", "auto"}}) {
            SCOPED_TRACE(std::string(p.palette) + " " + colors[1]);
            std::vector<std::string> args = {"--palette", p.palette, "--offset", "60,40", "--dither", "floyd-steinberg"};
            args.insert(args.end(), colors.begin(), colors.end());
            args.insert(args.end(), {"--raw", "out.raw", "--preview", "out.png", (Samples / "chelsea.jpg").string()});
            const auto run = RunCli(folder.path, args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const auto raw = ReadBytes(folder.path / "out.raw");
            const auto png = testing::ReadPng((folder.path / "out.png").string());
            int spriteColor = -1;
            for (int c = 0; c < PaletteSize; ++c)
                if (run.out.find("sprite " + std::string(ColorNames[c]) + ",") != std::string::npos) spriteColor = c;
            ASSERT_GE(spriteColor, 0) << run.out;
            for (int y = 0; y < PictureHeight; ++y)
                for (int x = 0; x < PictureWidth; ++x)
                    ASSERT_EQ(ShownOnTheC64(raw, spriteColor, x, y, p.colors), PreviewPixel(png, x, y))
                        << "pixel " << x << "," << y;
        }
    }
}

// A picture drawn per cell in the colodore colours, two a cell and pairs of
// the sprite colour beside ink, converts to itself under that palette with
// the default dithering (score 0), and not under the standard one.
TEST(RunCli, PerCellShowsAPictureInThePalettesColoursExactly) {
    TempFolder folder;
    const PaletteColors colodore = FindBuiltInPalette("colodore")->colors;
    const auto pixel = [&](int x, int y) { return colodore[CellPictureColor(x, y)]; };
    WriteCellPicture(folder.path / "cells.bmp", pixel);
    const auto run = RunCli(folder.path, {"--palette", "colodore", "--colors", "cells", "--score", "--preview", "out.png",
                                          "cells.bmp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "cells.bmp: sprite Pink, ink and paper per cell, score 0.00\n");
    const auto png = testing::ReadPng((folder.path / "out.png").string());
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ASSERT_EQ(PreviewPixel(png, x, y), pixel(x, y)) << x << "," << y;

    const auto standard = RunCli(folder.path, {"--colors", "cells", "--score", "cells.bmp"});
    ASSERT_EQ(standard.exitCode, 0) << standard.err;
    EXPECT_EQ(standard.out.find("score 0.00"), std::string::npos) << standard.out;
}

// A bad palette is a wrong command line: exit 2, one message naming the
// file and the line, and nothing converted.
TEST(RunCli, BadPaletteIsAWrongCommandLine) {
    TempFolder folder;
    WriteBytes(folder.path / "short.vpl", "# only two\n00 00 00\nff ff ff\n");
    WriteBytes(folder.path / "bad.vpl", "00 00 00\n0g 00 00\n");
    WriteBytes(folder.path / "photo.bmp", GradientBmp(320, 200));
    const struct {
        const char* palette;
        std::string message;
    } cases[] = {
        {"short.vpl", "morvalen-convert: --palette: Palette file short.vpl, line 3: the file ends after 2 of 16 colours\n"},
        {"bad.vpl", "morvalen-convert: --palette: Palette file bad.vpl, line 2: \"0g\" is not a value of one or two hex "
                    "digits (00 to FF)\n"},
        {"gone.vpl", "morvalen-convert: --palette: Cannot open palette file gone.vpl: No such file or directory\n"},
        {"vivid", "morvalen-convert: --palette: No palette is called \"vivid\": name standard, colodore, "
                  "community-colors or pepto-ntsc, or a palette file (.vpl)\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(folder.path, {"--palette", c.palette, "photo.bmp"});
        EXPECT_EQ(run.exitCode, 2) << c.palette;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
        EXPECT_FALSE(fs::exists(folder.path / "photo.prg")) << c.palette;
    }
}

}  // namespace
}  // namespace morvalen

namespace morvalen {
namespace {

// Pictures of each kind for the pipe tests: a JPEG sample, a BMP and a PNG
// written by the converter itself.
struct PictureKinds {
    fs::path jpeg = Samples / "chelsea.jpg";
    fs::path bmp;
    fs::path png;
    explicit PictureKinds(const fs::path& folder) : bmp(folder / "ramp.bmp"), png(folder / "result.png") {
        WriteBytes(bmp, GradientBmp(400, 240));
        EXPECT_EQ(RunCli(folder, {"--preview", png.string(), (Samples / "coffee.jpg").string()}).exitCode, 0);
    }
};

// INPUT "-" reads the picture from a pipe: the same files as from its path,
// in every framing, its line naming "standard input".
TEST(RunCli, StandardInputConvertsAsTheFileDoes) {
    TempFolder folder;
    const PictureKinds kinds(folder.path);
    const std::vector<std::vector<std::string>> optionSets = {{}, {"--colors", "6,14,3", "--scale", "100", "--offset", "30,20"}};
    for (const fs::path& picture : {kinds.jpeg, kinds.bmp, kinds.png}) {
        for (const auto& options : optionSets) {
            SCOPED_TRACE(picture.filename().string() + (options.empty() ? " defaults" : " at actual size"));
            auto fromFile = options;
            fromFile.insert(fromFile.end(), {"-o", "file.prg", picture.string()});
            ASSERT_EQ(RunCli(folder.path, fromFile).exitCode, 0);
            auto fromPipe = options;
            fromPipe.insert(fromPipe.end(), {"-o", "pipe.prg", "-"});
            const auto run = RunCliWith(folder.path, fromPipe, Fed("cat " + ShellQuoted(picture.string())));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(run.out.starts_with("standard input: sprite ")) << run.out;
            EXPECT_EQ(ReadBytes(folder.path / "pipe.prg"), ReadBytes(folder.path / "file.prg"));
        }
    }
}

// A stream that is empty, no picture, endless, cut short or lying about its
// size fails or warns as a file would, named "standard input", and never hangs.
TEST(RunCli, EmptyAndHostileStandardInput) {
    TempFolder folder;
    const std::string photo = ShellQuoted((Samples / "coffee.jpg").string());
    // A BMP header announcing 11,000 x 11,000 pixels, with a few bytes of data.
    std::string giant = GradientBmp(2, 2);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t side = 11000;
        for (int b = 0; b < 4; ++b) giant[static_cast<std::size_t>(18 + 4 * i + b)] = static_cast<char>(side >> (8 * b));
    }
    WriteBytes(folder.path / "giant.bmp", giant);
    // As a file says it, but of standard input.
    std::string giantError = RunCli(folder.path, {"-o", "out.prg", "giant.bmp"}).err;
    ASSERT_TRUE(giantError.starts_with("morvalen-convert: giant.bmp: ")) << giantError;
    giantError.replace(giantError.find("giant.bmp"), std::string("giant.bmp").size(), "standard input");
    struct Case {
        const char* name;
        std::string feed;
        int exitCode;
        std::string err;  // how stderr starts
    };
    const std::string prefix = "morvalen-convert: standard input: ";
    const std::vector<Case> cases = {
        {"empty", "true", 1, prefix + "not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture\n"},
        {"endless text is refused from its first bytes", "yes", 1, prefix + "not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture\n"},
        {"a JPEG's start, then noise", "printf '\\377\\330\\377\\340'; head -c 5000 /dev/urandom", 1, prefix + "JPEG error #"},
        {"a photo cut short", "head -c 20000 " + photo, 0, prefix + "the picture data ends early; the rest is grey\n"},
        {"a giant announced in a few bytes", "cat giant.bmp", 1, giantError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = RunCliWith(folder.path, {"-o", "out.prg", "-"}, Fed(c.feed));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(fs::exists(folder.path / "out.prg"), c.exitCode == 0);
        fs::remove(folder.path / "out.prg");
    }
}

// SIGINT while standard input keeps the converter waiting, before any byte
// came or inside a picture: nothing was done and nothing written, and the
// converter says only that (not that the read failed).
TEST(RunCli, AnInterruptedReadOfStandardInputDoesNothing) {
    TempFolder folder;
    const auto photo = ReadBytes(Samples / "coffee.jpg");
    WriteBytes(folder.path / "head.jpg", std::string(photo.begin(), photo.begin() + 3000));
    for (const std::string& fed : {std::string(), std::string("cat head.jpg >&3; ")}) {
        SCOPED_TRACE(fed.empty() ? "nothing fed" : "a picture's first bytes fed");
        // The FIFO is held open for reading and writing, so that the read waits.
        const std::string script = "cd " + ShellQuoted(folder.path.string()) +
                                   " || exit; rm -f in; mkfifo in; exec 3<>in; " + fed + ShellQuoted(MORVALEN_CONVERT) +
                                   " -o out.prg - <in 2>err.txt & pid=$!; sleep 0.5; kill -INT $pid; wait $pid; "
                                   "echo $? >rc";
        ASSERT_EQ(std::system(("bash -c " + ShellQuoted(script)).c_str()), 0);
        const auto rc = ReadBytes(folder.path / "rc");
        EXPECT_EQ(std::stoi(std::string(rc.begin(), rc.end())), 130);
        const auto err = ReadBytes(folder.path / "err.txt");
        EXPECT_EQ(std::string(err.begin(), err.end()), "morvalen-convert: interrupted: 0 of 1 pictures done\n");
        EXPECT_FALSE(fs::exists(folder.path / "out.prg"));
    }
}

// Each of the three files goes to standard output alone, byte for byte the
// file it would be; the picture's line then goes to standard error.
TEST(RunCli, EachFileCanGoToStandardOutput) {
    TempFolder folder;
    const std::string picture = (Samples / "astronaut.jpg").string();
    const auto reference = RunCli(folder.path, {"-o", "ref.prg", "--raw", "ref.raw", "--preview", "ref.png", picture});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::vector<std::pair<std::string, std::string>> outputs = {{"-o", "ref.prg"}, {"--raw", "ref.raw"}, {"--preview", "ref.png"}};
    for (const auto& [option, file] : outputs) {
        SCOPED_TRACE(option);
        const auto run = RunCli(folder.path, {option, "-", picture});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto expected = ReadBytes(folder.path / file);
        EXPECT_EQ(std::vector<std::uint8_t>(run.out.begin(), run.out.end()), expected);
        EXPECT_EQ(run.err, reference.out);
    }
    // The other files still go to theirs.
    const auto mixed = RunCliWith(folder.path, {"--raw", "-", "--preview", "mixed.png", "-"},
                                  Fed("cat " + ShellQuoted(picture)));
    ASSERT_EQ(mixed.exitCode, 0) << mixed.err;
    EXPECT_EQ(std::vector<std::uint8_t>(mixed.out.begin(), mixed.out.end()), ReadBytes(folder.path / "ref.raw"));
    EXPECT_EQ(ReadBytes(folder.path / "mixed.png"), ReadBytes(folder.path / "ref.png"));
}

// -d writes each <stem>.prg into its folder, made with its parents; a folder
// that cannot be made or written into fails the run before any conversion;
// the folder's files are guarded like any output.
TEST(RunCli, OutputFolder) {
    TempFolder folder;
    const std::string coffee = (Samples / "coffee.jpg").string();
    const std::string chelsea = (Samples / "chelsea.jpg").string();
    const auto made = RunCli(folder.path, {"-d", "c64/new", coffee, chelsea});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(ReadBytes(folder.path / "c64/new/coffee.prg"), FilledPerCell(Samples / "coffee.jpg", folder.path));
    EXPECT_EQ(fs::file_size(folder.path / "c64/new/chelsea.prg"), 17922u);
    EXPECT_FALSE(fs::exists(folder.path / "coffee.prg"));

    WriteBytes(folder.path / "file", "not a folder");
    const auto underFile = RunCli(folder.path, {"-d", "file/c64", coffee});
    EXPECT_EQ(underFile.exitCode, 1);
    EXPECT_EQ(underFile.err, "morvalen-convert: file/c64: cannot write into this folder: Not a directory\n");
    EXPECT_EQ(underFile.out, "");

    // Permissions do not hold back root, so the run drops to an unprivileged
    // user, with its own copy of the program and the picture: the checkout
    // may lie where that user cannot reach (a folder of mode 0700).
    const fs::path locked = folder.path / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    RunSetup unprivileged;
    if (::geteuid() == 0) {
        unprivileged.prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        unprivileged.program = (folder.path / "morvalen-convert").string();
        fs::copy_file(MORVALEN_CONVERT, unprivileged.program);
    }
    fs::copy_file(coffee, folder.path / "reachable.jpg");
    const auto unwritable = RunCliWith(folder.path, {"-d", "locked", "reachable.jpg"}, unprivileged);
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.err, "morvalen-convert: locked: cannot write into this folder: Permission denied\n");
    EXPECT_TRUE(fs::is_empty(locked));

    // A picture inside the folder, under the name its program file would get.
    fs::create_directories(folder.path / "out");
    const std::string bmp = GradientBmp(64, 40);
    WriteBytes(folder.path / "out/pic.prg", bmp);
    const auto collision = RunCli(folder.path, {"-d", "out", "out/pic.prg", coffee});
    EXPECT_EQ(collision.exitCode, 1);
    EXPECT_EQ(collision.err, "morvalen-convert: out/pic.prg: Cannot save \"out/pic.prg\": it is an input picture\n");
    const auto kept = ReadBytes(folder.path / "out/pic.prg");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), bmp);
    EXPECT_TRUE(fs::exists(folder.path / "out/coffee.prg"));
}

}  // namespace
}  // namespace morvalen

namespace morvalen {
namespace {

struct TerminalRun {
    int exitCode = -1;
    std::string played;  // everything written to the terminal, as it arrived
    double seconds = 0;
};

// Runs the converter in folder on a pseudo-terminal: standard input, output
// and error are the terminal, unless stdoutFile names a file for the output.
TerminalRun RunInTerminal(const fs::path& folder, const std::vector<std::string>& args, const std::string& stdoutFile = "") {
    std::vector<std::string> argv = {MORVALEN_CONVERT};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    const auto start = std::chrono::steady_clock::now();
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        if (!stdoutFile.empty()) {
            const int file = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) ::_exit(126);
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    TerminalRun run;
    if (child < 0) return run;
    char buffer[4096];
    // The terminal reports an error once the child and its output are gone.
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);)
        if (got > 0) run.played.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// Binary data is neither written to nor read from a terminal: a message and
// exit status 2, nothing converted.
TEST(RunCli, RefusesBinaryDataOnATerminal) {
    TempFolder folder;
    const std::string picture = (Samples / "coffee.jpg").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"-o", "-", picture}, "will not write binary data to a terminal; redirect standard output to a file or a pipe"},
        {{"--raw", "-", picture}, "will not write binary data to a terminal"},
        {{"--preview", "-", "--raw", "x.raw", picture}, "will not write binary data to a terminal"},
        {{"-o", "x.prg", "-"}, "will not read a picture from a terminal; redirect standard input from a file or a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const auto run = RunInTerminal(folder.path, c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(testing::ScreenText(run.played).starts_with("morvalen-convert: " + c.message)) << run.played;
        EXPECT_EQ(std::ranges::count(testing::ScreenText(run.played), '\n'), 1) << run.played;
        EXPECT_FALSE(fs::exists(folder.path / "x.prg"));
        EXPECT_FALSE(fs::exists(folder.path / "x.raw"));
    }
    // Into a file, the same program file is written.
    const auto redirected = RunInTerminal(folder.path, {"-o", "-", picture}, "out.prg");
    EXPECT_EQ(redirected.exitCode, 0) << redirected.played;
    EXPECT_EQ(fs::file_size(folder.path / "out.prg"), 17922u);
}

// A batch of 40 on a terminal: a progress line counts the pictures and the
// time left once the batch has run a second, and is erased at the end, so
// that the terminal shows what a pipe receives; quiet shows nothing at all.
TEST(RunCli, ProgressLineOnATerminalQuietAndPipesClean) {
    TempFolder folder;
    std::vector<std::string> inputs;
    const std::array<std::string, 3> samples = {"chelsea.jpg", "coffee.jpg", "astronaut.jpg"};
    for (int i = 0; i < 40; ++i) {
        const std::string name = "photo" + std::to_string(i) + ".jpg";
        fs::copy_file(Samples / samples[static_cast<std::size_t>(i) % samples.size()], folder.path / name);
        inputs.push_back(name);
    }
    // One job: the batch then surely runs long enough to show the line. Under
    // the sanitizers three colours take long enough, and per cell would take
    // many minutes.
#if defined(MORVALEN_TEST_SANITIZED)
    std::vector<std::string> args = {"-j", "1", "--colors", "6,14,3", "-d", "out"};
#else
    std::vector<std::string> args = {"-j", "1", "-d", "out"};
#endif
    args.insert(args.end(), inputs.begin(), inputs.end());

    const auto piped = RunCli(folder.path, args);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    std::istringstream lines(piped.out);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(line.starts_with(inputs[count] + ": sprite ")) << line;
    EXPECT_EQ(count, inputs.size());

    const auto shown = RunInTerminal(folder.path, args);
    ASSERT_EQ(shown.exitCode, 0) << shown.played;
    std::string onScreen = testing::ScreenText(shown.played);
    std::erase(onScreen, '\r');  // the terminal ends each line with "\r\n"
    EXPECT_EQ(onScreen, piped.out);
    // Under a second nothing may show; well over one the line must have.
    const bool lineShown = shown.played.find("/40 pictures · ") != std::string::npos &&
                           shown.played.find(" left") != std::string::npos;
    if (shown.seconds < 1.0) {
        EXPECT_FALSE(lineShown) << shown.played;
    }
    if (shown.seconds > 1.5) {
        EXPECT_TRUE(lineShown) << shown.seconds << " s: " << shown.played;
    }
    RecordProperty("seconds_on_the_terminal", std::to_string(shown.seconds));

    args.insert(args.begin(), "--quiet");
    const auto quiet = RunInTerminal(folder.path, args);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.played, "");
}

}  // namespace
}  // namespace morvalen

namespace morvalen {
namespace {

// A picture this program saved, given again: written as it stands, in every
// form, and the conversion's options refused with a sentence.
TEST(RunCli, FinishedPicturesAreWrittenAgainAsTheyStand) {
    TempFolder folder;
    const std::string photo = (Samples / "coffee.jpg").string();
    ASSERT_EQ(RunCli(folder.path, {photo, "-o", "cat.prg", "--raw", "cat.raw", "--preview", "cat.png"}).exitCode, 0);
    const auto prg = ReadBytes(folder.path / "cat.prg");
    const auto png = ReadBytes(folder.path / "cat.png");
    const std::string sprite = std::to_string(prg[530]);

    struct Again {
        const char* name;
        std::vector<std::string> args;
        const char* output;
        const std::vector<std::uint8_t>& expected;
    };
    const Again runs[] = {
        {"program to preview", {"cat.prg", "--preview", "again.png"}, "again.png", png},
        {"program to program", {"cat.prg", "-o", "again.prg"}, "again.prg", prg},
        {"raw image with its sprite colour", {"cat.raw", "--sprite-color", sprite, "-o", "again.prg"}, "again.prg", prg},
        {"re-wrapped for any C64 and back", {"any.prg", "--machine", "pal", "-o", "again.prg"}, "again.prg", prg},
        {"from a disk by name", {"both.d64", "--disk-picture", "CAT", "--machine", "pal", "-o", "again.prg"}, "again.prg",
         prg},
    };
    ASSERT_EQ(RunCli(folder.path, {"cat.prg", "--machine", "any", "-o", "any.prg"}).exitCode, 0);
    ASSERT_EQ(RunCli(folder.path, {"any.prg", "cat.prg", "--d64", "both.d64"}).exitCode, 0);
    for (const Again& again : runs) {
        SCOPED_TRACE(again.name);
        const CliRun run = RunCli(folder.path, again.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadBytes(folder.path / again.output), again.expected);
        fs::remove(folder.path / again.output);
    }
    // Without --machine a program keeps the viewer it came with.
    ASSERT_EQ(RunCli(folder.path, {"any.prg", "-o", "kept.prg"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(folder.path / "kept.prg"), ReadBytes(folder.path / "any.prg"));

    struct Refused {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Refused refusals[] = {
        {"conversion options",
         {"cat.prg", "--dither", "none", "--scale", "fit", "-o", "x.prg"},
         "cat.prg: a picture saved by this program is converted already; --dither and --scale apply only to photos"},
        {"a raw image without its sprite colour",
         {"cat.raw", "-o", "x.prg"},
         "cat.raw: a raw image does not hold its sprite colour; give it with --sprite-color"},
        {"a sprite colour for a program",
         {"cat.prg", "--sprite-color", "3", "-o", "x.prg"},
         "cat.prg: --sprite-color gives a raw image its sprite colour; a program file carries its own"},
        {"a name the disk does not hold",
         {"both.d64", "--disk-picture", "DOG", "-o", "x.prg"},
         "both.d64: The disk image holds no file DOG"},
    };
    for (const Refused& refused : refusals) {
        SCOPED_TRACE(refused.name);
        const CliRun run = RunCli(folder.path, refused.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "morvalen-convert: " + refused.message + "\n");
        EXPECT_FALSE(fs::exists(folder.path / "x.prg"));
    }
}

}  // namespace
}  // namespace morvalen
