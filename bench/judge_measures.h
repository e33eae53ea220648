// Two measures for judging conversions as people see them, beside the
// project's own: the fine grain a picture adds, and its colour seen from a
// distance. Both compare a 320 x 200 result with the window it was made from
// and work in CIE L*a*b* (D65) from sRGB through linear light; every blur is
// Gaussian, its edges repeating the picture's border pixels.
#pragma once

#include "colour/packed_picture.h"

namespace morvalen {

// RMS over the pixels of L* minus its blur of sigma 2, for the result, less
// the same for the source: the lightness grain the result adds over its source.
double AddedGrain(const PackedPicture& source, const PackedPicture& result);

// Mean CIE76 Delta E between source and result, both blurred with sigma 3 in
// linear light and then taken to CIELAB: how far off the colour is at a distance.
double DistantDifference(const PackedPicture& source, const PackedPicture& result);

}  // namespace morvalen
