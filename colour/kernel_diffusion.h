// Error diffusion with the classic kernels (Floyd-Steinberg, Atkinson,
// Jarvis-Judice-Ninke, Stucki, Sierra) in three-colour mode: WorkPlanes
// reduced in place to the three selected colours, in linear light (see
// linear_diffusion.h). Optionally serpentine: odd rows run right to left with
// the kernel mirrored.
#pragma once

#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

// Announces the mode, then quantises row by row with the progress protocol.
// Each pixel takes the selected colour nearest to it in linear light (the
// lower slot on equal distances). mode must be a kernel mode.
void ApplyKernelDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine, ConversionObserver& observer);

}  // namespace morvalen
