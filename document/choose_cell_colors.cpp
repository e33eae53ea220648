#include "document/choose_cell_colors.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "colour/cell_colors.h"
#include "colour/cell_dither.h"
#include "colour/gamut.h"
#include "colour/score.h"
#include "document/silent_observer.h"
#include "encoder/encode_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {

namespace {

// How many sprite colours, best estimated first, are converted and scored.
constexpr std::size_t SpriteCandidateCount = 2;

}  // namespace

CellColorChoice ChooseCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings) {
    std::vector<std::int32_t> sprites;
    if (settings.spriteColor) {
        sprites.push_back(*settings.spriteColor);
    } else {
        sprites.resize(PaletteSize);
        std::iota(sprites.begin(), sprites.end(), 0);
    }
    const LinearPalette palette = ToLinearPalette(settings.palette);
    const auto inGamut = NewWorkspace();
    inGamut->WorkPlanes = adjusted.WorkPlanes;
    MapToGamut(*inGamut, palette);

    // Estimated on the picture as the score sees it (slightly blurred) and on
    // the sharp picture: the blur mixes each cell with its neighbours, which
    // misleads the estimate where cells hold few and exact colours, as in
    // pixel art. The best few plans of each are converted.
    const LinearPicture picture = ToLinearPicture(*inGamut);
    std::vector<CellPlanEstimate> candidates;
    for (const bool blurred : {true, false}) {
        std::vector<CellPlanEstimate> estimates =
            EstimateCellPlans(blurred ? BlurredAsSeen(picture) : picture, sprites, palette);
        std::stable_sort(estimates.begin(), estimates.end(),
                         [](const CellPlanEstimate& a, const CellPlanEstimate& b) { return a.cost < b.cost; });
        estimates.resize(std::min(estimates.size(), SpriteCandidateCount));
        for (CellPlanEstimate& e : estimates) candidates.push_back(std::move(e));
    }

    const auto window = std::make_unique<PackedPicture>();
    ReadWorkPixels(adjusted, *window);
    const auto source = std::make_unique<BlurredLab>();
    ToBlurredLab(*window, *source);

    auto ws = NewWorkspace();
    const auto result = std::make_unique<PackedPicture>();
    SilentObserver silent;
    CellColorChoice choice;
    for (const CellPlanEstimate& candidate : candidates) {
        ws->WorkPlanes = inGamut->WorkPlanes;
        ws->Palette = settings.palette;
        ApplyCellDither(*ws, candidate.plan, settings.dither, settings.serpentine, silent);
        EncodeImage(candidate.plan, *ws, silent);
        ReadWorkPixels(*ws, *result);
        const double score = ScoreAgainst(*source, *result);
        if (!choice.converted || score < choice.score) {
            choice.plan = candidate.plan;
            choice.score = score;
            // The better conversion is kept, the other workspace used for the next.
            std::swap(choice.converted, ws);
            if (!ws) ws = NewWorkspace();
        }
    }
    return choice;
}

}  // namespace morvalen
