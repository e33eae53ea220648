#include "output/viewer/viewer_program.h"
#include "document/suggest_colors.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/score.h"
#include "colour/seen_difference.h"
#include "document/choose_cell_colors.h"
#include "document/rank_color_sets.h"
#include "document/silent_observer.h"
#include "document/two_threads.h"
#include "encoder/encode_image.h"

namespace morvalen {

namespace {

// How many of the best-estimated sets are converted and scored exactly. On
// photo windows a set within 2 % of the best was never ranked below
// fourteenth; the rest is margin for pictures unlike them.
constexpr int CandidateCount = 32;

// How many more come from the ranking of a window drawn in few colours.
constexpr int FewColorCandidateCount = 8;

struct Candidate {
    ColorSet colors;
    double score = 0;
};

// Converts and scores candidates[next++] until none is left, in a workspace of
// its own that starts each conversion from the adjusted planes.
void ScoreCandidates(const ConversionWorkspace& adjusted, const SeenSource& source, const ConversionSettings& settings,
                     std::vector<Candidate>& candidates, std::atomic<int>& next) {
    const auto ws = NewWorkspace();
    const auto result = std::make_unique<PackedPicture>();
    SilentObserver observer;
    for (int k; (k = next++) < static_cast<int>(candidates.size());) {
        ws->WorkPlanes = adjusted.WorkPlanes;
        ws->SelectedColors = candidates[k].colors;
        ws->Palette = settings.palette;
        ApplyDither(*ws, settings.dither, settings.serpentine, observer);
        EncodeImage(*ws, settings.swapInkPaper, observer);
        ReadWorkPixels(*ws, *result);
        candidates[k].score = SeenDifference(source, *result);
    }
}

}  // namespace

ColorSuggestion SuggestColors(const ConversionWorkspace& captured, const ConversionSettings& settings) {
    const auto adjusted = NewWorkspace();
    adjusted->SourcePixels = captured.SourcePixels;
    ApplyAdjustments(*adjusted, settings);
    const auto window = std::make_unique<PackedPicture>();
    ReadWorkPixels(*adjusted, *window);
    const auto source = std::make_unique<SeenSource>(*window);

    std::vector<Candidate> candidates;
    const auto add = [&](const std::vector<ColorSet>& ranked, int count) {
        for (int k = 0; k < count && k < static_cast<int>(ranked.size()); ++k) {
            const auto same = [&](const Candidate& c) { return c.colors == ranked[k]; };
            if (std::none_of(candidates.begin(), candidates.end(), same)) candidates.push_back({ranked[k]});
        }
    };
    add(RankFewColorSets(*window, settings.palette), FewColorCandidateCount);
    add(RankColorSets(*window, settings.palette), CandidateCount);

    std::atomic<int> next{0};
    OnTwoThreads([&] { ScoreCandidates(*adjusted, *source, settings, candidates, next); });

    // The lowest score; on equal scores the earlier candidate, so that the
    // answer does not depend on which thread finished first.
    const Candidate* best = &candidates.front();
    for (const Candidate& c : candidates)
        if (c.score < best->score) best = &c;
    return {best->colors, best->score};
}

std::int32_t SuggestSpriteColor(const ConversionWorkspace& captured, const ConversionSettings& settings) {
    const auto adjusted = NewWorkspace();
    adjusted->SourcePixels = captured.SourcePixels;
    ApplyAdjustments(*adjusted, settings);
    ConversionSettings open = settings;
    open.spriteColor.reset();
    return ChooseCellColors(*adjusted, open).plan.sprite;
}

}  // namespace morvalen
