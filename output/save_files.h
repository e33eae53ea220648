// The raw and program files. Both replace the target only once every byte is
// written, so a failed save leaves an existing file as it was.
#pragma once

#include <string>

#include "core/viewer_machine.h"
#include "core/workspace.h"

namespace morvalen {

// The 16,384 bytes of MemoryImage. Throws UserError naming the file and the reason.
void SaveRaw(const ConversionWorkspace& ws, const std::string& path);

// The program file for machine (see output/program_file.h). Throws UserError.
void SaveProgram(const ConversionWorkspace& ws, const std::string& path, ViewerMachine machine = ViewerMachine::Pal);

}  // namespace morvalen
