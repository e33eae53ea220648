// The score no conversion can go below. However a result's pixels are laid
// out, the score sees each of its pixels blurred: a weighted mean of palette
// colours in linear light, a point inside the palette's gamut (the convex
// hull of its 16 colours). So no result comes nearer to a pixel of the
// blurred source than the gamut's nearest point, and the mean of those
// distances is a floor for every colour mode and dithering.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "colour/cell_colors.h"
#include "colour/gamut.h"
#include "colour/linear_light.h"
#include "colour/score.h"

namespace morvalen::testing {

// The mean over a sample of pixels (every SampleStep-th of every
// SampleStep-th row) of the CIELAB distance from the blurred source to the
// nearest point of the gamut, found on a fine grid of each boundary triangle.
inline double GamutFloor(const PackedPicture& source) {
    constexpr int SampleStep = 4;
    constexpr int GridSteps = 64;
    const std::vector<GamutFacet> facets = GamutFacets(ToLinearPalette(PaletteRGB));
    std::vector<LabColor> boundary;
    for (const GamutFacet& f : facets)
        for (int u = 0; u <= GridSteps; ++u)
            for (int v = 0; u + v <= GridSteps; ++v) {
                const float wu = static_cast<float>(u) / GridSteps;
                const float wv = static_cast<float>(v) / GridSteps;
                const LinearRgb c = f.corners[0] * wu + f.corners[1] * wv + f.corners[2] * (1 - wu - wv);
                boundary.push_back(LinearToLab(c.r, c.g, c.b));
            }

    const LinearPicture seen = BlurredAsSeen(ToLinearPicture(source));
    double sum = 0;
    int count = 0;
    for (int y = 0; y < PictureHeight; y += SampleStep)
        for (int x = 0; x < PictureWidth; x += SampleStep) {
            ++count;
            const LinearRgb pixel = seen[PixelIndex(x, y)];
            if (InGamut(facets, pixel)) continue;
            const LabColor lab = LinearToLab(pixel.r, pixel.g, pixel.b);
            double nearest = std::numeric_limits<double>::infinity();
            for (const LabColor& p : boundary) {
                const double dL = p.L - lab.L;
                const double da = p.a - lab.a;
                const double db = p.b - lab.b;
                nearest = std::min(nearest, dL * dL + da * da + db * db);
            }
            sum += std::sqrt(nearest);
        }
    return sum / count;
}

}  // namespace morvalen::testing
