/*
 * Scores a result picture by how far its blurred colours lie from a source's. Packed pixels become
 * linear light, are blurred along each row into a ring of rows, then blurred down the columns and
 * turned into CIELAB one row at a time. The two sides are compared row by row, so both must
 * advance together from the top. The source side may instead be worked out once in full and reused
 * against many results. For a finished conversion, both pictures are first read out of its
 * workspace.
 */
#include "colour/score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "colour/adjustments.h"
#include "colour/vector_clones.h"

namespace morvalen {

namespace {

constexpr int BlurRadius = 3;
constexpr int BlurTaps = 2 * BlurRadius + 1;
constexpr double BlurSigma = 1.0;

// exp(-x^2 / 2 sigma^2) for x = -3..3, normalised to sum 1.
const std::array<double, BlurTaps>& BlurWeights() {
    // Worked out on the first call and kept. The weights come to about 0.399 in the middle, then
    // 0.242, 0.054 and 0.004 on either side.
    static const std::array<double, BlurTaps> weights = [] {
        std::array<double, BlurTaps> w{};
        double sum = 0;
        for (int k = 0; k < BlurTaps; ++k) {
            const double x = k - BlurRadius;
            w[k] = std::exp(-x * x / (2 * BlurSigma * BlurSigma));
            sum += w[k];
        }
        // Without this division the raw weights, which sum to about 2.506, would brighten the
        // picture; with it a flat area keeps its value.
        for (double& v : w) v /= sum;
        return w;
    }();
    return weights;
}

// One row of linear-light sRGB to CIELAB. Written as plain loops over arrays,
// each free of branches, so that they run in vector registers.
MORVALEN_VECTOR_CLONES void LinearRowToLab(const std::array<std::array<double, PictureWidth>, 3>& linear, LabRow& row) {
    const auto& m = SrgbToXyz;
    std::array<std::array<double, PictureWidth>, 3> f{};  // f(X / Xn), f(Y / Yn), f(Z / Zn)
    for (int axis = 0; axis < 3; ++axis) {
        auto& out = f[axis];
        for (int x = 0; x < PictureWidth; ++x)
            out[x] = (m[axis][0] * linear[RedPlane][x] + m[axis][1] * linear[GreenPlane][x] +
                      m[axis][2] * linear[BluePlane][x]) /
                     WhitePoint[axis];
        for (int x = 0; x < PictureWidth; ++x) out[x] = LabF(out[x]);
    }
    // Equal f values on all three axes give a = b = 0, a neutral grey.
    for (int x = 0; x < PictureWidth; ++x) {
        row.L[x] = LightnessScale * f[1][x] - LightnessOffset;
        row.a[x] = AScale * (f[0][x] - f[1][x]);
        row.b[x] = BScale * (f[1][x] - f[2][x]);
    }
}

// Returns the row's sum, not its mean; callers divide once by PixelCount. The first side comes as
// plain pointers to PictureWidth values, so it can be a LabRow or a row inside BlurredLab's
// planes.
MORVALEN_VECTOR_CLONES double RowDeltaE(const double* L1, const double* a1, const double* b1, const LabRow& row) {
    double sum = 0;
    for (int x = 0; x < PictureWidth; ++x) {
        const double dL = L1[x] - row.L[x];
        const double da = a1[x] - row.a[x];
        const double db = b1[x] - row.b[x];
        sum += std::sqrt(dL * dL + da * da + db * db);
    }
    return sum;
}

}  // namespace

// Overwrites the ring slot y % RingRows, so row 8 replaces row 0. Next decides when that is due.
MORVALEN_VECTOR_CLONES void BlurredLabRows::BlurAlongRow(int y) {
    const auto& toLinear = LinearChannelValues();
    const auto& w = BlurWeights();
    // The row in linear light with the end pixels repeated beyond both ends.
    std::array<std::array<double, PictureWidth + 2 * BlurRadius>, 3> padded{};
    constexpr std::array<int, 3> ChannelShift = {16, 8, 0};  // red, green, blue
    for (int c = 0; c < 3; ++c) {
        auto& line = padded[c];
        for (int x = 0; x < PictureWidth; ++x)
            line[x + BlurRadius] = toLinear[(picture_[PixelIndex(x, y)] >> ChannelShift[c]) & 0xFF];
        // Fills three entries at each end, so the taps below need no bounds checks.
        for (int k = 0; k < BlurRadius; ++k) {
            line[k] = line[BlurRadius];
            line[PictureWidth + BlurRadius + k] = line[PictureWidth + BlurRadius - 1];
        }
        auto& out = ring_[c][y % RingRows];
        for (int x = 0; x < PictureWidth; ++x) {
            double sum = 0;
            // line[x + k] is pixel x + k - 3, so the middle tap, k = 3, falls on pixel x itself.
            for (int k = 0; k < BlurTaps; ++k) sum += w[k] * line[x + k];
            out[x] = sum;
        }
    }
}

MORVALEN_VECTOR_CLONES void BlurredLabRows::Next(LabRow& row) {
    const int y = nextRow_++;
    // The first call blurs rows 0 to 3, later calls one more row each, and from row 197 on none,
    // as row 199 is already in the ring.
    const int lastNeeded = std::min(y + BlurRadius, PictureHeight - 1);
    while (rowsBlurred_ <= lastNeeded) BlurAlongRow(rowsBlurred_++);

    const auto& w = BlurWeights();
    std::array<std::array<double, PictureWidth>, 3> linear{};
    for (int c = 0; c < 3; ++c) {
        std::array<const double*, BlurTaps> taps{};
        // Clamping comes before the modulo: for y = 0 the taps read rows 0, 0, 0, 0, 1, 2, 3. At
        // most seven neighbouring rows are in use, so no two of them share one of the eight slots.
        for (int k = 0; k < BlurTaps; ++k)
            taps[k] = ring_[c][std::clamp(y + k - BlurRadius, 0, PictureHeight - 1) % RingRows].data();
        for (int x = 0; x < PictureWidth; ++x) {
            double sum = 0;
            for (int k = 0; k < BlurTaps; ++k) sum += w[k] * taps[k][x];
            linear[c][x] = sum;
        }
    }
    LinearRowToLab(linear, row);
}

// The planes get their full size here because ToBlurredLab copies into them without resizing.
BlurredLab::BlurredLab() : L(PixelCount), a(PixelCount), b(PixelCount) {}

void ToBlurredLab(const PackedPicture& picture, BlurredLab& lab) {
    BlurredLabRows rows(picture);
    LabRow row;
    for (int y = 0; y < PictureHeight; ++y) {
        rows.Next(row);
        const auto at = PixelIndex(0, y);
        std::copy(row.L.begin(), row.L.end(), lab.L.begin() + at);
        std::copy(row.a.begin(), row.a.end(), lab.a.begin() + at);
        std::copy(row.b.begin(), row.b.end(), lab.b.begin() + at);
    }
}

// Adds up the same row distances as PictureScore, but blurs only the result.
double ScoreAgainst(const BlurredLab& source, const PackedPicture& result) {
    BlurredLabRows rows(result);
    LabRow row;
    double sum = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        rows.Next(row);
        const auto at = PixelIndex(0, y);
        sum += RowDeltaE(source.L.data() + at, source.a.data() + at, source.b.data() + at, row);
    }
    return sum / PixelCount;
}

