// Choosing the colours of per-cell mode: the sprite colour (unless the
// settings fix it) and every cell's ink and paper, for the lowest score of the
// dithered result.
#pragma once

#include <memory>

#include "core/color_plan.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

struct CellColorChoice {
    ColorPlan plan;
    double score = 0;  // of the conversion with it (colour/score.h)
    // That conversion: WorkPlanes dithered and encoded, as the C64 shows them.
    std::unique_ptr<ConversionWorkspace> converted;
};

// Reads WorkPlanes of adjusted, the window after the colour adjustments. The
// window is first moved into the palette's gamut (colour/gamut.h), which both
// the estimate and the dithering work from; the score still measures the
// result against the window itself. The sprite colours are ranked
// (RankSpriteColors); the best few get plans whose cells agree with their
// neighbours (AgreeingCellPlans), which are dithered, encoded and scored
// exactly (in workspaces of their own) under the settings' dithering, and the
// best one is returned with its conversion.
CellColorChoice ChooseCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings);

}  // namespace morvalen
