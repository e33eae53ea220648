// Choosing the colours of per-cell mode: the sprite colour (unless the
// settings fix it) and every cell's ink and paper, for the lowest score
// (colour/seen_difference.h) of the dithered result.
#pragma once

#include <memory>
#include <optional>

#include "colour/packed_picture.h"
#include "colour/seen_difference.h"
#include "core/color_plan.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

struct CellColorChoice {
    ColorPlan plan;
    double score = 0;  // of the conversion with it (colour/seen_difference.h)
    // That conversion's pixels, dithered and encoded: what the C64 shows.
    std::unique_ptr<PackedPicture> result;
};

// Reads WorkPlanes of adjusted, the window after the colour adjustments. The
// window is first moved into the palette's gamut (colour/gamut.h), which both
// the estimate and the dithering work from; the score still measures the
// result against the window itself. The sprite colours are ranked
// (RankSpriteColors); the best few get plans whose cells agree with their
// neighbours (AgreeingCellPlans, with the plain ordered dither's two most used
// colours of each cell among the candidates), which are dithered, encoded and
// scored exactly (in workspaces of their own) under the settings' dithering,
// and the best one kept. Then, under error diffusion (not None or the ordered
// patterns, whose pattern was asked for), the result's pixels are searched
// for the lowest score under the same plan (colour/cell_search.h) from the
// mode's own dithering, a refinement that keeps each mode's look. The
// dithering of the best picture (best_picture.h) takes whichever is seen as
// nearest of that, the ordered 4x4 pattern under the same plan searched, and
// that pattern as it is.
CellColorChoice ChooseCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings);

// What the search of a quick choice needs, copied out of the workspace it
// was made in, so that it can run on another thread.
struct CellSearchJob {
    ConversionSettings settings;
    ColorPlan plan;
    std::unique_ptr<SeenSource> source;      // the adjusted window, as the score sees it
    std::unique_ptr<PackedPicture> inGamut;  // moved into the gamut
    std::unique_ptr<PackedPicture> start;    // the quick choice's result
};

struct QuickCellChoice {
    CellColorChoice choice;
    std::optional<CellSearchJob> search;  // none where the mode is not searched
};

// ChooseCellColors in two steps: the plan and its dithering, then the
// search of its pixels. SearchCellColors touches nothing but the job.
QuickCellChoice ChooseQuickCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings);
CellColorChoice SearchCellColors(const CellSearchJob& job);

}  // namespace morvalen
