// The palette's gamut: every colour a C64 picture can show once the eye (or
// the score) blurs its pixels together is a mean of palette colours in linear
// light, a point of the convex hull of the 16 colours. A colour outside it is
// shown by the point of the hull of the same CIELAB hue and lightness with the
// most chroma: chroma gives way, the hue does not, so an orange the palette
// cannot reach stays orange rather than turning pink. Choosing
// colours for the colour itself, by distances in linear light, goes astray far
// outside the hull.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "colour/linear_light.h"
#include "colour/packed_picture.h"

namespace morvalen {

// A triangle of palette colours in the hull's boundary, every palette colour
// on its inner side (normal . c <= offset, the normal of unit length).
struct GamutFacet {
    std::array<LinearRgb, 3> corners;
    LinearRgb normal;
    float offset;
};

// Every triangle of palette colours in the hull's boundary; where more than
// three colours share a boundary plane, all their triangles, which together
// cover it.
std::vector<GamutFacet> GamutFacets(const LinearPalette& palette);

bool InGamut(const std::vector<GamutFacet>& facets, LinearRgb colour);

// The point of the hull nearest to colour in CIELAB (colour itself inside).
LinearRgb NearestInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour);

// Where colour, moved toward the grey of its CIELAB lightness, meets the
// hull (colour itself inside). Greys of every lightness lie inside, black and
// white being palette colours.
LinearRgb HueKeptInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour);

// The point the score (colour/seen_difference.h) sees as nearer of the one
// that keeps the hue and the one nearest in CIELAB, blended where the two are
// seen about as near: mostly the first, but a light saturated yellow, which
// would give up nearly all its chroma at its own lightness, keeps more of it
// a little darker and greener.
LinearRgb SeenNearestInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour);

// Moves every pixel of picture to its SeenNearestInGamut point, to the
// nearest 8-bit value. The nearest points are worked out on
// a lattice of sRGB values, only where the picture needs them, and the moves
// interpolated between; colours inside the gamut stay as they are.
void MapToGamut(PackedPicture& picture, const LinearPalette& palette);

}  // namespace morvalen
