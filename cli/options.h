// The command line of morvalen-convert, read into a plain value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/conversion_settings.h"
#include "core/framing.h"
#include "core/viewer_machine.h"
#include "network/device_address.h"
#include "document/best_picture.h"

namespace morvalen {

// INPUT "-" is standard input; -o, --raw or --preview "-" writes to standard output.
inline constexpr std::string_view StandardStream = "-";

struct CliOptions {
    std::vector<std::string> inputs;
    std::string programFile;  // -o; empty: <stem>.prg per input unless --raw or --preview is given
    std::string rawFile;      // empty: none
    std::string previewFile;  // empty: none
    std::string diskFile;     // --d64: every picture onto this disk image; empty: none
    std::string outputDir;    // -d: the folder of the <stem>.prg files, made if missing; empty: the current folder
    ViewerMachine machine = ViewerMachine::Pal;  // --machine: which C64s the program files run on
    bool machineGiven = false;  // without --machine a finished picture keeps its viewer's
    std::string diskPicture;    // --disk-picture: the program to open on a .d64 input; empty: the first picture
    // The options given that convert a photo ("--dither", ...), which a
    // finished picture refuses.
    std::vector<std::string> conversionOptions;
    // Pixel of the scaled picture that lands at the preview's top-left, before clamping.
    int offsetX = 0;
    int offsetY = 0;
    bool offsetGiven = false;  // without --offset, Fit and Fill centre the window
    // A batch is written without anyone looking at each picture, so the
    // command line starts from the framing and colours that give the best
    // picture: the window filled, ink and paper per cell.
    Framing framing = BestPictureFraming;
    std::array<std::int32_t, 3> colors = DefaultSelectedColors;
    bool autoColors = false;  // --colors auto: the suggested set instead of colors
    bool spriteColorGiven = false;  // --sprite-color, which needs --colors cells
    bool score = false;       // --score: report each picture's score
    bool quiet = false;       // -q: nothing printed but errors
    // With --palette's colours, read as the option is.
    ConversionSettings settings = BestPictureSettings();
    int jobs = 0;  // -j; 0: one per processor core
    // --send: the Ultimate 64 or 1541 Ultimate that runs the program file, with
    // the network password of --password-file or the environment (empty: none).
    std::optional<DeviceAddress> sendTo;
    std::string passwordFile;
    std::string password;
    bool help = false;
    bool version = false;
};

// What is wrong with a command line, as one line for the user.
struct UsageError {
    std::string message;
};

// Reads the arguments after the program name. --help and --version need no input.
std::variant<CliOptions, UsageError> ParseOptions(std::span<const std::string_view> args);

// The most pictures -j converts at once.
inline constexpr int MaxJobs = 256;

// How many pictures are converted at once: -j, or one per processor core,
// never more than there are inputs.
int JobCount(const CliOptions& options);

// Whether -o, --raw, --preview or --d64 was given; without them each input gets its own program file.
bool NamesOutputFiles(const CliOptions& options);

// The program file written for an input when no output option is given:
// its name without folder and extension, plus ".prg", in `folder` (-d), or
// in the current folder when that is empty.
std::string DefaultProgramFile(const std::string& input, const std::string& folder);

// Every file written for an input: those the options name, or its default
// program file. Standard output is no file and not among them.
std::vector<std::string> OutputFiles(const std::string& input, const CliOptions& options);

// Whether -o, --raw or --preview writes to standard output.
bool WritesStandardOutput(const CliOptions& options);

// What messages call an input: its path, or "standard input" for "-".
std::string InputName(const std::string& input);

}  // namespace morvalen
