// Error diffusion with the classic kernels (Floyd-Steinberg, Atkinson,
// Jarvis-Judice-Ninke, Stucki, Sierra): WorkPlanes reduced in place to the
// three selected colours, each pixel's error passed on to the neighbours
// ahead of it. Optionally serpentine: odd rows run right to left with the
// kernel mirrored.
#pragma once

#include <cstdint>

#include "colour/nearest_color.h"
#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {


// Stores the quantised colour at (x, y) and adds to each kernel neighbour
// inside the picture its share of each channel's error (before - quantised),
// error * weight / divisor truncated toward zero, clamped to 0..255 as it
// arrives. Shares that would fall outside the row or below the last row are
// dropped. rightToLeft mirrors the kernel. mode must be a kernel mode.
void DiffuseKernelError(ConversionWorkspace& ws, DitherMode mode, int x, int y, bool rightToLeft,
                        std::uint32_t quantised, std::uint32_t before);

// Announces the mode, then quantises row by row with the progress protocol.
void ApplyKernelDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine, const SelectedSlots& slots,
                       ConversionObserver& observer);

}  // namespace morvalen
