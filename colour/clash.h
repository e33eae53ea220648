// Attribute clash: how much more the result jumps at cell edges than in the
// middle of cells, beyond what the picture itself jumps there. Both pictures
// go to linear light, are blurred twice with the score's blur (sigma about
// 1.4 pixels, so that dither grain fades) and go to CIELAB. For every two
// neighbouring pixels, across and down, the excess is how far the result's
// jump (their ΔE 1976) exceeds the source's, or 0. Clash is the mean excess
// over the pairs that straddle a cell edge (pixel 8k+7 to 8k+8) less the mean
// over the pairs in the middle of cells (8k+3 to 8k+4): grain counts on both
// sides and cancels, blocks that the source has no edge for remain.
#pragma once

#include "colour/packed_picture.h"

namespace morvalen {

double Clash(const PackedPicture& source, const PackedPicture& result);

}  // namespace morvalen
