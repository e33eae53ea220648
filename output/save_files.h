// The raw and program files. Both replace the target only once every byte is
// written, so a failed save leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace morvalen {

// The 16,384 bytes of MemoryImage. Throws UserError naming the file and the reason.
void SaveRaw(const ConversionWorkspace& ws, const std::string& path);

// The bytes of a program file: ViewerProgram (1,538 bytes) then MemoryImage,
// 17,922 bytes. A disk image holds the same bytes as its files.
inline constexpr std::size_t ProgramFileSize = ViewerProgramSize + MemoryImageSize;
std::vector<std::uint8_t> ProgramFileBytes(const ConversionWorkspace& ws);

// ProgramFileBytes as a file. Throws UserError.
void SaveProgram(const ConversionWorkspace& ws, const std::string& path);

}  // namespace morvalen
