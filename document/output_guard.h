// Keeps the outputs of one run from destroying its pictures or each other:
// an output must not be one of the run's input files, nor a file that an
// earlier output of the run wrote, nor the same file as another output of the
// same picture. Files are compared by identity (output/file_identity.h), so
// "a.bmp", "./a.bmp" and a link to it are one file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "output/file_identity.h"

namespace morvalen {

class OutputGuard {
public:
    explicit OutputGuard(std::span<const std::string> inputs);

    // Throws UserError("Cannot save \"<output>\": it is an input picture") or
    // "...: another output is the same file" for the first conflict.
    void Check(std::span<const std::string> outputs) const;

    // Records outputs that have been written.
    void Written(std::span<const std::string> outputs);

private:
    std::vector<FileIdentity> inputs_;   // those that exist
    std::vector<FileIdentity> written_;
};

}  // namespace morvalen
