// Colour role assignment: the most frequent selected colour becomes the sprite
// colour; ink and paper follow it in the cyclic slot order, or swapped.
#pragma once

#include "core/conversion_observer.h"
#include "core/workspace.h"

namespace morvalen {

// Writes all three role records and reports their names (ink, paper, sprite).
void AssignRoles(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer);

}  // namespace morvalen
