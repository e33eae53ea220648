#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <thread>
#include <algorithm>

#include "cli/color_name.h"
#include "cli/options.h"

namespace morvalen {
namespace {

// Every field on one line, so that a failing case shows what differs.
std::string Describe(const CliOptions& o) {
    std::ostringstream s;
    s << "inputs:";
    for (const auto& input : o.inputs) s << " [" << input << "]";
    s << " o=" << o.programFile << " raw=" << o.rawFile << " preview=" << o.previewFile << " d64=" << o.diskFile << " offset=" << o.offsetX << ","
      << o.offsetY << " colors=" << o.colors[0] << "," << o.colors[1] << "," << o.colors[2] << " auto=" << o.autoColors
      << " rgb=" << o.settings.red << "," << o.settings.green << "," << o.settings.blue
      << " brightness=" << o.settings.brightness << " contrast=" << o.settings.contrast
      << " dither=" << static_cast<int>(o.settings.dither) << " serpentine=" << o.settings.serpentine
      << " swap=" << o.settings.swapInkPaper << " jobs=" << o.jobs << " score=" << o.score << " help=" << o.help
      << " version=" << o.version << " offsetGiven=" << o.offsetGiven
      << " perCell=" << (o.settings.colorMode == ColorMode::PerCell)
      << " sprite=" << (o.settings.spriteColor ? *o.settings.spriteColor : -1) << " spriteGiven=" << o.spriteColorGiven
      << " scale=" << static_cast<int>(o.framing.preset) << "/" << o.framing.percent << " pal=" << o.framing.palAspect
      << " machine=" << static_cast<int>(o.machine) << " dir=" << o.outputDir << " quiet=" << o.quiet;
    return s.str();
}

std::variant<CliOptions, UsageError> Parse(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseOptions(views);
}

struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(CliOptions&)> expect;  // applied to the defaults
};

TEST(ParseOptions, GoodCommandLines) {
    const std::vector<GoodCase> cases = {
        {"one input takes the defaults", {"a.jpg"}, [](CliOptions& o) { o.inputs = {"a.jpg"}; }},
        {"the desktop program's defaults spelled out", {"--colors", "6,14,3", "--scale", "100", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings = ConversionSettings{};
             o.framing = Framing{};
         }},
        {"an output folder and quiet, short and long", {"-d", "out", "-q", "a.jpg", "b.jpg", "--output-dir=pictures/c64", "--quiet"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg", "b.jpg"};
             o.outputDir = "pictures/c64";
             o.quiet = true;
         }},
        {"standard input to standard output", {"-", "-o", "-"}, [](CliOptions& o) {
             o.inputs = {"-"};
             o.programFile = "-";
         }},
        {"standard input to a preview file, the raw file to standard output", {"--raw=-", "--preview", "p.png", "-"},
         [](CliOptions& o) {
             o.inputs = {"-"};
             o.rawFile = "-";
             o.previewFile = "p.png";
         }},
        {"standard input onto a disk image beside files", {"--d64", "all.d64", "a.jpg", "-"}, [](CliOptions& o) {
             o.inputs = {"a.jpg", "-"};
             o.diskFile = "all.d64";
         }},
        {"several inputs keep their order", {"b/c.bmp", "a.jpg"}, [](CliOptions& o) { o.inputs = {"b/c.bmp", "a.jpg"}; }},
        {"a viewer for any C64", {"--machine", "any", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.machine = ViewerMachine::Any;
         }},
        {"the last --machine counts", {"--machine=any", "a.jpg", "--machine=pal"}, [](CliOptions& o) { o.inputs = {"a.jpg"}; }},
        {"all three outputs, options after the input",
         {"a.jpg", "-o", "x.prg", "--raw", "x.raw", "--preview", "x.png"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.programFile = "x.prg";
             o.rawFile = "x.raw";
             o.previewFile = "x.png";
         }},
        {"a disk image takes several inputs, even with one stem",
         {"--d64", "all.d64", "day/cat.jpg", "night/cat.bmp"},
         [](CliOptions& o) {
             o.inputs = {"day/cat.jpg", "night/cat.bmp"};
             o.diskFile = "all.d64";
         }},
        {"value after = and attached to -o",
         {"--raw=r.raw", "-ox.prg", "--contrast=-5", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.rawFile = "r.raw";
             o.programFile = "x.prg";
             o.settings.contrast = -5;
         }},
        {"sliders at their limits, with signs",
         {"--red", "-255", "--green", "255", "--blue", "+7", "--brightness", "-255", "--contrast", "100", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.red = -255;
             o.settings.green = 255;
             o.settings.blue = 7;
             o.settings.brightness = -255;
             o.settings.contrast = 100;
         }},
        {"colours by name and number, spaces after commas",
         {"--colors", "l-blue, BLACK, D Grey", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.colors = {14, 0, 11};
             o.settings.colorMode = ColorMode::ThreeColors;
         }},
        {"colours as plain numbers", {"--colors", "0,15,9", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.colors = {0, 15, 9};
             o.settings.colorMode = ColorMode::ThreeColors;
         }},
        {"offset may be negative (clamped later)", {"--offset", "10,-5", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.offsetX = 10;
             o.offsetY = -5;
             o.offsetGiven = true;
         }},
        {"scale fit with PAL aspect", {"--scale", "fit", "--pal-aspect", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.framing = {ScalePreset::Fit, ActualSizePercent, true};
         }},
        {"scale fill", {"--scale=fill", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.framing.preset = ScalePreset::Fill;
         }},
        {"scale in percent with decimals and a percent sign", {"--scale", "37.5%", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.framing = {ScalePreset::Percent, 37.5};
         }},
        {"scale at both limits", {"--scale", "1", "--scale", "400", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.framing = {ScalePreset::Percent, 400.0};
         }},
        {"dither none and swap", {"--dither", "none", "--swap", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::None;
             o.settings.swapInkPaper = true;
         }},
        {"dither ordered4x4", {"--dither", "ordered4x4", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::Ordered4x4;
         }},
        {"dither ordered8x8", {"--dither=ordered8x8", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::Ordered8x8;
         }},
        {"the error-diffusion kernels by name",
         {"--dither", "floyd-steinberg", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::FloydSteinberg;
         }},
        {"atkinson", {"--dither=atkinson", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::Atkinson;
         }},
        {"jarvis", {"--dither", "jarvis", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::JarvisJudiceNinke;
         }},
        {"stucki", {"--dither", "stucki", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::Stucki;
         }},
        {"sierra, serpentine given before the mode", {"--serpentine", "--dither", "sierra", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.dither = DitherMode::Sierra;
             o.settings.serpentine = true;
         }},
        {"colours suggested, score reported", {"--colors", "auto", "--score", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.autoColors = true;
             o.score = true;
             o.settings.colorMode = ColorMode::ThreeColors;
         }},
        {"auto in any case, with every other option",
         {"--colors=AUTO", "--dither", "stucki", "--serpentine", "--swap", "--contrast", "10", "--offset", "5,5", "-o", "x.prg", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.autoColors = true;
             o.settings.dither = DitherMode::Stucki;
             o.settings.colorMode = ColorMode::ThreeColors;
             o.settings.serpentine = true;
             o.settings.swapInkPaper = true;
             o.settings.contrast = 10;
             o.offsetX = 5;
             o.offsetY = 5;
             o.offsetGiven = true;
             o.programFile = "x.prg";
         }},
        {"colours after auto replace it", {"--colors", "auto", "--colors", "0,1,2", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.colors = {0, 1, 2};
             o.settings.colorMode = ColorMode::ThreeColors;
         }},
        {"per cell, sprite colour chosen", {"--colors", "0,1,2", "--colors", "Cells", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.colors = {0, 1, 2};
         }},
        {"a sprite colour with the default per-cell colours", {"--sprite-color", "7", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.spriteColor = 7;
             o.spriteColorGiven = true;
         }},
        {"per cell with a sprite colour by name, before or after", {"--sprite-color", "pink", "--colors", "cells", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.colorMode = ColorMode::PerCell;
             o.settings.spriteColor = 10;
             o.spriteColorGiven = true;
         }},
        {"a sprite colour by number, then auto again", {"--colors", "cells", "--sprite-color=7", "--sprite-color", "AUTO", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.colorMode = ColorMode::PerCell;
             o.spriteColorGiven = true;
         }},
        {"three colours after cells replace it", {"--colors", "cells", "--colors", "0,1,2", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.colors = {0, 1, 2};
             o.settings.colorMode = ColorMode::ThreeColors;
         }},
        {"the last of a repeated option wins", {"--red", "5", "--red", "9", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.red = 9;
         }},
        {"-- ends the options", {"--", "-odd.jpg", "--swap"}, [](CliOptions& o) { o.inputs = {"-odd.jpg", "--swap"}; }},
        {"jobs in every spelling, the last one wins", {"-j", "3", "a.jpg", "-j7", "--jobs", "2", "--jobs=5"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.jobs = 5;
         }},
        {"jobs at their limits", {"-j1", "--jobs", "+256", "a.jpg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.jobs = 256;
         }},
        {"short options bundled, the last one with its value", {"-qj2", "a.jpg", "-qo", "x.prg"}, [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.quiet = true;
             o.jobs = 2;
             o.programFile = "x.prg";
         }},
        {"unambiguous abbreviations, with and without =", {"--col=cells", "--sp", "3", "--ver", "a.jpg"},
         [](CliOptions& o) {
             o.inputs = {"a.jpg"};
             o.settings.spriteColor = 3;
             o.spriteColorGiven = true;
             o.version = true;
         }},
        {"a value that starts with a dash", {"--raw", "-", "--offset", "-3,-4", "-"}, [](CliOptions& o) {
             o.inputs = {"-"};
             o.rawFile = "-";
             o.offsetX = -3;
             o.offsetY = -4;
             o.offsetGiven = true;
         }},
        {"--help needs no input", {"--help"}, [](CliOptions& o) { o.help = true; }},
        {"-h wins over a bad remainder", {"-h", "a.jpg", "b.jpg", "-o", "x"}, [](CliOptions& o) {
             o.help = true;
             o.inputs = {"a.jpg", "b.jpg"};
             o.programFile = "x";
         }},
        {"--version needs no input", {"--version"}, [](CliOptions& o) { o.version = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed)) << std::get<UsageError>(parsed).message;
        CliOptions expected;
        c.expect(expected);
        EXPECT_EQ(Describe(std::get<CliOptions>(parsed)), Describe(expected));
    }
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

TEST(ParseOptions, BadCommandLinesAreUsageErrors) {
    const std::vector<BadCase> cases = {
        {"no input", {}, "no input picture given"},
        {"only options", {"--swap"}, "no input picture given"},
        {"slider above its range", {"--red", "256", "a.jpg"}, "--red: '256' is out of range -255..255"},
        {"slider below its range", {"--brightness", "-256", "a.jpg"}, "--brightness: '-256' is out of range -255..255"},
        {"contrast has a narrower range", {"--contrast", "101", "a.jpg"}, "--contrast: '101' is out of range -100..100"},
        {"a number too big for any int", {"--green", "99999999999999", "a.jpg"},
         "--green: '99999999999999' is out of range -255..255"},
        {"not a number", {"--blue", "ten", "a.jpg"}, "--blue: 'ten' is not a whole number"},
        {"a fraction", {"--contrast", "1.5", "a.jpg"}, "--contrast: '1.5' is not a whole number"},
        {"missing value at the end", {"a.jpg", "--red"}, "--red needs a value"},
        {"flag with a value", {"--swap=yes", "a.jpg"}, "--swap takes no value"},
        {"unknown long option", {"--bogus", "a.jpg"}, "unknown option '--bogus'"},
        {"unknown short option", {"-x", "a.jpg"}, "unknown option '-x'"},
        {"unknown short option inside a bundle", {"--swap", "-qx", "a.jpg"}, "unknown option '-x'"},
        {"a flag's abbreviation with a value", {"--sw=yes", "a.jpg"}, "--swap takes no value"},
        {"an abbreviation of two options", {"--co=3", "a.jpg"},
         "option '--co' is ambiguous; possibilities: '--colors' '--contrast'"},
        {"an abbreviation's missing value", {"a.jpg", "--bri"}, "--brightness needs a value"},
        {"a long option with a value is still unknown, its value not shown", {"--bogus=1", "a.jpg"}, "unknown option '--bogus'"},
        {"two colours", {"--colors", "1,2", "a.jpg"}, "--colors: '1,2' is not three colours A,B,C"},
        {"colour number 16", {"--colors", "1,2,16", "a.jpg"}, "--colors: '16' is neither a colour number 0..15 nor a colour name"},
        {"unknown colour name", {"--colors", "grey,1,2", "a.jpg"}, "--colors: 'grey' is neither"},
        {"unknown dither mode", {"--dither", "floyd", "a.jpg"}, "--dither: 'floyd' is not one of none, ordered4x4, ordered8x8, custom"},
        {"scale below 1 %", {"--scale", "0.5", "a.jpg"}, "--scale: '0.5' is not fit, fill or a percentage from 1 to 400"},
        {"scale above 400 %", {"--scale", "400.01", "a.jpg"}, "--scale: '400.01' is not fit"},
        {"scale as a word", {"--scale", "half", "a.jpg"}, "--scale: 'half' is not fit"},
        {"scale not a number", {"--scale", "nan", "a.jpg"}, "--scale: 'nan' is not fit"},
        {"pal aspect with a value", {"--pal-aspect=1", "a.jpg"}, "--pal-aspect takes no value"},
        {"unknown dither mode lists every mode", {"--dither", "floyd", "a.jpg"},
         "--dither: 'floyd' is not one of none, ordered4x4, ordered8x8, custom, floyd-steinberg, atkinson, jarvis, "
         "stucki, sierra"},
        {"serpentine with the default mode", {"--serpentine", "a.jpg"},
         "--serpentine works only with --dither floyd-steinberg, atkinson, jarvis, stucki or sierra"},
        {"serpentine with an ordered mode", {"--dither", "ordered4x4", "--serpentine", "a.jpg"},
         "--serpentine works only with"},
        {"serpentine after a kernel was replaced", {"--dither", "atkinson", "--serpentine", "--dither", "none", "a.jpg"},
         "--serpentine works only with"},
        {"score takes no value", {"--score=2", "a.jpg"}, "--score takes no value"},
        {"auto among colours", {"--colors", "auto,1,2", "a.jpg"}, "--colors: 'auto' is neither a colour number"},
        {"sprite colour with three colours", {"--colors", "0,1,2", "--sprite-color", "pink", "a.jpg"},
         "--sprite-color works only with --colors cells"},
        {"sprite colour with suggested colours", {"--colors", "auto", "--sprite-color", "3", "a.jpg"},
         "--sprite-color works only with --colors cells"},
        {"sprite colour unknown", {"--colors", "cells", "--sprite-color", "16", "a.jpg"},
         "--sprite-color: '16' is neither a colour number 0..15, a colour name nor auto"},
        {"cells among colours", {"--colors", "cells,1,2", "a.jpg"}, "--colors: 'cells' is neither a colour number"},
        {"no jobs", {"-j", "0", "a.jpg"}, "--jobs: '0' is out of range 1..256"},
        {"negative jobs", {"--jobs=-2", "a.jpg"}, "--jobs: '-2' is out of range 1..256"},
        {"more jobs than allowed", {"-j257", "a.jpg"}, "--jobs: '257' is out of range 1..256"},
        {"jobs beyond any int", {"-j", "99999999999", "a.jpg"}, "--jobs: '99999999999' is out of range 1..256"},
        {"jobs not a number", {"--jobs", "many", "a.jpg"}, "--jobs: 'many' is not a whole number"},
        {"jobs as a fraction", {"-j", "1.5", "a.jpg"}, "--jobs: '1.5' is not a whole number"},
        {"jobs empty", {"--jobs=", "a.jpg"}, "--jobs: '' is not a whole number"},
        {"jobs without a value", {"a.jpg", "-j"}, "--jobs needs a value"},
        {"offset with one number", {"--offset", "10", "a.jpg"}, "--offset: '10' is not X,Y"},
        {"offset with a word", {"--offset", "10,top", "a.jpg"}, "--offset: '10,top' is not X,Y"},
        {"offset beyond int", {"--offset", "3000000000,0", "a.jpg"}, "--offset: '3000000000,0' is not X,Y"},
        {"empty file name", {"--raw", "", "a.jpg"}, "--raw: the file name is empty"},
        {"unknown machine", {"--machine", "ntsc", "a.jpg"}, "--machine: 'ntsc' is not pal or any"},
        {"machine names are lower case", {"--machine", "ANY", "a.jpg"}, "--machine: 'ANY' is not pal or any"},
        {"machine without a value", {"a.jpg", "--machine"}, "--machine needs a value"},
        {"-o with two inputs", {"-o", "x.prg", "a.jpg", "b.jpg"}, "-o, --raw and --preview name the file of one picture, but 2 inputs were given"},
        {"--raw with two inputs", {"a.jpg", "b.jpg", "--raw", "x.raw"}, "but 2 inputs were given"},
        {"--preview with three inputs", {"a.jpg", "b.jpg", "c.bmp", "--preview", "x.png"}, "but 3 inputs were given"},
        {"two inputs with one stem", {"day/cat.jpg", "night/cat.bmp"}, "'day/cat.jpg' and 'night/cat.bmp' would both be written to cat.prg"},
        {"a disk image does not let -o take two inputs", {"--d64", "x.d64", "-o", "x.prg", "a.jpg", "b.jpg"},
         "-o, --raw and --preview name the file of one picture, but 2 inputs were given"},
        {"empty disk image name", {"--d64=", "a.jpg"}, "--d64: the file name is empty"},
        {"empty output folder name", {"-d", "", "a.jpg"}, "--output-dir: the folder name is empty"},
        {"standard input twice", {"-o", "x.prg", "-", "-"}, "standard input ('-') can be read only once"},
        {"standard input without a file named for it", {"-"},
         "a picture from standard input ('-') needs -o, --raw, --preview or --d64 to name its file"},
        {"standard input into an output folder", {"-d", "out", "-"}, "needs -o, --raw, --preview or --d64"},
        {"two files to standard output", {"-o", "-", "--preview", "-", "a.jpg"},
         "only one of -o, --raw and --preview can write to standard output ('-')"},
        {"a disk image to standard output", {"--d64", "-", "a.jpg"}, "--d64 writes a file; only -o, --raw and --preview"},
        {"an output folder beside a named file", {"-d", "out", "-o", "x.prg", "a.jpg"},
         "--output-dir is the folder of the <stem>.prg files; -o, --raw, --preview and --d64 name their files themselves"},
        {"an output folder beside a disk image", {"--d64", "x.d64", "--output-dir", "out", "a.jpg"}, "--output-dir is the folder"},
        {"two inputs with one stem into an output folder", {"-d", "out", "day/cat.jpg", "night/cat.bmp"},
         "'day/cat.jpg' and 'night/cat.bmp' would both be written to out/cat.prg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << Describe(std::get<CliOptions>(parsed));
        EXPECT_NE(std::get<UsageError>(parsed).message.find(c.message), std::string::npos)
            << std::get<UsageError>(parsed).message;
    }
}

TEST(JobCount, IsTheRequestOrOnePerCoreButNoMoreThanTheInputs) {
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    struct Case {
        int jobs;
        std::size_t inputs;
        int expected;
    };
    const Case cases[] = {
        {4, 10, 4}, {4, 2, 2}, {1, 10, 1}, {0, 1000, cores}, {0, 1, 1}, {256, 300, 256},
    };
    for (const auto& c : cases) {
        CliOptions options;
        options.jobs = c.jobs;
        options.inputs.assign(c.inputs, "a.jpg");
        EXPECT_EQ(JobCount(options), c.expected) << c.jobs << " jobs, " << c.inputs << " inputs";
    }
}

TEST(DefaultProgramFile, IsTheStemWithPrgInTheCurrentFolderOrTheOutputFolder) {
    EXPECT_EQ(DefaultProgramFile("photos/holiday/beach.jpg", ""), "beach.prg");
    EXPECT_EQ(DefaultProgramFile("cat.final.BMP", ""), "cat.final.prg");
    EXPECT_EQ(DefaultProgramFile("noextension", ""), "noextension.prg");
    EXPECT_EQ(DefaultProgramFile("photos/holiday/beach.jpg", "c64/out"), "c64/out/beach.prg");
    EXPECT_EQ(DefaultProgramFile("beach.jpg", "/tmp/c64/"), "/tmp/c64/beach.prg");
}

TEST(ParseColor, NumbersAndNamesInTheirSpellings) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},       {"15", 15},     {"16", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"Black", 0},   {"white", 1},   {"PURPLE", 4},        {"L Blue", 14},       {"l-blue", 14},
        {"l_BLUE", 14}, {"d grey", 11}, {"M-Grey", 12},       {"l green", 13},      {"LBlue", std::nullopt},
        {"Grey", std::nullopt}, {"light blue", std::nullopt}, {"6x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseColor(text), expected) << "'" << text << "'";
}

}  // namespace
}  // namespace morvalen
