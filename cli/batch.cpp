#include "cli/batch.h"

#include <cstdio>
#include <string>

#include "cli/batch_observer.h"
#include "cli/convert_picture.h"
#include "core/user_error.h"
#include "document/output_guard.h"

namespace morvalen {

namespace {

// Scripts rely on the exit code, so a picture cut short converts as in the
// desktop program, but the command line says so.
// Two decimals, as "12.34".
std::string FormatScore(double score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score);
    return text;
}

constexpr std::string_view DataEndsEarlyWarning = "the picture data ends early; the rest is grey";

}  // namespace

int RunBatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    BatchObserver observer(err, showProgress);
    OutputGuard guard(options.inputs);
    const std::size_t count = options.inputs.size();
    int status = ExitSuccess;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& input = options.inputs[i];
        observer.Begin("[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " + input);
        try {
            const std::vector<std::string> outputs = OutputFiles(input, options);
            guard.Check(outputs);
            // Every picture starts from the state right after start-up.
            PictureDocument document;
            ConvertPicture(input, options, document, observer);
            SaveResults(input, options, document);
            guard.Written(outputs);
            observer.Clear();
            if (document.LoadedPicture().dataEndsEarly) err << ProgramName << ": " << input << ": " << DataEndsEarlyWarning << '\n';
            out << input << ": sprite " << observer.Sprite() << ", ink " << observer.Ink() << ", paper "
                << observer.Paper();
            if (options.score) out << ", score " << FormatScore(document.Score());
            out << '\n' << std::flush;
        } catch (const UserError& e) {
            observer.Clear();
            err << ProgramName << ": " << input << ": " << e.what() << '\n';
            status = ExitSomeFailed;
        }
    }
    return status;
}

}  // namespace morvalen
