#include "colour/seen_difference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "colour/cell_colors.h"
#include "colour/cie94.h"
#include "colour/cielab.h"
#include "colour/score.h"
#include "colour/vector_clones.h"

namespace morvalen {

namespace {

// The eye's reach on each opponent axis at the stated viewing, in pixels, and
// how far each Gaussian is followed (its taps end where it has fallen to 4 %).
constexpr std::array<float, 3> BlurSigma = {0.6F, 1.5F, 1.5F};
constexpr float BlurExtent = 2.5F;

// CIELAB lightness against luminance: 116 f(Y) - 16, f a cube root above
// (6/29)^3; its slope is the weight of a difference of luminance. The floor
// keeps the weight of the darkest pixels finite, where the slope would go
// to infinity were the cube root followed all the way down.
constexpr float DarkFloor = 0.02F;

SeenKernel Gaussian(float sigma) {
    SeenKernel k;
    k.reach = static_cast<int>(std::ceil(BlurExtent * sigma));
    float sum = 0;
    for (int i = -k.reach; i <= k.reach; ++i) {
        k.taps[i + k.reach] = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
        sum += k.taps[i + k.reach];
    }
    for (int i = 0; i <= 2 * k.reach; ++i) k.taps[i] /= sum;
    return k;
}

SeenKernel Autocorrelation(const SeenKernel& h) {
    SeenKernel a;
    a.reach = 2 * h.reach;
    for (int d = -a.reach; d <= a.reach; ++d) {
        float sum = 0;
        for (int i = -h.reach; i <= h.reach; ++i)
            if (std::abs(i + d) <= h.reach) sum += h.At(i) * h.At(i + d);
        a.taps[d + a.reach] = sum;
    }
    return a;
}

float WeightAt(float luminance) {
    return static_cast<float>(LightnessScale) / (3.0F * std::cbrt((luminance + DarkFloor) * (luminance + DarkFloor)));
}

std::array<std::vector<float>, 3> OpponentAxes(const PackedPicture& picture) {
    std::array<std::vector<float>, 3> axes;
    for (auto& axis : axes) axis.resize(PixelCount);
    for (int i = 0; i < PixelCount; ++i) {
        const Opponent o = ToOpponent(ToLinear(picture[i]));
        axes[0][i] = o.l;
        axes[1][i] = o.a;
        axes[2][i] = o.b;
    }
    return axes;
}

// The sum of squares of h (across, then down) over the weighted difference,
// taken as zero beyond the picture, over every place the blur reaches.
MORVALEN_VECTOR_CLONES double BlurredSquaredSum(const std::vector<float>& difference, const SeenKernel& h) {
    const int r = h.reach;
    const int width = PictureWidth + 2 * r;    // the blur's reach on both sides
    const int paddedWidth = PictureWidth + 4 * r;
    std::vector<float> row(paddedWidth);
    std::vector<float> across(static_cast<std::size_t>(width) * (PictureHeight + 4 * r), 0.0F);
    for (int y = 0; y < PictureHeight; ++y) {
        std::fill(row.begin(), row.end(), 0.0F);
        std::copy_n(difference.begin() + PixelIndex(0, y), PictureWidth, row.begin() + 2 * r);
        float* out = across.data() + static_cast<std::size_t>(y + 2 * r) * width;
        for (int k = 0; k <= 2 * r; ++k) {
            const float w = h.taps[k];
            for (int x = 0; x < width; ++x) out[x] += w * row[x + k];
        }
    }
    double total = 0;
    std::vector<float> down(width);
    for (int y = 0; y < PictureHeight + 2 * r; ++y) {
        std::fill(down.begin(), down.end(), 0.0F);
        for (int k = 0; k <= 2 * r; ++k) {
            const float* in = across.data() + static_cast<std::size_t>(y + k) * width;
            for (int x = 0; x < width; ++x) down[x] += h.taps[k] * in[x];
        }
        float rowSum = 0;
        for (int x = 0; x < width; ++x) rowSum += down[x] * down[x];
        total += rowSum;
    }
    return total;
}

// A plane blurred by h across and then down, the edge pixels repeated beyond the picture.
MORVALEN_VECTOR_CLONES std::vector<float> BlurredPlane(const std::vector<float>& plane, const SeenKernel& h) {
    const int r = h.reach;
    std::vector<float> row(PictureWidth + 2 * r);
    std::vector<float> across(PixelCount);
    for (int y = 0; y < PictureHeight; ++y) {
        const float* in = plane.data() + PixelIndex(0, y);
        std::copy_n(in, PictureWidth, row.begin() + r);
        std::fill_n(row.begin(), r, in[0]);
        std::fill_n(row.begin() + r + PictureWidth, r, in[PictureWidth - 1]);
        float* out = across.data() + PixelIndex(0, y);
        std::fill_n(out, PictureWidth, 0.0F);
        for (int k = 0; k <= 2 * r; ++k) {
            const float w = h.taps[k];
            for (int x = 0; x < PictureWidth; ++x) out[x] += w * row[x + k];
        }
    }
    std::vector<float> blurred(PixelCount, 0.0F);
    for (int y = 0; y < PictureHeight; ++y) {
        float* out = blurred.data() + PixelIndex(0, y);
        for (int k = -r; k <= r; ++k) {
            const float w = h.At(k);
            const float* in = across.data() + PixelIndex(0, std::clamp(y + k, 0, PictureHeight - 1));
            for (int x = 0; x < PictureWidth; ++x) out[x] += w * in[x];
        }
    }
    return blurred;
}

// The opponent axes of linear_light.h back to CIELAB: lightness is
// luminance, and the colour axes are X / Xn and Z / Zn against it.
constexpr float LabLightnessScale = static_cast<float>(LightnessScale);
constexpr float LabLightnessOffset = static_cast<float>(LightnessOffset);
constexpr float LabAScale = static_cast<float>(AScale);
constexpr float LabBScale = static_cast<float>(BScale);

std::array<std::vector<float>, 3> BlurredLabOf(const std::array<std::vector<float>, 3>& axes) {
    const auto l = BlurredPlane(axes[0], SeenBlurs()[0]);
    const auto a = BlurredPlane(axes[1], SeenBlurs()[1]);
    const auto b = BlurredPlane(axes[2], SeenBlurs()[2]);
    std::array<std::vector<float>, 3> lab{std::vector<float>(PixelCount), std::vector<float>(PixelCount),
                                          std::vector<float>(PixelCount)};
    for (int i = 0; i < PixelCount; ++i) {
        const float fy = LabF(l[i]);
        const float fx = LabF(l[i] + a[i] / OpponentAScale);
        const float fz = LabF(l[i] - b[i] / OpponentBScale);
        lab[0][i] = LabLightnessScale * fy - LabLightnessOffset;
        lab[1][i] = LabAScale * (fx - fy);
        lab[2][i] = LabBScale * (fy - fz);
    }
    return lab;
}

// Texture: the local energy of each pixel's lightness against its
// surroundings (CIELAB lightness less its blur over TextureSigma, squared, and
// that blurred again). Differences of it are squared before they are
// averaged, so that one block of another texture weighs more than the same
// grain spread thinly, as the eye objects to it more; the root of the root
// brings the term back to lightness units.
constexpr float TextureSigma = 2.0F;
constexpr double TextureWeight = 0.05;

std::vector<float> TextureOf(const std::vector<float>& luminance) {
    std::vector<float> lightness(PixelCount);
    for (int i = 0; i < PixelCount; ++i) lightness[i] = LabLightnessScale * LabF(luminance[i]) - LabLightnessOffset;
    static const SeenKernel surround = Gaussian(TextureSigma);
    const auto around = BlurredPlane(lightness, surround);
    for (int i = 0; i < PixelCount; ++i) lightness[i] = (lightness[i] - around[i]) * (lightness[i] - around[i]);
    return BlurredPlane(lightness, surround);
}

// The linear view's colour axes weigh less on saturated colours as CIE 1994
// weighs them (cie94.h), by a share between those of chroma and hue, as it
// cannot tell the two apart.
constexpr double SaturationShare = 0.03;

// The sum of the CIE 1994 differences of one row of pixels, the source the
// reference, in float so that the loop runs in vector registers; rows are
// summed in double.
MORVALEN_VECTOR_CLONES double RowDistance(const std::array<std::vector<float>, 3>& from,
                                          const std::array<std::vector<float>, 3>& to, int y) {
    const int at = PixelIndex(0, y);
    float sum = 0;
    for (int i = at; i < at + PictureWidth; ++i)
        sum += Cie94Difference(from[0][i], from[1][i], from[2][i], to[0][i], to[1][i], to[2][i]);
    return sum;
}

}  // namespace

const std::array<SeenKernel, 3>& SeenBlurs() {
    static const std::array<SeenKernel, 3> blurs = {Gaussian(BlurSigma[0]), Gaussian(BlurSigma[1]),
                                                    Gaussian(BlurSigma[2])};
    return blurs;
}

const std::array<SeenKernel, 3>& SeenBlurCorrelations() {
    static const std::array<SeenKernel, 3> correlations = {
        Autocorrelation(SeenBlurs()[0]), Autocorrelation(SeenBlurs()[1]), Autocorrelation(SeenBlurs()[2])};
    return correlations;
}

std::array<std::vector<float>, 3> SeenWeights(const LinearPicture& source) {
    const LinearPicture blurred = BlurredAsSeen(source);
    std::array<std::vector<float>, 3> weights;
    for (auto& axis : weights) axis.resize(PixelCount);
    for (int i = 0; i < PixelCount; ++i) {
        const LinearRgb c = blurred[i];
        const LabColor lab = LinearToLab(c.r, c.g, c.b);
        weights[0][i] = WeightAt(Luminance(c));
        weights[1][i] = weights[2][i] =
            weights[0][i] / static_cast<float>(1 + SaturationShare * std::hypot(lab.a, lab.b));
    }
    return weights;
}

SeenSource::SeenSource(const PackedPicture& source)
    : axes(OpponentAxes(source)), lab(BlurredLabOf(axes)), texture(TextureOf(axes[0])) {}

double SeenSquaredSum(const PackedPicture& source, const PackedPicture& result) {
    const auto sourceAxes = OpponentAxes(source);
    const auto weights = SeenWeights(ToLinearPicture(source));
    const auto resultAxes = OpponentAxes(result);
    double total = 0;
    std::vector<float> difference(PixelCount);
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < PixelCount; ++i)
            difference[i] = weights[axis][i] * (resultAxes[axis][i] - sourceAxes[axis][i]);
        total += BlurredSquaredSum(difference, SeenBlurs()[axis]);
    }
    return total;
}

double SeenDifference(const SeenSource& source, const PackedPicture& result) {
    const auto resultAxes = OpponentAxes(result);
    const auto& from = source.lab;
    const auto to = BlurredLabOf(resultAxes);
    double sum = 0;
    for (int y = 0; y < PictureHeight; ++y) sum += RowDistance(from, to, y);
    const auto resultTexture = TextureOf(resultAxes[0]);
    double textureSum = 0;
    for (int i = 0; i < PixelCount; ++i) {
        const double d = resultTexture[i] - source.texture[i];
        textureSum += d * d;
    }
    return sum / PixelCount + TextureWeight * std::sqrt(std::sqrt(textureSum / PixelCount));
}

double SeenDifference(const PackedPicture& adjustedSource, const PackedPicture& result) {
    return SeenDifference(SeenSource(adjustedSource), result);
}

double SeenDifferenceOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    const ConversionPictures pictures = PicturesOfConversion(converted, settings);
    return SeenDifference(*pictures.adjusted, *pictures.result);
}

}  // namespace morvalen
