// Sends a converted picture's program file to the C64 that --send names,
// once its files are written; a failed send leaves them as they are.
#pragma once

#include <ostream>

#include "cli/options.h"
#include "document/picture_document.h"

namespace morvalen {

// Prints "<input>: sent to HOST" on out (unless --quiet), or
// "morvalen-convert: <why not>" on err; true when the C64 runs it.
bool SendPicture(const std::string& name, const CliOptions& options, const PictureDocument& document, std::ostream& out,
                 std::ostream& err);

}  // namespace morvalen
