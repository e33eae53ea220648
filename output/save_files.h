// The raw and program files. Both replace the target only once every byte is
// written, so a failed save leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/viewer_machine.h"
#include "core/workspace.h"

namespace morvalen {

// The 16,384 bytes of MemoryImage. Throws UserError naming the file and the reason.
void SaveRaw(const ConversionWorkspace& ws, const std::string& path);

// The size of a program file for PAL (ViewerProgram, 1,538 bytes, then
// MemoryImage); the one for any C64 is a byte shorter. A disk image holds the
// same bytes as its files.
inline constexpr std::size_t ProgramFileSize = ViewerProgramSize + MemoryImageSize;

// The program file for machine (see output/program_file.h). Throws UserError.
void SaveProgram(const ConversionWorkspace& ws, const std::string& path, ViewerMachine machine = ViewerMachine::Pal);

}  // namespace morvalen
