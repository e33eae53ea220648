#include "colour/cielab.h"

#include <cmath>

namespace morvalen {

namespace {

// The sRGB transfer function, 8-bit value -> linear light 0..1.
constexpr double SrgbThreshold = 0.04045;
constexpr double SrgbLinearSlope = 12.92;
constexpr double SrgbOffset = 0.055;
constexpr double SrgbGamma = 2.4;

double SrgbToLinear(int value) {
    const double c = value / 255.0;
    return c <= SrgbThreshold ? c / SrgbLinearSlope : std::pow((c + SrgbOffset) / (1.0 + SrgbOffset), SrgbGamma);
}

}  // namespace

const std::array<double, 256>& LinearChannelValues() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = SrgbToLinear(v);
        return t;
    }();
    return table;
}

double ChannelToLinear(int value) { return LinearChannelValues()[value & 0xFF]; }

std::array<double, 3> LabToLinear(double lightness, double a, double b) {
    const double fy = (lightness + LightnessOffset) / LightnessScale;
    const std::array<double, 3> xyz = {WhitePoint[0] * LabFInverse(fy + a / AScale),
                                       WhitePoint[1] * LabFInverse(fy), WhitePoint[2] * LabFInverse(fy - b / BScale)};
    std::array<double, 3> rgb{};
    for (int c = 0; c < 3; ++c)
        rgb[c] = XyzToSrgb[c][0] * xyz[0] + XyzToSrgb[c][1] * xyz[1] + XyzToSrgb[c][2] * xyz[2];
    return rgb;
}

}  // namespace morvalen
