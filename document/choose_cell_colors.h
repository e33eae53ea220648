// Choosing the colours of per-cell mode: the sprite colour (unless the
// settings fix it) and every cell's ink and paper, for the lowest score of the
// dithered result.
#pragma once

#include "core/color_plan.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

struct CellColorChoice {
    ColorPlan plan;
    double score = 0;  // of the conversion with it (colour/score.h)
};

// Reads WorkPlanes of adjusted, the window after the colour adjustments. Each
// sprite colour tried gets the plans of EstimateCellPlans on the picture as
// the score sees it (slightly blurred) and on the sharp picture; the two best
// of each are dithered, encoded and scored exactly (in a workspace of their
// own) under the settings' dithering, and the best one is returned.
CellColorChoice ChooseCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings);

}  // namespace morvalen
