// The colour spaces every measure and mapping of the program works in, in one
// place: an 8-bit sRGB channel to linear light (the sRGB transfer function),
// linear-light sRGB through CIE XYZ (D65) to CIELAB and back, and CIELAB's
// f(t) with its slope and inverse. In double for the scores and the gamut, and
// f(t) in float as well for the seen measure's loops; the cube roots are
// written out without branches or library calls, so that loops over a
// picture's 64,000 pixels that call them run in vector registers.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace morvalen {

// A colour in CIELAB.
struct LabColor {
    double L;
    double a;
    double b;
};

// Linear sRGB -> XYZ under D65, rows X, Y, Z. The rows sum to the white point
// below (the Y row to within 1e-7), so that white is L 100, a 0, b 0.
inline constexpr std::array<std::array<double, 3>, 3> SrgbToXyz = {{
    {0.4124564, 0.3575761, 0.1804375},
    {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041},
}};
// Its inverse.
inline constexpr std::array<std::array<double, 3>, 3> XyzToSrgb = {{
    {3.2404542, -1.5371385, -0.4985314},
    {-0.9692660, 1.8760108, 0.0415560},
    {0.0556434, -0.2040259, 1.0572252},
}};
inline constexpr std::array<double, 3> WhitePoint = {0.95047, 1.0, 1.08883};

// CIELAB's f(t): a cube root above (6/29)^3, a straight line below it; and
// L = 116 f(Y) - 16, a = 500 (f(X) - f(Y)), b = 200 (f(Y) - f(Z)).
inline constexpr double LabDelta = 6.0 / 29.0;
inline constexpr double LabEpsilon = LabDelta * LabDelta * LabDelta;
inline constexpr double LabSlope = 1.0 / (3.0 * LabDelta * LabDelta);
inline constexpr double LabOffset = 4.0 / 29.0;
inline constexpr double LightnessScale = 116;
inline constexpr double LightnessOffset = 16;
inline constexpr double AScale = 500;
inline constexpr double BScale = 200;

// An 8-bit sRGB channel value in linear light, 0..1 (the sRGB transfer
// function), and all 256 of them, worked out once: a picture has 192,000
// channel values and only 256 are different.
double ChannelToLinear(int value);
const std::array<double, 256>& LinearChannelValues();

namespace cube_root_detail {

// A first guess from the exponent bits: within 6 % in double, 4 % in float.
inline constexpr std::uint32_t DoubleBias = 715094163;  // (1023 - 1023 / 3 - 0.03306235651) * 2^20
inline constexpr std::uint32_t FloatBias = 709921077;   // (127 - 127 / 3 - 0.0450466) * 2^23, roughly
inline constexpr int FloatNewtonSteps = 3;

constexpr double HalleyStep(double y, double t) {
    const double y3 = y * y * y;
    return y * (y3 + 2 * t) / (2 * y3 + t);
}

}  // namespace cube_root_detail

// The cube root of t > 0 to full double precision (within one unit in the
// last place of std::cbrt), about five times faster: two Halley steps (each
// triples the correct bits), one Newton step.
inline double CubeRoot(double t) {
    using namespace cube_root_detail;
    const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(t) >> 32);
    const double guess = std::bit_cast<double>(static_cast<std::uint64_t>(high / 3 + DoubleBias) << 32);
    const double y = HalleyStep(HalleyStep(guess, t), t);
    return y - (y * y * y - t) / (3 * y * y);
}

// The cube root of t > 0 in float to within a few units in the last place:
// Newton steps, each of which squares the error.
inline float CubeRoot(float t) {
    using namespace cube_root_detail;
    float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(t) / 3 + FloatBias);
    for (int step = 0; step < FloatNewtonSteps; ++step) y = y - (y * y * y - t) / (3 * y * y);
    return y;
}

// f(t); both sides are computed and one is chosen, so that a loop has no branch.
template <typename T>
T LabF(T t) {
    const T epsilon = static_cast<T>(LabEpsilon);
    const T root = CubeRoot(t > epsilon ? t : epsilon);
    return t > epsilon ? root : t * static_cast<T>(LabSlope) + static_cast<T>(LabOffset);
}

// The slope of f at t.
inline double LabFSlope(double t) { return t > LabEpsilon ? 1.0 / (3.0 * CubeRoot(t * t)) : LabSlope; }

// The inverse of f.
constexpr double LabFInverse(double f) { return f > LabDelta ? f * f * f : 3 * LabDelta * LabDelta * (f - LabOffset); }

// Linear-light sRGB (0..1 each) through XYZ (D65) to CIELAB.
inline LabColor LinearToLab(double red, double green, double blue) {
    const auto& m = SrgbToXyz;
    const double fx = LabF((m[0][0] * red + m[0][1] * green + m[0][2] * blue) / WhitePoint[0]);
    const double fy = LabF((m[1][0] * red + m[1][1] * green + m[1][2] * blue) / WhitePoint[1]);
    const double fz = LabF((m[2][0] * red + m[2][1] * green + m[2][2] * blue) / WhitePoint[2]);
    return {LightnessScale * fy - LightnessOffset, AScale * (fx - fy), BScale * (fy - fz)};
}

// CIELAB back to linear-light sRGB, red, green, blue; outside 0..1 where the
// colour lies outside sRGB.
std::array<double, 3> LabToLinear(double lightness, double a, double b);

}  // namespace morvalen
