/*
 * Refuses an output that would overwrite an input or another output of the same run, by comparing
 * file identities. The constructor notes the inputs, Check tests a picture's outputs before they
 * are saved, and Written notes them afterwards for the checks of later pictures.
 */
#include "document/output_guard.h"

#include <algorithm>

#include "core/user_error.h"
#include "output/save_error.h"

namespace morvalen {

namespace {

bool Contains(const std::vector<FileIdentity>& files, const FileIdentity& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

OutputGuard::OutputGuard(std::span<const std::string> inputs) {
    for (const std::string& input : inputs)
        if (const auto file = IdentifyFile(input); file && file->newName.empty()) inputs_.push_back(*file);
}

void OutputGuard::Check(std::span<const std::string> outputs) const {
    // Works on a copy, so that outputs of this call are also compared with each other while
    // written_ stays as it was.
    std::vector<FileIdentity> seen = written_;
    for (const std::string& output : outputs) {
        const auto file = IdentifyFile(output);
        if (!file) continue;  // the save reports why it cannot write there
        if (Contains(inputs_, *file)) throw UserError(SaveErrorMessage(output, "it is an input picture"));
        if (Contains(seen, *file)) throw UserError(SaveErrorMessage(output, "another output is the same file"));
        seen.push_back(*file);
    }
}

void OutputGuard::Written(std::span<const std::string> outputs) {
    for (const std::string& output : outputs)
        if (const auto file = IdentifyFile(output)) written_.push_back(*file);
}

}  // namespace morvalen
