#include "document/choose_cell_colors.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "colour/cell_colors.h"
#include "colour/cell_dither.h"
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
    // Estimated on the picture as the score sees it (slightly blurred) and on
    // the sharp picture: the blur mixes each cell with its neighbours, which
    // misleads the estimate where cells hold few and exact colours, as in
    // pixel art. The best few plans of each are converted.
    const LinearPicture picture = ToLinearPicture(adjusted);
    const LinearPalette palette = ToLinearPalette(settings.palette);
    std::vector<CellPlanEstimate> candidates;
    for (const bool blurred : {true, false}) {
        std::vector<CellPlanEstimate> estimates =
            EstimateCellPlans(blurred ? BlurredAsSeen(picture) : picture, sprites, palette);
        std::stable_sort(estimates.begin(), estimates.end(),
                         [](const CellPlanEstimate& a, const CellPlanEstimate& b) { return a.cost < b.cost; });
        estimates.resize(std::min(estimates.size(), SpriteCandidateCount));
        for (CellPlanEstimate& e : estimates) candidates.push_back(std::move(e));
    }
    const std::vector<CellPlanEstimate>& estimates = candidates;

    const auto window = std::make_unique<PackedPicture>();
    ReadWorkPixels(adjusted, *window);
    const auto source = std::make_unique<BlurredLab>();
    ToBlurredLab(*window, *source);

    const auto ws = NewWorkspace();
    ws->Palette = settings.palette;
    const auto result = std::make_unique<PackedPicture>();
    SilentObserver silent;
    CellColorChoice choice;
    for (std::size_t k = 0; k < estimates.size(); ++k) {
        ws->WorkPlanes = adjusted.WorkPlanes;
        ApplyCellDither(*ws, estimates[k].plan, settings.dither, settings.serpentine, silent);
        EncodeImage(estimates[k].plan, *ws, silent);
        ReadWorkPixels(*ws, *result);
        const double score = ScoreAgainst(*source, *result);
        if (k == 0 || score < choice.score) choice = {estimates[k].plan, score};
    }
    return choice;
}

}  // namespace morvalen
