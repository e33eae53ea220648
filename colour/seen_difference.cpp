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

// A plane of width x height values blurred by h across and then down, the
// edge values repeated beyond it: the picture's pixels, or the coarser grids
// of the views that change slowly from pixel to pixel.
MORVALEN_VECTOR_CLONES std::vector<float> BlurredGrid(const std::vector<float>& plane, int width, int height,
                                                      const SeenKernel& h) {
    const int r = h.reach;
    std::vector<float> row(width + 2 * r);
    std::vector<float> across(plane.size());
    for (int y = 0; y < height; ++y) {
        const float* in = plane.data() + static_cast<std::size_t>(y) * width;
        std::copy_n(in, width, row.begin() + r);
        std::fill_n(row.begin(), r, in[0]);
        std::fill_n(row.begin() + r + width, r, in[width - 1]);
        float* out = across.data() + static_cast<std::size_t>(y) * width;
        std::fill_n(out, width, 0.0F);
        for (int k = 0; k <= 2 * r; ++k) {
            const float w = h.taps[k];
            for (int x = 0; x < width; ++x) out[x] += w * row[x + k];
        }
    }
    std::vector<float> blurred(plane.size(), 0.0F);
    for (int y = 0; y < height; ++y) {
        float* out = blurred.data() + static_cast<std::size_t>(y) * width;
        for (int k = -r; k <= r; ++k) {
            const float w = h.At(k);
            const float* in = across.data() + static_cast<std::size_t>(std::clamp(y + k, 0, height - 1)) * width;
            for (int x = 0; x < width; ++x) out[x] += w * in[x];
        }
    }
    return blurred;
}

std::vector<float> BlurredPlane(const std::vector<float>& plane, const SeenKernel& h) {
    return BlurredGrid(plane, PictureWidth, PictureHeight, h);
}

// The opponent axes of linear_light.h back to CIELAB: lightness is
// luminance, and the colour axes are X / Xn and Z / Zn against it.
constexpr float LabLightnessScale = static_cast<float>(LightnessScale);
constexpr float LabLightnessOffset = static_cast<float>(LightnessOffset);
constexpr float LabAScale = static_cast<float>(AScale);
constexpr float LabBScale = static_cast<float>(BScale);

using Planes = std::array<std::vector<float>, 3>;

// The opponent planes l, a, b as CIELAB, pixel by pixel.
MORVALEN_VECTOR_CLONES Planes LabOf(const std::vector<float>& l, const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t count = l.size();
    Planes lab{std::vector<float>(count), std::vector<float>(count), std::vector<float>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const float fy = LabF(l[i]);
        const float fx = LabF(l[i] + a[i] / OpponentAScale);
        const float fz = LabF(l[i] - b[i] / OpponentBScale);
        lab[0][i] = LabLightnessScale * fy - LabLightnessOffset;
        lab[1][i] = LabAScale * (fx - fy);
        lab[2][i] = LabBScale * (fy - fz);
    }
    return lab;
}

// Every pixel in CIELAB. A result shows at most the palette's 16 colours, so
// each colour is worked out once, through a small cache of the colours met.
constexpr int LabCacheSize = 256;

Planes PixelLabOf(const PackedPicture& picture) {
    struct Entry {
        std::uint32_t colour;
        LabColor lab;
        bool filled;
    };
    std::array<Entry, LabCacheSize> cache{};
    Planes lab{std::vector<float>(PixelCount), std::vector<float>(PixelCount), std::vector<float>(PixelCount)};
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint32_t colour = picture[i];
        Entry& entry = cache[(colour ^ colour >> 8 ^ colour >> 16) % LabCacheSize];
        if (!entry.filled || entry.colour != colour) {
            const LinearRgb c = ToLinear(colour);
            entry = {colour, LinearToLab(c.r, c.g, c.b), true};
        }
        lab[0][i] = static_cast<float>(entry.lab.L);
        lab[1][i] = static_cast<float>(entry.lab.a);
        lab[2][i] = static_cast<float>(entry.lab.b);
    }
    return lab;
}

// The near view: each axis blurred by the eye's reach on it.
Planes BlurredLabOf(const Planes& axes) {
    return LabOf(BlurredPlane(axes[0], SeenBlurs()[0]), BlurredPlane(axes[1], SeenBlurs()[1]),
                 BlurredPlane(axes[2], SeenBlurs()[2]));
}

// The far view: the picture as from about three times the distance, every
// axis blurred alike, where dither patterns have merged into their colour. It
// is worked out on a grid of 2 x 2 pixel means, whose own blur the grid's
// Gaussian makes up to FarSigma.
constexpr float FarSigma = 3.0F;
constexpr int FarStep = 2;
constexpr int FarWidth = PictureWidth / FarStep;
constexpr int FarHeight = PictureHeight / FarStep;
constexpr int FarCount = FarWidth * FarHeight;
// A mean of FarStep pixels spreads over (FarStep^2 - 1) / 12 square pixels.
constexpr float FarMeanVariance = (FarStep * FarStep - 1) / 12.0F;

