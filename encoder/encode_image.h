// The encoder stage: every pixel pair, screen colours, sprite layer and the
// sprite colour byte of the viewer. Afterwards WorkPlanes holds exactly what
// the C64 shows.
#pragma once

#include "core/color_plan.h"
#include "core/conversion_observer.h"
#include "core/workspace.h"

namespace morvalen {

// Three-colour mode: assigns the roles from the dithered picture (reporting
// them), then encodes the plan whose cells all take that ink and paper.
void EncodeImage(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer);

// Encodes every pair in the colours of its cell. Both screen matrices hold the
// cells' bytes; the bytes after the 1,000 cells hold the first cell's byte, as
// a three-colour picture's do. The workspace's roles become the plan's sprite
// colour and the first cell's ink and paper.
void EncodeImage(const ColorPlan& plan, ConversionWorkspace& ws, ConversionObserver& observer);

}  // namespace morvalen
