/*
 * Scores a converted picture against its source, pixel by pixel, through CIELAB. Both measures
 * start by splitting the packed pixels into three linear-light planes and share one separable
 * blur, but they apply it at different stages. Grain blurs the lightness after the Lab conversion
 * and keeps what the blur removes; the distant difference blurs the light before the conversion
 * and keeps what remains.
 */
#include "judge_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "colour/cielab.h"
#include "colour/linear_light.h"

namespace morvalen {

namespace {

constexpr double GrainSigma = 2;
constexpr double DistantSigma = 3;

using Plane = std::vector<double>;  // PixelCount values, rows top first

// The Gaussian of sigma, out to three sigmas, summing to 1.
std::vector<double> Kernel(double sigma) {
    // Sigma 2 gives radius 6 and 13 weights, sigma 3 gives radius 9 and 19.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> k(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        k[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
        sum += k[i + radius];
    }
    // The sampled, cut-off weights do not sum to 1 by themselves; without this a flat area would
    // change level and count as grain.
    for (double& w : k) w /= sum;
    return k;
}

// One pass along the rows or along the columns, the border repeated.
Plane BlurPass(const Plane& in, const std::vector<double>& kernel, bool alongRows) {
    const int radius = static_cast<int>(kernel.size() / 2);
    Plane out(PixelCount);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            double sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                // At x = 0 with radius 6, seven of the 13 weights fall on column 0, so the weights
                // still sum to 1 at the border.
                const int sx = alongRows ? std::clamp(x + i, 0, PictureWidth - 1) : x;
                const int sy = alongRows ? y : std::clamp(y + i, 0, PictureHeight - 1);
                sum += kernel[i + radius] * in[PixelIndex(sx, sy)];
            }
            out[PixelIndex(x, y)] = sum;
        }
    }
    return out;
}

Plane Blurred(const Plane& in, double sigma) {
    const std::vector<double> kernel = Kernel(sigma);
    // A Gaussian is separable, so two passes equal the square kernel: 26 products a pixel at sigma
    // 2 instead of 169.
    return BlurPass(BlurPass(in, kernel, true), kernel, false);
}


std::array<Plane, 3> LinearPlanes(const PackedPicture& picture) {
    std::array<Plane, 3> planes{Plane(PixelCount), Plane(PixelCount), Plane(PixelCount)};
    for (int i = 0; i < PixelCount; ++i) {
        const LinearRgb c = ToLinear(picture[i]);
        planes[0][i] = c.r;
        planes[1][i] = c.g;
        planes[2][i] = c.b;
    }
    return planes;
}

double GrainOf(const PackedPicture& picture) {
    const std::array<Plane, 3> rgb = LinearPlanes(picture);
    Plane lightness(PixelCount);
    for (int i = 0; i < PixelCount; ++i) lightness[i] = LinearToLab(rgb[0][i], rgb[1][i], rgb[2][i]).L;
    const Plane smooth = Blurred(lightness, GrainSigma);
    double sum = 0;
    for (int i = 0; i < PixelCount; ++i) sum += (lightness[i] - smooth[i]) * (lightness[i] - smooth[i]);
    return std::sqrt(sum / PixelCount);
}

}  // namespace

double AddedGrain(const PackedPicture& source, const PackedPicture& result) {
    // Negative when the result is smoother than its source.
    return GrainOf(result) - GrainOf(source);
}

double DistantDifference(const PackedPicture& source, const PackedPicture& result) {
    std::array<Plane, 3> s = LinearPlanes(source);
    std::array<Plane, 3> r = LinearPlanes(result);
    for (int c = 0; c < 3; ++c) {
        // Blurring must precede the Lab conversion, which is not linear: a fine black and white
        // checker averages to half the light, L* about 76, not 50.
        s[c] = Blurred(s[c], DistantSigma);
        r[c] = Blurred(r[c], DistantSigma);
    }
    double sum = 0;
    for (int i = 0; i < PixelCount; ++i) {
        const LabColor p = LinearToLab(s[0][i], s[1][i], s[2][i]);
        const LabColor q = LinearToLab(r[0][i], r[1][i], r[2][i]);
        sum += std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
    }
    return sum / PixelCount;
}

}  // namespace morvalen
