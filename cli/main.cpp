// morvalen-convert: converts JPEG, PNG, BMP, WebP, HEIC and AVIF pictures into C64 program files
// without a window, through the same core as the desktop program.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/send_options.h"
#include "cli/standard_streams.h"
#include "core/interruption.h"
#include "document/interrupt_handling.h"

namespace {

// Main prints this unchanged for --help. In a raw string the quotes of LOAD"NAME",8,1 and the line
// breaks stand unescaped, and the text ends at the first closing parenthesis directly followed by
// a double quote, so no help line may contain that pair. Ranges, defaults and exit statuses are
// typed in as plain text: a change to an option or to the Exit constants has to be repeated here
// by hand.
constexpr std::string_view HelpText = R"(Usage: morvalen-convert [options] INPUT...
Converts JPEG, PNG, BMP, WebP, HEIC and AVIF pictures into Morvalen Hires
pictures for the C64. By default each picture fills the 320x200 window,
centred, with an ink and a paper colour chosen for every 8x8 cell, and each
INPUT is written as <stem>.prg in the current folder (or in the folder of -d).
INPUT - reads one picture from standard input.
An INPUT may also be a picture this program saved, recognised by its
content: a program file (.prg, for PAL or any C64), a raw 16,384-byte image
(with --sprite-color, which it does not hold) or a 1541 disk image (.d64;
its first picture, or the one --disk-picture names). It is written again as
it is (-o gives the same bytes; --machine re-wraps it, --preview shows it);
the conversion options are refused for it.

Output (one INPUT only; FILE - writes to standard output, one file at a time):
  -o, --output FILE     write the C64 program file (.prg)
      --raw FILE        write the raw 16,384-byte memory image
      --preview FILE    write the 320x200 result preview as a PNG
      --machine MACHINE pal (default): program files for the PAL C64, loaded
                        with LOAD"NAME",8,1; any: for every C64, PAL or NTSC,
                        loaded with LOAD"NAME",8 or LOAD"NAME",8,1
      --send HOST[:PORT]
                        then run the program file on the C64 of an Ultimate
                        64 or 1541 Ultimate (firmware 3.11 or later) at HOST,
                        a name or address on the network; its network
                        password, if it has one, is read from the variable
                        MORVALEN_ULTIMATE_PASSWORD or from --password-file
      --password-file FILE
                        with --send: the network password, the one line of FILE

Any number of INPUTs:
  -d, --output-dir DIR  write each <stem>.prg into DIR, made if missing
      --d64 FILE        write every picture onto one 1541 disk image, each
                        a program file named after its INPUT (nine fit);
                        LOAD"NAME",8,1 and RUN show it

Conversion:
      --scale SCALE     fit (the whole picture in the window), fill (the
                        window covered; default) or a percentage from 1 to
                        400 (100: pixel for pixel)
      --pal-aspect      widen the picture for the C64's narrow PAL pixels
      --offset X,Y      pixel of the scaled picture shown at the top-left of
                        the 320x200 window (default 0,0, centred with fit
                        or fill; kept inside the picture)
      --colors cells    ink and paper chosen for every 8x8 cell, over one
                        sprite colour for the whole picture (default)
      --colors A,B,C    colours 1 to 3 as numbers 0-15 or names; the
                        classic conversion is 6,14,3 at scale 100
      --colors auto     the three colours that give the best score
      --sprite-color C  with --colors cells: the sprite colour as a number
                        0-15 or a name, or auto to have it chosen (default auto);
                        for a raw image INPUT: its sprite colour
      --disk-picture NAME
                        for a .d64 INPUT: the program file of that name
      --dither MODE     none, ordered4x4, ordered8x8 or custom (default custom),
                        or error diffusion with a classic kernel:
                        floyd-steinberg, atkinson, jarvis, stucki or sierra
      --serpentine      with one of those kernels, run every other row right
                        to left (refused with the other modes)
      --red N, --green N, --blue N, --brightness N
                        colour shifts, -255..255 (default 0)
      --contrast N      contrast, -100..100 (default 0)
      --swap            swap ink and paper
      --palette NAME    the colours the picture is made for and previewed
                        in: standard (default), colodore, community-colors,
                        pepto-ntsc, or a VICE palette file (.vpl) by its
                        path; the files hold colour numbers and do not change
      --score           add the picture's score to its line: how far the
                        result differs from the adjusted picture as the eye
                        sees it (CIELAB, with grain and texture); lower is better

Batch:
  -j, --jobs N          pictures converted at once, 1..256 (default: one per
                        processor core); files and messages stay the same
  -q, --quiet           print nothing but errors

