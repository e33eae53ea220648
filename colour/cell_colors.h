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
#include "colour/packed_picture.h"
#include "colour/plain_ordered_dither.h"

namespace morvalen {

LinearPicture ToLinearPicture(const PackedPicture& picture);

// The picture slightly out of focus (Gaussian, sigma 1 pixel, edges
// repeated), as the score sees it: what a dither has to match is the local
// mean of the picture, not each grain of its texture.
LinearPicture BlurredAsSeen(const LinearPicture& picture);

struct CellPlanEstimate {
    ColorPlan plan;
    double cost = 0;  // the sum over all pixels of their weighted squared distances
};

// The sprite colours given, best first: by the sum over a sample of the cells
// (every spacing-th of each row, the rows shifted by half the spacing: with
// 2, a checkerboard) of the least cost of an ink and paper under each (any
// two of the palette's 16, equal allowed); equal sums keep the order given. A sprite
// colour serves the whole picture, so a sample ranks them as all the cells
// do, at a part of the work. Works on two threads.
std::vector<std::int32_t> RankSpriteColors(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                           int spacing, const LinearPalette& palette);

// For each sprite colour given, in that order, a plan whose neighbouring
// cells agree where the picture lets them. Cells chosen alone show blocks of
// another hue beside each other wherever their pairs miss the picture in
// different ways: each misses by the part of its pixels that its mixes cannot
// reach, and a change of that miss at a cell's edge is an edge the picture
// does not have; and where the picture is smooth, cells of other colours show
// another texture even where their mixes meet. So every cell takes one of its
// few pairs of lowest cost, or one of its picks (both ways round), the one
// that costs least together with how far its misses along each edge differ
// from its neighbours' along the same edge and how many of its colours they
// do not share where the picture is smooth across the edge; a few sweeps over
// the cells, each re-chosen given its neighbours, settle the plan. picks
// holds two colours for every cell, such as the plain ordered dither's most
// used (plain_ordered_dither.h). The cost is the sum of the cells' costs.
// Works on two threads.
std::vector<CellPlanEstimate> AgreeingCellPlans(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                               const LinearPalette& palette, const CellPicks& picks);

}  // namespace morvalen
