// Dithering per cell: reduces WorkPlanes in place, in linear light, to the
// colours a plan allows. Each double-width pixel pair shows either its cell's
// ink and paper or its ink and the sprite colour, as the encoder can show it;
// the pair chooses before its first pixel is quantised, by which of the two
// lies closer to both its pixels, and each pixel then takes the nearer colour
// of that choice.
#pragma once

#include "core/color_plan.h"
#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

// Every mode: None quantises each pixel plainly; the ordered modes compare each
// pixel's place between the pair's two colours with the Bayer threshold; Custom
// diffuses a half of the error to the right and a quarter below and below-left
// (within the picture); the kernel modes diffuse with their kernels, serpentine
// when asked. Announces the mode and reports progress per row.
void ApplyCellDither(ConversionWorkspace& ws, const ColorPlan& plan, DitherMode mode, bool serpentine,
                     ConversionObserver& observer);

}  // namespace morvalen
