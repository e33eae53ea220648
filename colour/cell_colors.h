// An estimate of the best ink and paper for every cell under a sprite colour:
// each cell takes the pair whose colours can show its pixels best when
// dithered. Dithering mixes two colours along the segment between them (in
// linear light), so a pixel costs its distance from the segment of the pair's
// encoding: ink-paper, or ink-sprite colour where the pair turns the sprite
// layer on, whichever is closer to both its pixels. Taking each cell's nearest
// two colours instead leaves most mid-tones out of reach of the dither.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colour/linear_light.h"
#include "core/color_plan.h"
#include "core/workspace.h"

namespace morvalen {

// WorkPlanes (low 8 bits, sRGB) in linear light.
LinearPicture ToLinearPicture(const ConversionWorkspace& ws);

// The picture slightly out of focus (Gaussian, sigma 1 pixel, edges
// repeated), as the score sees it: what a dither has to match is the local
// mean of the picture, not each grain of its texture.
LinearPicture BlurredAsSeen(const LinearPicture& picture);

struct CellPlanEstimate {
    ColorPlan plan;
    double cost = 0;  // the sum over all pixels of their weighted squared distances
};

// For each sprite colour given, in that order, the plan whose cells each take
// the ink and paper (any two of the palette's 16, equal allowed) of lowest
// cost; on equal costs the lower ink, then the lower paper. Works on two threads.
std::vector<CellPlanEstimate> EstimateCellPlans(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                               const LinearPalette& palette);

}  // namespace morvalen
