/*
 * Turns command-line arguments into a CliOptions value, or into a UsageError for the first problem
 * met. One option table drives everything: it builds the lists handed to getopt_long, and it maps
 * what the scan returns back to an entry, which Apply passes to a setter that validates the text
 * before storing it. Rules that span several options are checked after the scan, because options
 * may come in any order; a help or version request skips them. The scan relies on getopt's global
 * state and therefore runs under a mutex. The functions at the end answer questions about a parsed
 * CliOptions, such as file names and job count, and the later checks use some of them too.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/batch.h"
#include "cli/color_name.h"
#include "cli/send_options.h"
#include "core/dither_names.h"
#include "core/quoted.h"
#include "core/user_error.h"
#include "document/palette_choice.h"

namespace morvalen {

namespace {

// Identifies an option independently of its spelling and its place in the table. A new enumerator
// needs a table entry to be recognised and a case in Apply to have an effect.
enum class OptionId {
    Output, Raw, Preview, Disk, DiskPicture, OutputDir, Machine, Offset, Scale, PalAspect, Colors, SpriteColor, Dither, Serpentine, Red, Green, Blue,
    Brightness, Contrast, Swap, Score, Jobs, Quiet, Help, Version, Palette,
    Send, PasswordFile, Password
};

struct OptionSpec {
    // Has to view a null-terminated literal, because LongOptions passes its data() to getopt_long
    // as a C string.
    std::string_view longName;
    char shortName;  // 0: none
    // Also decides whether ParseOptions may read optarg, which is null for an option without a
    // value.
    bool takesValue;
    OptionId id;
};

// The size must equal the number of entries. With too few, std::array fills the rest with empty
// specs whose null name would end getopt_long's list early. An entry's index is part of its getopt
// value when it has no short name, so lookups and lists must both come from this table.
constexpr std::array<OptionSpec, 29> OptionTable = {{
    {"output", 'o', true, OptionId::Output},
    {"raw", 0, true, OptionId::Raw},
    {"preview", 0, true, OptionId::Preview},
    {"d64", 0, true, OptionId::Disk},
    {"disk-picture", 0, true, OptionId::DiskPicture},
    {"output-dir", 'd', true, OptionId::OutputDir},
    {"machine", 0, true, OptionId::Machine},
    {"offset", 0, true, OptionId::Offset},
    {"scale", 0, true, OptionId::Scale},
    {"pal-aspect", 0, false, OptionId::PalAspect},
    {"colors", 0, true, OptionId::Colors},
    {"sprite-color", 0, true, OptionId::SpriteColor},
    {"dither", 0, true, OptionId::Dither},
    {"serpentine", 0, false, OptionId::Serpentine},
    {"red", 0, true, OptionId::Red},
    {"green", 0, true, OptionId::Green},
    {"blue", 0, true, OptionId::Blue},
    {"brightness", 0, true, OptionId::Brightness},
    {"contrast", 0, true, OptionId::Contrast},
    {"swap", 0, false, OptionId::Swap},
    {"palette", 0, true, OptionId::Palette},
    {"score", 0, false, OptionId::Score},
    {"jobs", 'j', true, OptionId::Jobs},
    {"quiet", 'q', false, OptionId::Quiet},
    {"help", 'h', false, OptionId::Help},
    {"version", 0, false, OptionId::Version},
    {"send", 0, true, OptionId::Send},
    {"password-file", 0, true, OptionId::PasswordFile},
    // Refused whatever follows it, so that a password typed as an option is
    // never taken for an abbreviation of --password-file, nor shown.
    {"password", 0, false, OptionId::Password},
}};

// --colors takes this instead of three colours to have the set suggested.
constexpr std::string_view AutoColors = "auto";
// --colors takes this for ink and paper chosen per cell.
constexpr std::string_view CellColors = "cells";
// --sprite-color takes this to have the sprite colour chosen.
constexpr std::string_view AutoSprite = "auto";

// The slider ranges of the desktop program.
constexpr int ChannelLimit = 255;   // red, green, blue, brightness
constexpr int ContrastLimit = 100;

using Problem = std::optional<UsageError>;

// An engaged Problem means failure, and nullopt means the option or check passed; every setter and
// check here follows that convention.
Problem Fail(std::string message) { return UsageError{std::move(message)}; }

// Strips spaces only, not tabs. The result views the caller's characters, so it must not outlive
// them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Yields one part more than there are commas, so an empty text gives one empty part and "1,,6"
// gives "1", "" and "6". Callers can therefore judge the shape of a value by the number of parts
// alone. The parts view the caller's text.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    // The loop's last clause cuts off the part and its comma only after the body has stored it, so
    // `comma` still matches `text` inside the body.
    for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1))
        parts.push_back(Trimmed(text.substr(0, comma)));
    parts.push_back(Trimmed(text));
    return parts;
}

// A whole decimal number with an optional sign, of type T.
template <typename T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    // from_chars accepts a minus sign but no plus, so a plus is removed first. A lone "+" becomes
    // empty and is refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking `end` refuses trailing characters: "12x" parses as 12 but stops before the x. A
    // number that does not fit T sets `error` and also gives nullopt.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both bounds are inclusive, and `target` keeps its old value on failure.
Problem SetWholeNumber(int& target, std::string_view name, std::string_view value, int lowest, int highest) {
    // Read wide, so that a huge number is reported as out of range too.
    const auto number = ParseWholeNumber<long long>(value);
    if (!number) return Fail(std::string(name) + ": " + Quoted(value) + " is not a whole number");
    if (*number < lowest || *number > highest)
        return Fail(std::string(name) + ": " + Quoted(value) + " is out of range " + std::to_string(lowest) + ".." +
                    std::to_string(highest));
    // The cast loses nothing, since the value lies between two int bounds by now.
    target = static_cast<int>(*number);
    return std::nullopt;
}

// The range is symmetric around zero: a limit of 100 accepts -100 to 100.
Problem SetSlider(int& target, std::string_view name, std::string_view value, int limit) {
    return SetWholeNumber(target, name, value, -limit, limit);
}

// Both numbers are parsed before either is stored. For "-8, 12" the parts are trimmed, giving x =
// -8 and y = 12, while "5" and "1,2,3" fail on the number of parts. offsetGiven is needed because
// an explicit "0,0" stores the same numbers as the defaults.
Problem SetOffset(CliOptions& options, std::string_view value) {
    const auto parts = SplitAtCommas(value);
    // The size test must come before the indexing, as there may be only one part.
    const auto x = parts.size() == 2 ? ParseWholeNumber<int>(parts[0]) : std::nullopt;
    const auto y = parts.size() == 2 ? ParseWholeNumber<int>(parts[1]) : std::nullopt;
    if (!x || !y) return Fail("--offset: " + Quoted(value) + " is not X,Y (two whole numbers of picture pixels)");
    options.offsetX = *x;
    options.offsetY = *y;
    options.offsetGiven = true;
    return std::nullopt;
}

// fit, fill or a percentage with decimals, 1..400.
Problem SetScale(CliOptions& options, std::string_view value) {
    // The two words are matched exactly, case included, and leave framing.percent untouched.
    if (value == "fit" || value == "fill") {
        options.framing.preset = value == "fit" ? ScalePreset::Fit : ScalePreset::Fill;
        return std::nullopt;
    }
    std::string_view number = value;
    // The percent sign is optional: "150%" and "150" both give 150. A bare "%" leaves nothing and
    // is refused below.
    if (!number.empty() && number.back() == '%') number.remove_suffix(1);
    double percent = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), percent);
    // from_chars also reads "nan" for a double. The range tests are written as negated comparisons
    // so that NaN, which compares false with everything, is refused; the plain forms `percent <
    // MinScalePercent` and `percent > MaxScalePercent` would let it through.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() || !(percent >= MinScalePercent) ||
        !(percent <= MaxScalePercent))
        return Fail("--scale: " + Quoted(value) + " is not fit, fill or a percentage from 1 to 400");
    options.framing.preset = ScalePreset::Percent;
    options.framing.percent = percent;
    return std::nullopt;
}

// The sizes are compared first because this form of std::equal takes no end for `b` and would read
// past a shorter one.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char may
               // hold for non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Settles on one of three outcomes: a suggested set, colours per cell, or three given colours.
// Mode and autoColors are set anew on each call, so the last --colors on the line wins, as in
// "--colors cells --colors 0,1,2", which ends in three-colour mode.
Problem SetColors(CliOptions& options, std::string_view value) {
    options.settings.colorMode = ColorMode::ThreeColors;
    if (EqualsIgnoringCase(Trimmed(value), AutoColors)) {
        options.autoColors = true;
        return std::nullopt;
    }
    options.autoColors = false;
    if (EqualsIgnoringCase(Trimmed(value), CellColors)) {
        options.settings.colorMode = ColorMode::PerCell;
        return std::nullopt;
    }
    const auto parts = SplitAtCommas(value);
    // Ensures that `slot` stays within options.colors in the loop below.
    if (parts.size() != options.colors.size())
        return Fail("--colors: " + Quoted(value) + " is not three colours A,B,C");
    for (std::size_t slot = 0; slot < parts.size(); ++slot) {
        const auto color = ParseColor(parts[slot]);
        if (!color) return Fail("--colors: " + Quoted(parts[slot]) + " is neither a colour number 0..15 nor a colour name");
        // A bad later colour can leave earlier slots overwritten. That has no effect, because
        // ParseOptions then returns the error and drops the options.
        options.colors[slot] = *color;
    }
    return std::nullopt;
}

// The flag is set for "auto" as well, so CheckSpriteColor also refuses "--sprite-color auto"
// outside per-cell mode.
Problem SetSpriteColor(CliOptions& options, std::string_view value) {
    options.spriteColorGiven = true;
    if (EqualsIgnoringCase(Trimmed(value), AutoSprite)) {
        // An empty spriteColor stands for "to be chosen", and reset() also undoes a colour from an
        // earlier --sprite-color.
        options.settings.spriteColor.reset();
        return std::nullopt;
    }
    const auto color = ParseColor(Trimmed(value));
    if (!color) return Fail("--sprite-color: " + Quoted(value) + " is neither a colour number 0..15, a colour name nor auto");
    options.settings.spriteColor = *color;
    return std::nullopt;
}

// The error message lists the names straight from DitherNames, so it follows that table when a
// mode is added.
Problem SetDither(CliOptions& options, std::string_view value) {
    if (const std::optional<DitherMode> mode = DitherNamed(value)) {
        options.settings.dither = *mode;
        return std::nullopt;
    }
    std::string names;
    // The separator goes in front of each name but the first, which gives "a, b, c" without a
    // trailing comma.
    for (const auto& [name, mode] : DitherNames) names.append(names.empty() ? "" : ", ").append(name);
    return Fail("--dither: " + Quoted(value) + " is not one of " + names);
}

// "--machine pal" stores the default machine, so only machineGiven tells it apart from no option
// at all.
Problem SetMachine(CliOptions& options, std::string_view value) {
    options.machineGiven = true;
    if (value == "pal" || value == "any") {
        options.machine = value == "pal" ? ViewerMachine::Pal : ViewerMachine::Any;
        return std::nullopt;
    }
    return Fail("--machine: " + Quoted(value) + " is not pal or any");
}

// Reads the palette once for every picture. A palette file may be anything;
// what is wrong with it is a wrong command line.
Problem SetPalette(CliOptions& options, std::string_view value) {
    // Only UserError becomes a usage error; other exceptions pass through to the caller of
    // ParseOptions.
    try {
        options.settings.palette = ChoosePalette(std::string(value)).colors;
    } catch (const UserError& e) {
        return Fail("--palette: " + std::string(e.what()));
    }
    return std::nullopt;
}

// An empty name has to be refused, because an empty string in CliOptions means that the option was
// not given, and `-o ""` would be ignored silently. "-" is accepted here and judged later by
// CheckStreamsAndFolder.
Problem SetFileName(std::string& target, std::string_view name, std::string_view value) {
    if (value.empty()) return Fail(std::string(name) + ": the file name is empty");
    target = value;
    return std::nullopt;
}

// The options that act on the conversion of a photo, which a finished picture has had.
constexpr std::array ConversionOptionIds = {OptionId::Offset, OptionId::Scale,      OptionId::PalAspect, OptionId::Colors,
                                            OptionId::Dither, OptionId::Serpentine, OptionId::Red,       OptionId::Green,
                                            OptionId::Blue,   OptionId::Brightness, OptionId::Contrast,  OptionId::Swap,
                                            OptionId::Score};

// Messages and conversionOptions use the long name even if the short one was typed, so -j is
// reported as --jobs.
Problem Apply(CliOptions& options, const OptionSpec& spec, std::string_view value) {
    const std::string name = "--" + std::string(spec.longName);
    ConversionSettings& s = options.settings;
    // Records each conversion option once, in the order of first use, however often it is
    // repeated.
    if (std::ranges::find(ConversionOptionIds, spec.id) != ConversionOptionIds.end() &&
        std::ranges::find(options.conversionOptions, name) == options.conversionOptions.end())
        options.conversionOptions.push_back(name);
    switch (spec.id) {
        case OptionId::Output: return SetFileName(options.programFile, name, value);
        case OptionId::Raw: return SetFileName(options.rawFile, name, value);
        case OptionId::Preview: return SetFileName(options.previewFile, name, value);
        case OptionId::Disk: return SetFileName(options.diskFile, name, value);
        case OptionId::DiskPicture:
            if (value.empty()) return Fail(name + ": the program name is empty");
            options.diskPicture = value;
            return std::nullopt;
        case OptionId::OutputDir:
            if (value.empty()) return Fail(name + ": the folder name is empty");
            options.outputDir = value;
            return std::nullopt;
        case OptionId::Machine: return SetMachine(options, value);
        case OptionId::Offset: return SetOffset(options, value);
        case OptionId::Scale: return SetScale(options, value);
        case OptionId::PalAspect: options.framing.palAspect = true; return std::nullopt;
        case OptionId::Colors: return SetColors(options, value);
        case OptionId::SpriteColor: return SetSpriteColor(options, value);
        case OptionId::Dither: return SetDither(options, value);
        case OptionId::Red: return SetSlider(s.red, name, value, ChannelLimit);
        case OptionId::Green: return SetSlider(s.green, name, value, ChannelLimit);
        case OptionId::Blue: return SetSlider(s.blue, name, value, ChannelLimit);
        case OptionId::Brightness: return SetSlider(s.brightness, name, value, ChannelLimit);
        case OptionId::Contrast: return SetSlider(s.contrast, name, value, ContrastLimit);
        case OptionId::Serpentine: s.serpentine = true; return std::nullopt;
        case OptionId::Swap: s.swapInkPaper = true; return std::nullopt;
        case OptionId::Score: options.score = true; return std::nullopt;
        // The lowest value is 1 because 0 in options.jobs means that -j was not given.
        case OptionId::Jobs: return SetWholeNumber(options.jobs, name, value, 1, MaxJobs);
        case OptionId::Quiet: options.quiet = true; return std::nullopt;
        case OptionId::Help: options.help = true; return std::nullopt;
        case OptionId::Version: options.version = true; return std::nullopt;
        case OptionId::Palette: return SetPalette(options, value);
        case OptionId::Send: return SetSendHost(options, value);
        case OptionId::PasswordFile: return SetPasswordFile(options, value);
        // ParseOptions refuses this option before it calls Apply; the case keeps the switch
        // covering every OptionId.
        case OptionId::Password: return Fail(PasswordOptionRefused());
    }
    return std::nullopt;
}

// Each option's value for getopt_long: its short name, or a number past every
// character for one that has none.
constexpr int LongOnlyBase = 256;

// "output" gives 'o', while "raw", at index 1 without a short name, gives 257. A short name must
// not be '?' or ':', which getopt_long returns for refused options.
int GetoptValue(std::size_t index) {
    const char shortName = OptionTable[index].shortName;
    return shortName != 0 ? shortName : LongOnlyBase + static_cast<int>(index);
}

// Returns nullptr for a value that no entry has. That includes an optopt of 0, since GetoptValue
// never yields 0.
const OptionSpec* FindByValue(int value) {
    for (std::size_t index = 0; index < OptionTable.size(); ++index)
        if (GetoptValue(index) == value) return &OptionTable[index];
    return nullptr;
}

// The short options in getopt's spelling. The leading '-' returns each input
// in its place instead of moving it; the ':' tells a missing value from an
// unknown option.
std::string ShortOptions() {
    // With the present table the result is "-:o:d:j:qh", where a colon after a letter marks a
    // value.
    std::string spelling = "-:";
    for (const auto& spec : OptionTable) {
        if (spec.shortName == 0) continue;
        spelling.push_back(spec.shortName);
        if (spec.takesValue) spelling.push_back(':');
    }
    return spelling;
}

// The null flag pointer makes getopt_long return the entry's value instead of storing it
// somewhere. The names point into the table's literals, so they outlive the vector.
std::vector<option> LongOptions() {
    std::vector<option> options;
    for (std::size_t index = 0; index < OptionTable.size(); ++index)
        options.push_back({OptionTable[index].longName.data(), OptionTable[index].takesValue ? required_argument : no_argument,
                           nullptr, GetoptValue(index)});
    // getopt_long finds the end of the list by this all-zero entry.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// What getopt_long refused: a long option that names none or several, or a short one unknown.
UsageError UnknownOption(std::string_view arg, int shortName) {
    // Must return before `arg` is cut: the caller passes an empty `arg` with a short option, and
    // substr(2) on that would throw.
    if (shortName != 0) return {"unknown option " + Quoted(std::string{'-', static_cast<char>(shortName)})};
    // For "--foo=bar" the '=' is at 5, so three characters, "foo", are taken. Without '=' the
    // length is npos - 2, still far beyond any argument, and substr takes the rest.
    const std::string_view name = arg.substr(2, arg.find('=') - 2);
    // What follows '=' may be a password given where it does not belong; it is never shown.
    if (name.size() >= 3 && std::string_view("password").starts_with(name)) return {PasswordOptionRefused()};
    std::string possibilities;
    for (const auto& spec : OptionTable)
        if (spec.longName.starts_with(name)) possibilities.append(" ").append(Quoted("--" + std::string(spec.longName)));
    // Each candidate was appended after one space, so counting spaces counts candidates; this
    // relies on the quoted names containing none. An empty name, as in "--=x", is a prefix of
    // every option and is called unknown rather than listing the whole table.
    if (!name.empty() && std::ranges::count(possibilities, ' ') > 1)
        return {"option " + Quoted(arg.substr(0, arg.find('='))) + " is ambiguous; possibilities:" + possibilities};
    return {"unknown option " + Quoted(arg.substr(0, arg.find('=')))};
}

// Serpentine order changes only the error-diffusion kernels; asked for with
// another mode it would silently do nothing.
Problem CheckSerpentine(const CliOptions& options) {
    // Runs after the scan because --dither may follow --serpentine. Without --dither, the mode
    // from the default settings is the one tested.
    if (!options.settings.serpentine || IsKernelMode(options.settings.dither)) return std::nullopt;
    return Fail("--serpentine works only with --dither floyd-steinberg, atkinson, jarvis, stucki or sierra");
}

// The sprite colour is chosen apart from ink and paper only per cell; with
// three colours it comes from them.
Problem CheckSpriteColor(const CliOptions& options) {
    if (!options.spriteColorGiven || options.settings.colorMode == ColorMode::PerCell) return std::nullopt;
    return Fail("--sprite-color works only with --colors cells");
}

// Whether -o, --raw or --preview was given: files of one picture.
bool NamesPictureFiles(const CliOptions& options) {
    // --d64 is left out on purpose of this test, as a disk image takes several pictures and must
    // not trigger the one-input limit in CheckInputs.
    return !options.programFile.empty() || !options.rawFile.empty() || !options.previewFile.empty();
}

bool IsStandardStream(std::string_view name) { return name == StandardStream; }

// Standard input holds one picture and has no name to derive a file's from;
// standard output can carry one file; -d is where the default names go.
Problem CheckStreamsAndFolder(const CliOptions& options) {
    // Comes before the collision test in CheckInputs, so "-" given twice is explained as a stream
    // problem.
    if (std::ranges::count_if(options.inputs, IsStandardStream) > 1)
        return Fail("standard input ('-') can be read only once");
    // Here --d64 is enough, unlike in NamesPictureFiles, since no file name has to be derived from
    // the input.
    if (std::ranges::any_of(options.inputs, IsStandardStream) && !NamesOutputFiles(options))
        return Fail("a picture from standard input ('-') needs -o, --raw, --preview or --d64 to name its file");
    const std::array<const std::string*, 3> files = {&options.programFile, &options.rawFile, &options.previewFile};
    if (std::ranges::count_if(files, [](const std::string* file) { return IsStandardStream(*file); }) > 1)
        return Fail("only one of -o, --raw and --preview can write to standard output ('-')");
    if (IsStandardStream(options.diskFile))
        return Fail("--d64 writes a file; only -o, --raw and --preview can write to standard output ('-')");
    if (!options.outputDir.empty() && NamesOutputFiles(options))
        return Fail("--output-dir is the folder of the <stem>.prg files; -o, --raw, --preview and --d64 name their "
                    "files themselves");
    return std::nullopt;
}

// The checks that need the whole command line.
Problem CheckInputs(const CliOptions& options) {
    // The checks run from general to specific, and the first failure is the only one reported.
    if (options.inputs.empty()) return Fail("no input picture given");
    if (auto problem = CheckStreamsAndFolder(options)) return problem;
    if (NamesPictureFiles(options) && options.inputs.size() > 1)
        return Fail("-o, --raw and --preview name the file of one picture, but " + std::to_string(options.inputs.size()) +
                    " inputs were given");
    // Past this point every output name is derived from an input. With a name given, nothing is
    // derived and there is nothing to compare.
    if (NamesOutputFiles(options)) return std::nullopt;
    // Two inputs with the same stem would overwrite each other's program file.
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        // "a/cat.png" and "b/cat.jpg" both give "cat.prg" and are refused, as is the same input
        // given twice. The folder is the same for all inputs, so it cannot keep two names apart.
        const std::string file = DefaultProgramFile(options.inputs[i], options.outputDir);
        for (std::size_t j = i + 1; j < options.inputs.size(); ++j)
            if (file == DefaultProgramFile(options.inputs[j], options.outputDir))
                return Fail(Quoted(options.inputs[i]) + " and " + Quoted(options.inputs[j]) + " would both be written to " +
                            file);
    }
    return std::nullopt;
}

}  // namespace

bool NamesOutputFiles(const CliOptions& options) { return NamesPictureFiles(options) || !options.diskFile.empty(); }

std::string DefaultProgramFile(const std::string& input, const std::string& folder) {
    // stem() drops the folders and only the last extension: "photos/cat.old.png" becomes
    // "cat.old.prg".
    const std::filesystem::path name = std::filesystem::path(input).stem().string() + ".prg";
    return folder.empty() ? name.string() : (std::filesystem::path(folder) / name).string();
}

// With --d64 alone the list is empty, because the disk image is not one of the three files looked
// at here.
std::vector<std::string> OutputFiles(const std::string& input, const CliOptions& options) {
    if (!NamesOutputFiles(options)) return {DefaultProgramFile(input, options.outputDir)};
    std::vector<std::string> files;
    for (const std::string* file : {&options.programFile, &options.rawFile, &options.previewFile})
        if (!file->empty() && !IsStandardStream(*file)) files.push_back(*file);
    return files;
}

// diskFile needs no test, because CheckStreamsAndFolder refuses "-" for --d64.
bool WritesStandardOutput(const CliOptions& options) {
    return IsStandardStream(options.programFile) || IsStandardStream(options.rawFile) ||
           IsStandardStream(options.previewFile);
}

std::string InputName(const std::string& input) {
    return IsStandardStream(input) ? "standard input" : input;
}

// With -j 8 and 3 inputs the result is 3. The lower bound of 1 covers an empty input list,
// possible after --help, and hardware_concurrency, which may return 0 when the core count is
// unknown.
int JobCount(const CliOptions& options) {
    const int wanted = options.jobs != 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    const auto inputs = static_cast<long long>(options.inputs.size());
    return static_cast<int>(std::max(1LL, std::min<long long>(wanted, inputs)));
}

std::variant<CliOptions, UsageError> ParseOptions(std::span<const std::string_view> args) {
    // getopt_long keeps its place in globals: one command line at a time.
    static std::mutex parsing;
    // Held until the function returns, so it covers setting optind, the whole scan and the reads
    // of optarg and optopt.
    const std::lock_guard lock(parsing);

    // getopt_long wants null-terminated, writable strings, which string_views do not promise, so
    // the arguments are copied. The program name fills slot 0, which the scan skips.
    std::vector<std::string> words{std::string(ProgramName)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // `words` must be complete by now and stay unchanged: growing it could move the strings and
    // leave these pointers dangling.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::string shortOptions = ShortOptions();
    const std::vector<option> longOptions = LongOptions();

    CliOptions options;
    ::opterr = 0;  // the messages are ours
    ::optind = 0;  // a fresh scan, also after an earlier command line
    for (int found; (found = ::getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        // The leading '-' in the short options makes getopt_long return 1 for each word that is
        // not an option, with the word in optarg. Inputs thus keep their order.
        if (found == 1) {
            options.inputs.emplace_back(::optarg);
            continue;
        }
        const bool refused = found == '?' || found == ':';
        // For a refused option, `found` is only the '?' or ':' marker, and optopt holds the value
        // of the option concerned, if it was recognised.
        const OptionSpec* spec = FindByValue(refused ? ::optopt : found);
        // A refused long option has been passed already; a short one may stand inside a bundle.
        if (spec == nullptr) return UnknownOption(::optopt == 0 ? argv[::optind - 1] : "", ::optopt);
        const std::string name = "--" + std::string(spec->longName);
        // Tested before the '?' case, so that "--password=..." gets this refusal and not the
        // message that the option takes no value.
        if (spec->id == OptionId::Password) return UsageError{PasswordOptionRefused()};
        // The option is known but was refused, which happens when a value is attached to one that
        // takes none, as in "--quiet=1".
        if (found == '?') return UsageError{name + " takes no value"};
        if (found == ':') return UsageError{name + " needs a value"};
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer, hence the empty literal.
        if (auto problem = Apply(options, *spec, spec->takesValue ? ::optarg : "")) return *problem;
    }
    // After "--", everything is an input.
    for (int index = ::optind; index < argc; ++index) options.inputs.emplace_back(argv[index]);

    // Returns before the checks, which would otherwise demand an input. An invalid option anywhere
    // in the scan has already been reported by now, even if --help came first.
    if (options.help || options.version) return options;
    if (auto problem = CheckSerpentine(options)) return *problem;
    if (auto problem = CheckSpriteColor(options)) return *problem;
    if (auto problem = CheckInputs(options)) return *problem;
    if (auto problem = CheckSend(options)) return *problem;
    return options;
}

}  // namespace morvalen
