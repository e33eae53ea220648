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
#include "colour/linear_light.h"
#include "colour/score.h"

namespace morvalen::testing {

// A plane of the gamut's boundary through three palette colours, every
// palette colour on its inner side: normal . c <= offset.
struct GamutFacet {
    std::array<LinearRgb, 3> corners;
    LinearRgb normal;
    float offset;
};

// How far off a plane a colour may lie and still count as on it.
inline constexpr float FacetTolerance = 1e-6F;

inline LinearRgb Cross(LinearRgb p, LinearRgb q) {
    return {p.g * q.b - p.b * q.g, p.b * q.r - p.r * q.b, p.r * q.g - p.g * q.r};
}
inline float Dot(LinearRgb p, LinearRgb q) { return p.r * q.r + p.g * q.g + p.b * q.b; }

// Every triangle of palette colours that lies in the gamut's boundary; where
// more than three colours share a boundary plane, all their triangles, which
// together cover it.
inline std::vector<GamutFacet> GamutFacets() {
    const auto& palette = ToLinearPalette(PaletteRGB);
    std::vector<GamutFacet> facets;
    for (int i = 0; i < PaletteSize; ++i)
        for (int j = i + 1; j < PaletteSize; ++j)
            for (int k = j + 1; k < PaletteSize; ++k) {
                LinearRgb normal = Cross(palette[j] - palette[i], palette[k] - palette[i]);
                if (Dot(normal, normal) < FacetTolerance) continue;  // the three lie on a line
                float offset = Dot(normal, palette[i]);
                int above = 0;
                int below = 0;
                for (const LinearRgb& c : palette) {
                    const float side = Dot(normal, c) - offset;
                    above += side > FacetTolerance;
                    below += side < -FacetTolerance;
                }
                if (above > 0 && below > 0) continue;  // a plane through the inside
                if (above > 0) {
                    normal = normal * -1;
                    offset = -offset;
                }
                facets.push_back({{palette[i], palette[j], palette[k]}, normal, offset});
            }
    return facets;
}

// The mean over a sample of pixels (every SampleStep-th of every
// SampleStep-th row) of the CIELAB distance from the blurred source to the
// nearest point of the gamut, found on a fine grid of each boundary triangle.
inline double GamutFloor(const PackedPicture& source) {
    constexpr int SampleStep = 4;
    constexpr int GridSteps = 64;
    const std::vector<GamutFacet> facets = GamutFacets();
    std::vector<LabColor> boundary;
    for (const GamutFacet& f : facets)
        for (int u = 0; u <= GridSteps; ++u)
            for (int v = 0; u + v <= GridSteps; ++v) {
                const float wu = static_cast<float>(u) / GridSteps;
                const float wv = static_cast<float>(v) / GridSteps;
                const LinearRgb c = f.corners[0] * wu + f.corners[1] * wv + f.corners[2] * (1 - wu - wv);
                boundary.push_back(LinearToLab(c.r, c.g, c.b));
            }

    LinearPicture linear(PixelCount);
    std::transform(source.begin(), source.end(), linear.begin(), ToLinear);
    const LinearPicture seen = BlurredAsSeen(linear);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < PictureHeight; y += SampleStep)
        for (int x = 0; x < PictureWidth; x += SampleStep) {
            ++count;
            const LinearRgb pixel = seen[PixelIndex(x, y)];
            const bool inside = std::all_of(facets.begin(), facets.end(), [&](const GamutFacet& f) {
                return Dot(f.normal, pixel) <= f.offset + FacetTolerance;
            });
            if (inside) continue;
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
