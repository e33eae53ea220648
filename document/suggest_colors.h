// Suggesting colours: the set of three different colours whose conversion of
// the captured window scores best under the given colour adjustments,
// dithering mode, serpentine order and ink/paper swap.
#pragma once

#include <array>
#include <cstdint>

#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

struct ColorSuggestion {
    std::array<std::int32_t, 3> colors;  // for slots 1..3, ascending colour numbers
    double score;                        // of the conversion with them (colour/score.h)
};

// Reads only SourcePixels of captured. Ranks all 560 sets by a cheap estimate,
// then converts the most promising few dozen exactly (ApplyDither and
// EncodeImage on a copy of the once-adjusted planes, in workspaces of its own
// on two threads) and returns the one that scores lowest.
ColorSuggestion SuggestColors(const ConversionWorkspace& captured, const ConversionSettings& settings);

// Per cell: the sprite colour whose conversion of the captured window scores
// best under the other settings (ChooseCellColors with the sprite colour
// left open).
std::int32_t SuggestSpriteColor(const ConversionWorkspace& captured, const ConversionSettings& settings);

}  // namespace morvalen
