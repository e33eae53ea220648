// Colours in linear light, where mixing pixels mixes light: what the eye sees
// of a dithered area is the mean of its pixels here, not in 8-bit sRGB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/display_palette.h"

namespace morvalen {

struct LinearRgb {
    float r = 0;
    float g = 0;
    float b = 0;

    friend constexpr LinearRgb operator+(LinearRgb p, LinearRgb q) { return {p.r + q.r, p.g + q.g, p.b + q.b}; }
    friend constexpr LinearRgb operator-(LinearRgb p, LinearRgb q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
    friend constexpr LinearRgb operator*(LinearRgb p, float k) { return {p.r * k, p.g * k, p.b * k}; }
};

// Every distance between linear colours is measured on opponent axes that
// follow CIELAB near a colour: lightness (luminance), red-green and
// yellow-blue, each scaled as CIELAB scales it against lightness. A linear map
// of linear light, so mixes of two colours stay on a straight segment; the
// change of visibility with brightness is left to the callers that compare
// different pixels (mix_cost.h).
struct Opponent {
    float l;
    float a;
    float b;
};

// CIELAB's a* and b* scales relative to its lightness scale (500 / 116, 200 / 116).
inline constexpr float OpponentAScale = 4.3103F;
inline constexpr float OpponentBScale = 1.7241F;

constexpr Opponent ToOpponent(LinearRgb c) {
    // cielab.h's sRGB (D65) to XYZ and white point's X and Z, to four places.
    const float x = (0.4124F * c.r + 0.3576F * c.g + 0.1805F * c.b) / 0.95047F;
    const float y = 0.2126F * c.r + 0.7152F * c.g + 0.0722F * c.b;
    const float z = (0.0193F * c.r + 0.1192F * c.g + 0.9505F * c.b) / 1.08883F;
    return {y, OpponentAScale * (x - y), OpponentBScale * (y - z)};
}

constexpr float WeightedDot(LinearRgb p, LinearRgb q) {
    const Opponent u = ToOpponent(p);
    const Opponent v = ToOpponent(q);
    return u.l * v.l + u.a * v.a + u.b * v.b;
}

constexpr float WeightedDistance2(LinearRgb p, LinearRgb q) {
    const LinearRgb d = p - q;
    return WeightedDot(d, d);
}

// A picture in linear light, PixelCount pixels, rows top first.
using LinearPicture = std::vector<LinearRgb>;

// The light the eye reads as brightness (relative luminance, BT.709), 0..1.
constexpr float Luminance(LinearRgb p) { return 0.2126F * p.r + 0.7152F * p.g + 0.0722F * p.b; }

// The 256 values of an 8-bit sRGB channel in linear light, 0..1.
const std::array<float, 256>& LinearChannelTable();

inline LinearRgb ToLinear(std::uint32_t packed) {
    const auto& table = LinearChannelTable();
    return {table[(packed >> 16) & 0xFF], table[(packed >> 8) & 0xFF], table[packed & 0xFF]};
}

// The colours of a palette in linear light, by colour number: worked out once
// per stage, never per pixel.
using LinearPalette = std::array<LinearRgb, PaletteSize>;
LinearPalette ToLinearPalette(const PaletteColors& palette);

}  // namespace morvalen