// The means of each 2 x 2 pixels of a plane.
std::vector<float> HalvedPlane(const std::vector<float>& plane) {
    std::vector<float> means(FarCount);
    for (int y = 0; y < FarHeight; ++y)
        for (int x = 0; x < FarWidth; ++x) {
            const int i = PixelIndex(x * FarStep, y * FarStep);
            means[y * FarWidth + x] = (plane[i] + plane[i + 1] + plane[i + PictureWidth] + plane[i + PictureWidth + 1]) / 4;
        }
    return means;
}

// The Gaussian on the halved grid that makes up a blur of sigma pixels.
SeenKernel HalvedGaussian(float sigma) { return Gaussian(std::sqrt(sigma * sigma - FarMeanVariance) / FarStep); }

Planes FarLabOf(const Planes& axes) {
    static const SeenKernel far = HalvedGaussian(FarSigma);
    Planes blurred;
    for (int axis = 0; axis < 3; ++axis)
        blurred[axis] = BlurredGrid(HalvedPlane(axes[axis]), FarWidth, FarHeight, far);
    return LabOf(blurred[0], blurred[1], blurred[2]);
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

// Coarse structure: the structural similarity of CIELAB lightness seen from
// afar (blurred over CoarseSigma) in windows of CoarseWindowSigma, with the
// usual constants for lightness in 0..100. Blocks of another brightness and
// bands the source does not have, and flattened shading, lower it.
constexpr float CoarseSigma = 4.0F;
constexpr float CoarseWindowSigma = 6.0F;
constexpr float SimilarityMeans = 1.0F;
constexpr float SimilarityVariances = 9.0F;

// The coarse view changes slowly from pixel to pixel, so its windows are
// compared on a grid of every CoarseStep-th pixel each way, a sixteenth of
// the work.
constexpr int CoarseStep = 4;
constexpr int GridWidth = PictureWidth / CoarseStep;
constexpr int GridHeight = PictureHeight / CoarseStep;
constexpr int GridCount = GridWidth * GridHeight;

const SeenKernel& CoarseWindow() {
    static const SeenKernel window = Gaussian(CoarseWindowSigma / CoarseStep);
    return window;
}

SeenCoarse CoarseOf(const std::vector<float>& lightness) {
    static const SeenKernel coarse = Gaussian(CoarseSigma);
    const std::vector<float> blurred = BlurredPlane(lightness, coarse);
    SeenCoarse c;
    c.lightness.resize(GridCount);
    for (int y = 0; y < GridHeight; ++y)
        for (int x = 0; x < GridWidth; ++x)
            c.lightness[y * GridWidth + x] =
                blurred[PixelIndex(x * CoarseStep + CoarseStep / 2, y * CoarseStep + CoarseStep / 2)];
    c.mean = BlurredGrid(c.lightness, GridWidth, GridHeight, CoarseWindow());
    std::vector<float> squares(GridCount);
    for (int i = 0; i < GridCount; ++i) squares[i] = c.lightness[i] * c.lightness[i];
    c.variance = BlurredGrid(squares, GridWidth, GridHeight, CoarseWindow());
    for (int i = 0; i < GridCount; ++i) c.variance[i] -= c.mean[i] * c.mean[i];
    return c;
}

// 1 less the mean structural similarity of the two pictures' coarse lightness.
double CoarseDissimilarity(const SeenCoarse& source, const SeenCoarse& result) {
    std::vector<float> products(GridCount);
    for (int i = 0; i < GridCount; ++i) products[i] = source.lightness[i] * result.lightness[i];
    const std::vector<float> meetings = BlurredGrid(products, GridWidth, GridHeight, CoarseWindow());
    double sum = 0;
    for (int i = 0; i < GridCount; ++i) {
        const float ms = source.mean[i];
        const float mr = result.mean[i];
        const float covariance = meetings[i] - ms * mr;
        sum += (2 * ms * mr + SimilarityMeans) * (2 * covariance + SimilarityVariances) /
               ((ms * ms + mr * mr + SimilarityMeans) * (source.variance[i] + result.variance[i] + SimilarityVariances));
    }
    return 1 - sum / GridCount;
}

// Lost texture: each pixel's deviation from its surroundings over
// DeviationSigma (the root of the local mean square), in lightness and in
// the two colour axes together, where the result has less of it than the
// source: fur, foliage and grain flattened into a smooth colour.
constexpr float DeviationSigma = 2.0F;

// The local mean of the squares is taken on the halved grid of the far view.
MORVALEN_VECTOR_CLONES std::vector<float> DeviationOf(const std::vector<float>& plane) {
    static const SeenKernel surround = Gaussian(DeviationSigma);
    static const SeenKernel halvedSurround = HalvedGaussian(DeviationSigma);
    const auto around = BlurredPlane(plane, surround);
    std::vector<float> squares(PixelCount);
    for (int i = 0; i < PixelCount; ++i) squares[i] = (plane[i] - around[i]) * (plane[i] - around[i]);
    std::vector<float> deviation = BlurredGrid(HalvedPlane(squares), FarWidth, FarHeight, halvedSurround);
    for (float& d : deviation) d = std::sqrt(d);
    return deviation;
}

SeenDeviations DeviationsOf(const Planes& lab) {
    SeenDeviations d{DeviationOf(lab[0]), DeviationOf(lab[1])};
    const std::vector<float> b = DeviationOf(lab[2]);
    for (int i = 0; i < FarCount; ++i) d.colour[i] = std::hypot(d.colour[i], b[i]);
    return d;
}

double MeanLoss(const std::vector<float>& source, const std::vector<float>& result) {
    double sum = 0;
    for (int i = 0; i < FarCount; ++i) sum += std::max(0.0F, source[i] - result[i]);
    return sum / FarCount;
}

// How the views make the measure: a weighted geometric mean of the far and
// the near difference, raised by a factor for what the eye sees of structure
// beyond colour; the log of the measure is the weighted sum of the logs of the
// two differences and of the other terms, over the two differences' weights.
// Chosen on 25 windows of photos, drawings and pixel art by agreement with
// SSIMULACRA 2 and butteraugli where the pictures' colour from afar is about
// the same, under the rule that a picture clearly further off in colour from
// afar is never preferred.
constexpr double FarWeight = 1.0;
constexpr double NearWeight = 0.6;
constexpr double CoarseWeight = 2.0;
constexpr double LostLightnessWeight = 0.6;
constexpr double LostColourWeight = 0.3;
// Grain of far colours that merges into the right colour from afar is still
// seen when the picture is looked at closely: the far difference counts as
// at least this share of the near one.
constexpr double LeastFarShareOfNear = 0.3;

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
    : axes(OpponentAxes(source)), lab(BlurredLabOf(axes)), texture(TextureOf(axes[0])), far(FarLabOf(axes)) {
    const Planes pixels = PixelLabOf(source);
    coarse = CoarseOf(pixels[0]);
    deviations = DeviationsOf(pixels);
}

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

SeenViews SeenViewsOf(const SeenSource& source, const PackedPicture& result) {
    const Planes axes = OpponentAxes(result);
    SeenViews views;
    const Planes near = BlurredLabOf(axes);
    double sum = 0;
    for (int y = 0; y < PictureHeight; ++y) sum += RowDistance(source.lab, near, y);
    const auto texture = TextureOf(axes[0]);
    double textureSum = 0;
    for (int i = 0; i < PixelCount; ++i) {
        const double d = texture[i] - source.texture[i];
        textureSum += d * d;
    }
    views.near = sum / PixelCount + TextureWeight * std::sqrt(std::sqrt(textureSum / PixelCount));
    const Planes far = FarLabOf(axes);
    float farSum = 0;
    for (int i = 0; i < FarCount; ++i)
        farSum += Cie94Difference(source.far[0][i], source.far[1][i], source.far[2][i], far[0][i], far[1][i], far[2][i]);
    views.far = farSum / FarCount;
    const Planes pixels = PixelLabOf(result);
    views.coarse = CoarseDissimilarity(source.coarse, CoarseOf(pixels[0]));
    const SeenDeviations deviations = DeviationsOf(pixels);
    views.lostLightness = MeanLoss(source.deviations.lightness, deviations.lightness);
    views.lostColour = MeanLoss(source.deviations.colour, deviations.colour);
    return views;
}

double SeenDifference(const SeenViews& views) {
    constexpr double Shares = FarWeight + NearWeight;
    const double far = std::max(views.far, LeastFarShareOfNear * views.near);
    return std::pow(far, FarWeight / Shares) * std::pow(views.near, NearWeight / Shares) *
           std::exp((CoarseWeight * views.coarse + LostLightnessWeight * views.lostLightness +
                     LostColourWeight * views.lostColour) /
                    Shares);
}

double SeenDifference(const SeenSource& source, const PackedPicture& result) {
    return SeenDifference(SeenViewsOf(source, result));
}

double SeenDifference(const PackedPicture& adjustedSource, const PackedPicture& result) {
    return SeenDifference(SeenSource(adjustedSource), result);
}

double SeenDifferenceOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    const ConversionPictures pictures = PicturesOfConversion(converted, settings);
    return SeenDifference(*pictures.adjusted, *pictures.result);
}

}  // namespace morvalen
