#include "document/choose_cell_colors.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <vector>

#include "colour/cell_colors.h"
#include "colour/cell_dither.h"
#include "colour/cell_search.h"
#include "colour/gamut.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "document/best_picture.h"
#include "document/silent_observer.h"
#include "document/two_threads.h"
#include "encoder/encode_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {

namespace {

// How many sprite colours, best estimated first, are converted and scored.
constexpr std::size_t SpriteCandidateCount = 2;

// Sprite colours are ranked on every fourth cell: on photo windows and
// pictures of exact colours alike the same ones come out on top as on every
// cell.
constexpr int RankingSpacing = 4;

// The modes whose pixels the search may place freely: error diffusion
// already gives up any pattern, while None and the ordered modes show the
// pattern that was asked for.
bool Searched(DitherMode mode) {
    return mode != DitherMode::None && mode != DitherMode::Ordered4x4 && mode != DitherMode::Ordered8x8;
}

// The search is a refinement of each mode's own dithering, so that every mode
// keeps its look. The dithering that gives the best picture (best_picture.h)
// is the program's own choice instead: of the mode's dithering searched, the
// ordered 4x4 pattern under the same plan searched and that pattern as it is,
// whichever is seen as nearest. From the pattern the search mostly ends
// calmer; the pattern as it is wins on drawings of flat colour.
bool ChoosesAmongStarts(DitherMode mode) { return mode == BestPictureDither; }

// The picture in the gamut dithered under plan and encoded, in ws: what the C64 shows of it.
void DitheredUnderPlan(const PackedPicture& inGamut, const ColorPlan& plan, DitherMode mode, bool serpentine,
                       ConversionWorkspace& ws, PackedPicture& into) {
    SilentObserver silent;
    WriteWorkPixels(inGamut, ws);
    ApplyCellDither(ws, plan, mode, serpentine, silent);
    EncodeImage(plan, ws, silent);
    ReadWorkPixels(ws, into);
}

}  // namespace

QuickCellChoice ChooseQuickCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings) {
    std::vector<std::int32_t> sprites;
    if (settings.spriteColor) {
        sprites.push_back(*settings.spriteColor);
    } else {
        sprites.resize(PaletteSize);
        std::iota(sprites.begin(), sprites.end(), 0);
    }
    auto window = std::make_unique<PackedPicture>();
    ReadWorkPixels(adjusted, *window);
    const LinearPalette palette = ToLinearPalette(settings.palette);
    auto inGamut = std::make_unique<PackedPicture>(*window);
    MapToGamut(*inGamut, palette);

    // The sprite colours are ranked by the plans of cells chosen alone, on
    // the picture as the score sees it (slightly blurred) and on the sharp
    // picture: the blur mixes each cell with its neighbours, which misleads
    // the estimate where cells hold few and exact colours, as in pixel art.
    // The best few on the blurred picture and the best one on the sharp get
    // plans whose cells agree with their neighbours on that picture, and each
    // of those plans is converted.
    const LinearPicture sharp = ToLinearPicture(*inGamut);
    const LinearPicture blurred = BlurredAsSeen(sharp);
    std::vector<std::int32_t> sharpSprites = sprites;
    if (sprites.size() > 1) {
        sprites = RankSpriteColors(blurred, sprites, RankingSpacing, palette);
        sprites.resize(SpriteCandidateCount);
        sharpSprites = RankSpriteColors(sharp, sharpSprites, RankingSpacing, palette);
    }
    sharpSprites.resize(1);
    const CellPicks picks = MostUsedPerCell(*inGamut, settings.palette, OrderedThresholds{});
    std::vector<CellPlanEstimate> candidates = AgreeingCellPlans(blurred, sprites, palette, picks);
    candidates.push_back(std::move(AgreeingCellPlans(sharp, sharpSprites, palette, picks).front()));

    auto source = std::make_unique<SeenSource>(*window);
    std::vector<std::unique_ptr<PackedPicture>> results(candidates.size());
    std::vector<double> scores(candidates.size());
    std::atomic<std::size_t> next{0};
    const auto convert = [&] {
        const auto ws = NewWorkspace();
        ws->Palette = settings.palette;
        for (std::size_t k; (k = next++) < candidates.size();) {
            results[k] = std::make_unique<PackedPicture>();
            DitheredUnderPlan(*inGamut, candidates[k].plan, settings.dither, settings.serpentine, *ws, *results[k]);
            scores[k] = SeenDifference(*source, *results[k]);
        }
    };
    OnTwoThreads(convert);
    // The lowest score; on equal scores the earlier candidate, whichever
    // thread finished first.
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (scores[k] < scores[best]) best = k;
    CellColorChoice choice;
    choice.plan = candidates[best].plan;
    choice.score = scores[best];
    choice.result = std::move(results[best]);
    QuickCellChoice quick;
    if (Searched(settings.dither))
        quick.search = CellSearchJob{settings, choice.plan, std::move(source), std::move(inGamut),
                                     std::make_unique<PackedPicture>(*choice.result)};
    quick.choice = std::move(choice);
    return quick;
}

CellColorChoice SearchCellColors(const CellSearchJob& job) {
    const LinearPalette palette = ToLinearPalette(job.settings.palette);
    const LinearPicture sharp = ToLinearPicture(*job.inGamut);
    const SeenSource& source = *job.source;
    const auto ws = NewWorkspace();
    ws->Palette = job.settings.palette;
    SilentObserver silent;
    CellColorChoice choice;
    choice.plan = job.plan;
    choice.result = std::make_unique<PackedPicture>();
    // The picture searched from start into into, encoded; its score.
    const auto search = [&](const PackedPicture& start, PackedPicture& into) {
        std::vector<std::uint8_t> shown = ShownColors(start, job.plan, job.settings.palette);
        SearchCellPicture(sharp, palette, job.plan, shown);
        for (int i = 0; i < PixelCount; ++i) into[i] = job.settings.palette[shown[i]];
        WriteWorkPixels(into, *ws);
        EncodeImage(job.plan, *ws, silent);
        ReadWorkPixels(*ws, into);
        return SeenDifference(source, into);
    };
    choice.score = search(*job.start, *choice.result);
    if (!ChoosesAmongStarts(job.settings.dither)) return choice;
    // The ordered 4x4 pattern under the same plan, as it is and searched.
    const auto pattern = std::make_unique<PackedPicture>();
    DitheredUnderPlan(*job.inGamut, job.plan, DitherMode::Ordered4x4, false, *ws, *pattern);
    const double patternScore = SeenDifference(source, *pattern);
    const auto fromPattern = std::make_unique<PackedPicture>();
    const double searchedPatternScore = search(*pattern, *fromPattern);
    // The lowest score; on equal scores the one named first.
    if (searchedPatternScore < choice.score) {
        *choice.result = *fromPattern;
        choice.score = searchedPatternScore;
    }
    if (patternScore < choice.score) {
        *choice.result = *pattern;
        choice.score = patternScore;
    }
    return choice;
}

CellColorChoice ChooseCellColors(const ConversionWorkspace& adjusted, const ConversionSettings& settings) {
    QuickCellChoice quick = ChooseQuickCellColors(adjusted, settings);
    if (!quick.search) return std::move(quick.choice);
    return SearchCellColors(*quick.search);
}

}  // namespace morvalen