double PictureScore(const PackedPicture& adjustedSource, const PackedPicture& result) {
    // Each side has its own ring and row counter, so the two calls to Next in the loop hand back
    // the same row number.
    BlurredLabRows sourceRows(adjustedSource);
    BlurredLabRows resultRows(result);
    LabRow sourceRow;
    LabRow resultRow;
    double sum = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        sourceRows.Next(sourceRow);
        resultRows.Next(resultRow);
        sum += RowDeltaE(sourceRow.L.data(), sourceRow.a.data(), sourceRow.b.data(), resultRow);
    }
    return sum / PixelCount;
}

void ReadWorkPixels(const ConversionWorkspace& ws, PackedPicture& picture) {
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) picture[PixelIndex(x, y)] = ws.GetWorkPixel(x, y);
}

void WriteWorkPixels(const PackedPicture& picture, ConversionWorkspace& ws) {
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws.PutWorkPixel(x, y, picture[PixelIndex(x, y)]);
}

ConversionPictures PicturesOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    ConversionPictures pictures{std::make_unique<PackedPicture>(), std::make_unique<PackedPicture>()};
    AdjustedPixels(converted, settings, *pictures.adjusted);
    ReadWorkPixels(converted, *pictures.result);
    return pictures;
}

double ScoreConversion(const ConversionWorkspace& converted, const ConversionSettings& settings) {
    // Holds both pictures until the score is taken; they are freed on return.
    const ConversionPictures pictures = PicturesOfConversion(converted, settings);
    return PictureScore(*pictures.adjusted, *pictures.result);
}

}  // namespace morvalen
