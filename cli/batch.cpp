#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>

#include "cli/convert_picture.h"
#include "cli/parallel_batch.h"
#include "cli/picture_messages.h"
#include "cli/progress_line.h"
#include "cli/send_picture.h"
#include "cli/shown_name.h"
#include "core/interruption.h"
#include "core/palette.h"
#include "core/user_error.h"
#include "document/picture_disk.h"
#include "document/output_guard.h"

namespace morvalen {

namespace {

// Two decimals, as "12.34".
std::string FormatScore(double score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score);
    return text;
}

// The inputs that are files: standard input is none, even beside a file named "-".
std::vector<std::string> InputFiles(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    std::ranges::copy_if(inputs, std::back_inserter(files), [](const std::string& input) { return input != StandardStream; });
    return files;
}

// The run's outputs, checked and recorded one picture at a time also when
// several pictures convert at once.
class SharedGuard {
public:
    explicit SharedGuard(const std::vector<std::string>& inputs) : guard_(InputFiles(inputs)) {}
    void Check(const std::vector<std::string>& outputs) {
        const std::lock_guard lock(mutex_);
        guard_.Check(outputs);
    }
    void Written(const std::vector<std::string>& outputs) {
        const std::lock_guard lock(mutex_);
        guard_.Written(outputs);
    }

private:
    std::mutex mutex_;
    OutputGuard guard_;
};

// Converts and saves one picture, with --d64 puts it into its slot of the disk,
// and with --send runs it on the C64.
InputOutcome ConvertInput(std::size_t index, const std::string& input, const CliOptions& options, const BatchConsole& console,
                  SharedGuard& guard, PictureDisk* disk, ConversionObserver& observer, std::ostream& out,
                  std::ostream& err) {
    const std::string name = InputName(input);
    const std::string shown = ShownName(name);
    try {
        const std::vector<std::string> outputs = OutputFiles(input, options);
        guard.Check(outputs);
        // Every picture starts from the state right after start-up.
        PictureDocument document;
        ConvertPicture(input, options, console.inputFd, document, observer);
        SaveResults(input, options, console.outputFd, document);
        guard.Written(outputs);
        if (disk) disk->Put(index, name, document);
        // With --send, once its files are written and its line printed.
        const auto sent = [&] {
            if (!options.sendTo) return InputOutcome::Converted;
            return SendPicture(shown, options, document, out, err) ? InputOutcome::Converted : InputOutcome::Failed;
        };
        if (options.quiet) return sent();
        // Scripts rely on the exit code, so a picture cut short converts as in
        // the desktop program, but the command line says so.
        if (document.LoadedPicture().dataEndsEarly) err << ProgramName << ": " << shown << ": " << DataEndsEarlyWarning << '\n';
        const ConversionWorkspace& ws = document.Workspace();
        out << shown << ": sprite " << ColorNames[ws.SpriteColor.index];
        if (document.Finished())
            out << ", as saved";
        else if (options.settings.colorMode == ColorMode::PerCell)
            out << ", ink and paper per cell";
        else
            out << ", ink " << ColorNames[ws.InkColor.index] << ", paper " << ColorNames[ws.PaperColor.index];
        if (options.score) out << ", score " << FormatScore(document.Score());
        out << '\n';
        return sent();
    } catch (const UserError& e) {
        err << ProgramName << ": " << shown << ": " << e.what() << '\n';
        return InputOutcome::Failed;
    } catch (const Interrupted&) {
        return InputOutcome::NotDone;
    }
}

// Whether the disk image can take every picture and may be written where it
// is asked for, before anything is converted; if not, says why on err. Its
// name is then claimed, so that no picture's own file may take it.
bool CheckDisk(const CliOptions& options, SharedGuard& guard, std::ostream& err) {
    if (const auto problem = PictureDisk::SpaceProblem(options.inputs.size())) {
        err << ProgramName << ": " << options.diskFile << ": " << *problem << '\n';
        return false;
    }
    const std::vector<std::string> disk = {options.diskFile};
    try {
        guard.Check(disk);
    } catch (const UserError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return false;
    }
    guard.Written(disk);
    return true;
}

// Writes the converted pictures to the disk image, unless none was converted.
int SaveDisk(const PictureDisk& disk, const std::string& path, int status, std::ostream& err) {
    if (disk.Empty()) return status;
    try {
        disk.Save(path);
        return status;
    } catch (const UserError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitSomeFailed;
    }
}

// The folder of -d, made with its parents when missing; if it cannot be, says
// why on err. A folder that cannot be written into is refused before anything
// is converted, rather than for each picture in turn.
bool MakeOutputFolder(const std::string& folder, std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (!error && ::access(folder.c_str(), W_OK | X_OK) != 0) error = std::error_code(errno, std::system_category());
    if (!error) return true;
    err << ProgramName << ": " << folder << ": cannot write into this folder: " << error.message() << '\n';
    return false;
}

int ConvertAll(const CliOptions& options, const BatchConsole& console, SharedGuard& guard, PictureDisk* disk) {
    // Standard output carries a picture's file; its line goes with the other messages.
    std::ostream& out = WritesStandardOutput(options) ? console.err : console.out;
    const std::size_t count = options.inputs.size();
    ProgressLine progress(console.err, console.errIsTerminal && !options.quiet, count);
    const auto convert = [&options, &console, &guard, disk](std::size_t index, const std::string& input,
                                                            ConversionObserver& reports, std::ostream& pictureOut,
                                                            std::ostream& pictureErr) {
        return ConvertInput(index, input, options, console, guard, disk, reports, pictureOut, pictureErr);
    };
    const int jobs = JobCount(options);
    int status = ExitSuccess;
    if (jobs > 1) {
        status = ConvertInParallel(options.inputs, jobs, convert, progress, out, console.err);
    } else {
        // One at a time, through the same steps as in parallel, so that both print alike.
        for (std::size_t i = 0; i < count && InterruptSignal() == 0; ++i) {
            PictureMessages messages;
            const InputOutcome outcome = convert(i, options.inputs[i], progress, messages.Out(), messages.Err());
            if (outcome == InputOutcome::NotDone) break;
            if (!messages.Empty()) progress.Clear();
            messages.WriteTo(out, console.err);
            progress.PictureDone();
            if (outcome == InputOutcome::Failed) status = ExitSomeFailed;
        }
    }
    progress.Clear();
    if (const int signal = InterruptSignal(); signal != 0) {
        console.err << ProgramName << ": interrupted: " << progress.Done() << " of " << count << " pictures done\n";
        return InterruptExitStatus(signal);
    }
    return status;
}

}  // namespace

int RunBatch(const CliOptions& options, const BatchConsole& console) {
    SharedGuard guard(options.inputs);
    if (!options.outputDir.empty() && !MakeOutputFolder(options.outputDir, console.err)) return ExitSomeFailed;
    if (options.diskFile.empty()) return ConvertAll(options, console, guard, nullptr);
    if (!CheckDisk(options, guard, console.err)) return ExitSomeFailed;
    PictureDisk disk(options.inputs.size());
    const int status = ConvertAll(options, console, guard, &disk);
    // Interrupted, the batch leaves the disk image unwritten, as it would any picture not done.
    if (InterruptSignal() != 0) return status;
    return SaveDisk(disk, options.diskFile, status, console.err);
}

}  // namespace morvalen
