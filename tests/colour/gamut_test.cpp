#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "colour/gamut.h"
#include "colour/score.h"
#include "core/palette.h"

namespace morvalen {
namespace {

// The standard palette in linear light.
const LinearPalette& Standard() {
    static const LinearPalette palette = ToLinearPalette(PaletteRGB);
    return palette;
}

double LabDistance(LinearRgb p, LinearRgb q) {
    const LabColor a = LinearToLab(p.r, p.g, p.b);
    const LabColor b = LinearToLab(q.r, q.g, q.b);
    return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b);
}

// The CIELAB distance from colour to the nearest point of a fine grid over
// every boundary triangle: the nearest point found the slow way.
double GridDistance(const std::vector<GamutFacet>& facets, LinearRgb colour) {
    constexpr int Steps = 96;
    double nearest = std::numeric_limits<double>::infinity();
    for (const GamutFacet& f : facets)
        for (int u = 0; u <= Steps; ++u)
            for (int v = 0; u + v <= Steps; ++v) {
                const float wu = static_cast<float>(u) / Steps;
                const float wv = static_cast<float>(v) / Steps;
                nearest = std::min(nearest, LabDistance(colour, f.corners[0] * wu + f.corners[1] * wv +
                                                                    f.corners[2] * (1 - wu - wv)));
            }
    return nearest;
}

TEST(Gamut, ColoursThePaletteMixesStayAsTheyAre) {
    const auto facets = GamutFacets(Standard());
    for (const LinearRgb& c : Standard()) {
        EXPECT_TRUE(InGamut(facets, c));
        const LinearRgb nearest = NearestInGamut(facets, c);
        EXPECT_EQ(nearest.r, c.r);
        EXPECT_EQ(nearest.g, c.g);
        EXPECT_EQ(nearest.b, c.b);
    }
    const LinearRgb mix = (Standard()[2] + Standard()[7] + Standard()[14]) * (1.0F / 3);
    EXPECT_TRUE(InGamut(facets, mix));
}

// Saturated colours far outside: the nearest point lies on the boundary and
// is as near in CIELAB as the best point of a fine grid over the boundary.
TEST(Gamut, NearestPointIsNearestInCielab) {
    const auto facets = GamutFacets(Standard());
    for (const std::uint32_t rgb : {0xFF0000U, 0x00FF00U, 0x0000FFU, 0x00FFFFU, 0xFFFF00U, 0xFF00FFU, 0xFF8000U,
                                    0x20C060U, 0x6000A0U}) {
        SCOPED_TRACE(rgb);
        const LinearRgb colour = ToLinear(rgb);
        ASSERT_FALSE(InGamut(facets, colour));
        const LinearRgb nearest = NearestInGamut(facets, colour);
        const LinearRgb inward = nearest * 0.999F + Standard()[12] * 0.001F;  // grey, well inside
        EXPECT_TRUE(InGamut(facets, inward));
        const double found = LabDistance(colour, nearest);
        const double grid = GridDistance(facets, colour);
        EXPECT_LT(found, grid + 0.05);
        EXPECT_GT(found, grid - 0.5);  // the grid's own spacing
    }
}

// A picture moved into the gamut: colours inside stay to the bit, colours
// outside land near their nearest point (the moves are interpolated between
// lattice colours, which costs a little where the boundary bends).
TEST(Gamut, MapToGamutMovesOnlyWhatLiesOutside) {
    const auto facets = GamutFacets(Standard());
    auto picture = std::make_unique<PackedPicture>();
    for (int i = 0; i < PixelCount; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        (*picture)[i] = i % 3 == 0 ? PaletteRGB[k % PaletteSize] : (k * 0x9E3779B1U) & 0xFFFFFF;
    }
    const PackedPicture before = *picture;
    MapToGamut(*picture, Standard());
    double worst = 0;
    double sum = 0;
    int outside = 0;
    for (int i = 0; i < PixelCount; ++i) {
        const LinearRgb colour = ToLinear(before[i]);
        if (InGamut(facets, colour)) {
            ASSERT_EQ((*picture)[i], before[i]) << i;
            continue;
        }
        const double best = LabDistance(colour, NearestInGamut(facets, colour));
        const double excess = LabDistance(colour, ToLinear((*picture)[i])) - best;
        worst = std::max(worst, excess);
        sum += excess;
        ++outside;
    }
    ASSERT_GT(outside, PixelCount / 2);
    EXPECT_LT(sum / outside, 0.5);
    EXPECT_LT(worst, 4.0);
}

}  // namespace
}  // namespace morvalen
