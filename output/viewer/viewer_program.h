// The viewers that head C64 program files: the PAL block the workspace carries
// (load address $0800) and the viewer for any C64 (load address $0801).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/workspace.h"
#include "output/viewer/viewer_any_labels.h"

namespace morvalen {

// The constant content of ViewerProgram, sprite colour byte at its initial value.
std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage();

// Load address (2 bytes) plus the viewer for $0801-$0DFF, so that the memory
// image that follows it lands at $0E00 as behind the PAL viewer.
inline constexpr int AnyViewerProgramSize = 2 + 0x0E00 - viewer_any_labels::load;
// Offset of its sprite colour byte, load address counted.
inline constexpr int AnyViewerSpriteColorOffset = 2 + viewer_any_labels::colour - viewer_any_labels::load;

// The viewer for any C64, load address first, showing sprites in spriteColor
// (a palette index; its low 8 bits are stored).
std::array<std::uint8_t, AnyViewerProgramSize> AnyViewerProgram(std::int32_t spriteColor);

// A fresh workspace, as after start-up: zero-filled, the PAL viewer in place.
// On the heap: the buffers are far too large for a stack.
inline std::unique_ptr<ConversionWorkspace> NewWorkspace() {
    return std::make_unique<ConversionWorkspace>(ViewerProgramImage());
}

}  // namespace morvalen
