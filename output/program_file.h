// The C64 program file of the last conversion: a viewer, then the memory image
// that it moves into VIC-II bank 1 and shows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/viewer_machine.h"
#include "core/workspace.h"

namespace morvalen {

// Pal: the workspace's ViewerProgram as the last conversion left it, then the
// MemoryImage (17,922 bytes). Any: the viewer for any C64 carrying the palette
// index of SpriteColor, then the MemoryImage (17,921 bytes); in both the image
// loads to $0E00.
std::vector<std::uint8_t> ProgramFile(const ConversionWorkspace& ws, ViewerMachine machine);

}  // namespace morvalen
