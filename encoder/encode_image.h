// The encoder stage: roles, every pixel pair, screen colours, sprite layer and
// the sprite colour byte of the viewer. Afterwards WorkPlanes holds exactly
// what the C64 shows.
#pragma once

#include "core/conversion_observer.h"
#include "core/workspace.h"

namespace morvalen {

void EncodeImage(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer);

}  // namespace morvalen
