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
// outside land near the point the score sees as nearest (the moves are interpolated
// between lattice colours, which costs under one on average, measured 0.79,
// and up to about ten where a lattice cube straddles a bend of the boundary).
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
        const double excess = LabDistance(SeenNearestInGamut(facets, colour), ToLinear((*picture)[i]));
        worst = std::max(worst, excess);
        sum += excess;
        ++outside;
    }
    ASSERT_GT(outside, PixelCount / 2);
    EXPECT_LT(sum / outside, 1.0);
    EXPECT_LT(worst, 12.0);
}

// Colours the palette cannot reach keep their CIELAB hue and lightness: the
// saturated orange of a suit or the red of a cup gives up chroma only, and
// does not drift toward pink or brown-grey.
TEST(Gamut, ColoursOutOfReachKeepTheirHue) {
    const auto facets = GamutFacets(Standard());
    const auto hue = [](LinearRgb c) {
        const LabColor lab = LinearToLab(c.r, c.g, c.b);
        return std::atan2(lab.b, lab.a) * 180 / std::acos(-1.0);
    };
    for (const std::uint32_t rgb : {0xFF8000U, 0xE07020U, 0xC02010U, 0xFFD000U, 0x00C0FFU, 0x20C060U}) {
        SCOPED_TRACE(rgb);
        const LinearRgb colour = ToLinear(rgb);
        ASSERT_FALSE(InGamut(facets, colour));
        const LinearRgb kept = HueKeptInGamut(facets, colour);
        EXPECT_TRUE(InGamut(facets, kept));
        const double turn = std::remainder(hue(kept) - hue(colour), 360.0);
        EXPECT_LT(std::abs(turn), 3.0) << "hue from " << hue(colour) << " to " << hue(kept);
        const LabColor lab = LinearToLab(kept.r, kept.g, kept.b);
        EXPECT_NEAR(lab.L, LinearToLab(colour.r, colour.g, colour.b).L, 0.5);
        EXPECT_GT(std::hypot(lab.a, lab.b), 5) << "some chroma is kept";
    }
}

}  // namespace
}  // namespace morvalen
