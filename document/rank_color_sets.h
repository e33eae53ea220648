// A cheap estimate of how well each set of three colours can show a picture,
// to pick the few sets worth converting and scoring exactly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colour/packed_picture.h"
#include "core/display_palette.h"

namespace morvalen {

// Three different palette indices in ascending order.
using ColorSet = std::array<std::int32_t, 3>;

// 16 colours taken three at a time.
inline constexpr int ColorSetCount = 560;

// All sets, ascending within each set, in order of their colour numbers.
std::vector<ColorSet> AllColorSets();

// All sets ordered by their estimate for the adjusted window under the
// palette's colours, lowest (best) first; equal estimates keep the order of
// AllColorSets. Made for photos.
std::vector<ColorSet> RankColorSets(const PackedPicture& adjusted, const PaletteColors& paletteColors);

// A window drawn in at most this many distinct colours (pixel art, a picture
// already in C64 colours) is also ranked by RankFewColorSets.
inline constexpr int FewColors = 64;

// For a window of at most FewColors distinct colours, all sets ordered by the
// mean distance (CIELAB) of its pixels to the nearest colour of the set, lowest
// first, equal ones in the order of AllColorSets; for any other window, none.
// A picture drawn in three C64 colours ranks them first, where the blocks of
// RankColorSets see only their mixtures.
std::vector<ColorSet> RankFewColorSets(const PackedPicture& adjusted, const PaletteColors& paletteColors);

}  // namespace morvalen
