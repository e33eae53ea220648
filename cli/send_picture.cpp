#include "cli/send_picture.h"

#include "cli/batch.h"
#include "core/user_error.h"
#include "network/send_program.h"

namespace morvalen {

bool SendPicture(const std::string& name, const CliOptions& options, const PictureDocument& document, std::ostream& out,
                 std::ostream& err) {
    try {
        SendProgram(*options.sendTo, document.ProgramBytes(), options.password);
    } catch (const UserError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return false;
    }
    if (!options.quiet) out << name << ": sent to " << options.sendTo->Text() << '\n';
    return true;
}

}  // namespace morvalen