  -h, --help            show this help
      --version         show the version

Colour names (case does not matter, '-' or '_' may stand for the space):
  0 Black, 1 White, 2 Red, 3 Cyan, 4 Purple, 5 Green, 6 Blue, 7 Yellow,
  8 Orange, 9 Brown, 10 Pink, 11 D Grey, 12 M Grey, 13 L Green, 14 L Blue,
  15 L Grey

For each picture it prints the colours chosen for sprite, ink and paper,
with --score followed by ", score N.NN"; on standard error when a file goes
to standard output. On a terminal, a batch that takes longer than a second
shows how many pictures are done and the time left.
With --send it then prints "<input>: sent to HOST", or why the C64 did not
run it.
Exit status: 0 all pictures converted (and sent), 1 some failed (or the
picture was not sent; its files are written all the same), 2 wrong command
line, 130, 143 or 129 ended by SIGINT, SIGTERM or SIGHUP after the pictures
done, 141 when the reader of standard output went away.
)";

// Every picture of a batch allocates and frees blocks of the same sizes (its
// file, its picture). Left to its defaults, the allocator maps those from the
// system and unmaps them again, so that each picture pays a page fault per
// 4 KB anew; kept, the next picture reuses pages already mapped.
void KeepFreedMemory() {
    // Both settings reach mallopt as an int count of bytes, so a megabyte figure has to stay below
    // 2048: 2048 * 1,048,576 is 2^31, one more than a 32-bit int holds.
    constexpr int MapFromMegabytes = 64;
    // Free memory at the top of the heap goes back to the system only beyond this amount, 256 *
    // 1,048,576 = 268,435,456 bytes. The price is that the process may hold on to that much
    // between pictures.
    constexpr int KeepUpToMegabytes = 256;
    constexpr int Megabyte = 1 << 20;
    ::mallopt(M_MMAP_THRESHOLD, MapFromMegabytes * Megabyte);
    ::mallopt(M_TRIM_THRESHOLD, KeepUpToMegabytes * Megabyte);
}

// The status to end with once the report on standard output is written: a
// report that could not be written (a full disk) fails the run, as the
// picture lines it lost were the run's result.
int WithReportWritten(int status) {
    // A stream that failed earlier can stay failed without a new system call, so a value left in
    // errno by something unrelated would otherwise be printed as the reason.
    errno = 0;
    // Picture lines may still sit in a buffer, so a full disk can show up only here; the stream is
    // therefore tested after the flush. A failure from earlier in the run also remains set in the
    // stream and is caught by the same test.
    std::cout.flush();
    // A reader that went away has ended the run already; it reads no message.
    if (std::cout || morvalen::InterruptSignal() == SIGPIPE) return status;
    // Taken before anything is written to std::cerr, since that output may change errno itself.
    // Zero means no reason is known, and the message then ends without one.
    const int error = errno;
    std::cerr << morvalen::ProgramName << ": cannot write to standard output"
              << (error != 0 ? ": " + std::system_category().message(error) : std::string()) << '\n';
    // Only a success is turned into a failure: 0 becomes 1, while a status that already says more,
    // such as 130 after SIGINT, is kept.
    return status == morvalen::ExitSuccess ? morvalen::ExitSomeFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace morvalen;
    // Comes first so that the thresholds are set before the pictures, and the arguments too,
    // allocate their blocks.
    KeepFreedMemory();
    // The views point into argv, which lasts as long as the process; the program's own name is
    // left out.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ParseOptions(args);
    // A problem with the password replaces the parsed options, so it leaves through the same usage
    // error branch as a bad argument. The options pointer is dead after that assignment. getenv
    // gives null when the variable is not set, and that null is passed on.
    if (auto* options = std::get_if<CliOptions>(&parsed))
        if (auto problem = UseEnvironmentPassword(*options, std::getenv(PasswordVariable))) parsed = *problem;
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        std::cerr << ProgramName << ": " << usage->message << "\nTry '" << ProgramName
                  << " --help' for more information.\n";
        return ExitUsage;
    }
    // Refers into parsed, which must not be assigned again from here on. The usage error has
    // returned by now; std::get would throw if parsed held one.
    const auto& options = std::get<CliOptions>(parsed);
    // Answered before the terminal check, so --help and --version work whatever the standard
    // streams are connected to.
    if (options.help) {
        std::cout << HelpText;
        return WithReportWritten(ExitSuccess);
    }
    if (options.version) {
        std::cout << ProgramName << " " << MORVALEN_VERSION << '\n';
        return WithReportWritten(ExitSuccess);
    }
    // Asked before RunBatch, so a refused command line makes no folder and converts nothing, and
    // ends with 2 rather than 1.
    if (const auto problem = TerminalProblem(options, ::isatty(STDIN_FILENO) != 0, ::isatty(STDOUT_FILENO) != 0)) {
        std::cerr << ProgramName << ": " << *problem << '\n';
        return ExitUsage;
    }
    // Set up before the batch starts, because its loop asks InterruptSignal() ahead of each
    // picture and WithReportWritten later compares the signal with SIGPIPE.
    HandleInterrupts();
    EndOnBrokenPipe();
    // The batch has finished before WithReportWritten flushes, so its last lines are covered.
    // Standard error is the stream tested for a terminal, since the progress line goes there: it
    // can show even while standard output is redirected. The two descriptors keep their defaults,
    // standard input and standard output.
    return WithReportWritten(RunBatch(options, {std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0}));
}
