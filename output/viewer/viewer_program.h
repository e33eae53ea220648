// The head of every C64 program file: load address $0800 and the viewer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/workspace.h"

namespace morvalen {

// The constant content of ViewerProgram, sprite colour byte at its initial value.
std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage();

// A fresh workspace, as after start-up: zero-filled, this viewer in place.
// On the heap: the buffers are far too large for a stack.
inline std::unique_ptr<ConversionWorkspace> NewWorkspace() {
    return std::make_unique<ConversionWorkspace>(ViewerProgramImage());
}

}  // namespace morvalen
