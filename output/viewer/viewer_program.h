// The head of every C64 program file: load address $0800 and the viewer.
#pragma once

#include <cstdint>
#include <span>

#include "core/workspace.h"

namespace morvalen {

// The constant content of ViewerProgram, sprite colour byte at its initial value.
std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage();

}  // namespace morvalen
