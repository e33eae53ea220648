#include "cli/batch.h"

#include "cli/batch_observer.h"
#include "cli/convert_picture.h"
#include "core/user_error.h"

namespace morvalen {

int RunBatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    BatchObserver observer(err, showProgress);
    const std::size_t count = options.inputs.size();
    int status = ExitSuccess;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& input = options.inputs[i];
        observer.Begin("[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " + input);
        try {
            // Every picture starts from the state right after start-up.
            PictureDocument document;
            ConvertPicture(input, options, document, observer);
            SaveResults(input, options, document);
            observer.Clear();
            out << input << ": sprite " << observer.Sprite() << ", ink " << observer.Ink() << ", paper "
                << observer.Paper() << '\n'
                << std::flush;
        } catch (const UserError& e) {
            observer.Clear();
            err << ProgramName << ": " << input << ": " << e.what() << '\n';
            status = ExitSomeFailed;
        }
    }
    return status;
}

}  // namespace morvalen
