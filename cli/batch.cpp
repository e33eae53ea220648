#include "cli/batch.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "cli/batch_observer.h"
#include "cli/convert_picture.h"
#include "cli/parallel_batch.h"
#include "cli/picture_messages.h"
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

// The run's outputs, checked and recorded one picture at a time also when
// several pictures convert at once.
class SharedGuard {
public:
    explicit SharedGuard(const std::vector<std::string>& inputs) : guard_(inputs) {}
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

// Converts and saves one picture, and with --d64 puts it into its slot of the disk.
bool ConvertInput(std::size_t index, const std::string& input, const CliOptions& options, SharedGuard& guard,
                  PictureDisk* disk, ConversionObserver& observer, std::ostream& out, std::ostream& err) {
    try {
        const std::vector<std::string> outputs = OutputFiles(input, options);
        guard.Check(outputs);
        // Every picture starts from the state right after start-up.
        PictureDocument document;
        ConvertPicture(input, options, document, observer);
        SaveResults(input, options, document);
        guard.Written(outputs);
        if (disk) disk->Put(index, input, document);
        // Scripts rely on the exit code, so a picture cut short converts as in
        // the desktop program, but the command line says so.
        if (document.LoadedPicture().dataEndsEarly) err << ProgramName << ": " << input << ": " << DataEndsEarlyWarning << '\n';
        const ConversionWorkspace& ws = document.Workspace();
        out << input << ": sprite " << ColorNames[ws.SpriteColor.index];
        if (options.settings.colorMode == ColorMode::PerCell)
            out << ", ink and paper per cell";
        else
            out << ", ink " << ColorNames[ws.InkColor.index] << ", paper " << ColorNames[ws.PaperColor.index];
        if (options.score) out << ", score " << FormatScore(document.Score());
        out << '\n';
        return true;
    } catch (const UserError& e) {
        err << ProgramName << ": " << input << ": " << e.what() << '\n';
        return false;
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

int ConvertAll(const CliOptions& options, SharedGuard& guard, PictureDisk* disk, std::ostream& out, std::ostream& err,
               bool showProgress) {
    BatchObserver observer(err, showProgress);
    const auto convert = [&options, &guard, disk](std::size_t index, const std::string& input,
                                                  ConversionObserver& reports, std::ostream& pictureOut,
                                                  std::ostream& pictureErr) {
        return ConvertInput(index, input, options, guard, disk, reports, pictureOut, pictureErr);
    };
    const int jobs = JobCount(options);
    if (jobs > 1) return ConvertInParallel(options.inputs, jobs, convert, observer, out, err);

    // One at a time, through the same steps as in parallel, so that both print alike.
    const std::size_t count = options.inputs.size();
    int status = ExitSuccess;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& input = options.inputs[i];
        observer.Begin(ProgressLabel(i, count, input));
        PictureMessages messages;
        const bool converted = convert(i, input, observer, messages.Out(), messages.Err());
        observer.Clear();
        messages.WriteTo(out, err);
        if (!converted) status = ExitSomeFailed;
    }
    return status;
}

}  // namespace

int RunBatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    SharedGuard guard(options.inputs);
    if (options.diskFile.empty()) return ConvertAll(options, guard, nullptr, out, err, showProgress);
    if (!CheckDisk(options, guard, err)) return ExitSomeFailed;
    PictureDisk disk(options.inputs.size());
    const int status = ConvertAll(options, guard, &disk, out, err, showProgress);
    return SaveDisk(disk, options.diskFile, status, err);
}

}  // namespace morvalen
