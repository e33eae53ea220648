#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "colour/score.h"

namespace morvalen {
namespace {

// The steps of the score written out plainly, for uniform pictures (which the
// blur leaves unchanged) and single pixels.
double Linear(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double F(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

std::array<double, 3> Lab(double r, double g, double b) {
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * F(y) - 16, 500 * (F(x) - F(y)), 200 * (F(y) - F(z))};
}

double DeltaE(std::uint32_t p, std::uint32_t q) {
    const auto a = Lab(Linear((p >> 16) & 0xFF), Linear((p >> 8) & 0xFF), Linear(p & 0xFF));
    const auto b = Lab(Linear((q >> 16) & 0xFF), Linear((q >> 8) & 0xFF), Linear(q & 0xFF));
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Lightness of a grey whose linear value is v: a and b are 0 for greys. Exact
// but for the matrix's Y row, which sums to 1.0000001 rather than 1.
double GreyL(double v) { return 116 * F(v) - 16; }
constexpr double GreyTolerance = 1e-6;  // relative

std::unique_ptr<PackedPicture> Uniform(std::uint32_t color) {
    auto p = std::make_unique<PackedPicture>();
    p->fill(color);
    return p;
}

std::unique_ptr<PackedPicture> Noise() {
    auto p = std::make_unique<PackedPicture>();
    for (int i = 0; i < PixelCount; ++i) (*p)[i] = (static_cast<std::uint32_t>(i) * 2654435761u) >> 8;
    return p;
}

// The fast cube root and the tables against the formulas, over the whole range.
TEST(LinearToLab, AgreesWithTheFormulasForEveryColour) {
    constexpr int Steps = 24;
    for (int r = 0; r <= Steps; ++r) {
        for (int g = 0; g <= Steps; ++g) {
            for (int b = 0; b <= Steps; ++b) {
                const double lr = r / double{Steps}, lg = g / double{Steps}, lb = b / double{Steps};
                const LabColor lab = LinearToLab(lr, lg, lb);
                const auto expected = Lab(lr, lg, lb);
                ASSERT_NEAR(lab.L, expected[0], 1e-12) << r << "," << g << "," << b;
                ASSERT_NEAR(lab.a, expected[1], 1e-12) << r << "," << g << "," << b;
                ASSERT_NEAR(lab.b, expected[2], 1e-12) << r << "," << g << "," << b;
            }
        }
    }
    for (int v = 0; v < 256; ++v) ASSERT_NEAR(ChannelToLinear(v), Linear(v), 1e-15) << v;
}

TEST(PictureScore, IdenticalPicturesScoreZero) {
    const auto noise = Noise();
    EXPECT_EQ(PictureScore(*noise, *noise), 0.0);
    BlurredLab lab;
    ToBlurredLab(*noise, lab);
    EXPECT_EQ(ScoreAgainst(lab, *noise), 0.0);
}

TEST(PictureScore, UniformPicturesScoreTheirColourDifference) {
    struct Case {
        const char* name;
        std::uint32_t a, b;
    };
    const Case cases[] = {
        {"grey 128 against 138", 0x808080, 0x8A8A8A},
        {"black against white", 0x000000, 0xFFFFFF},
        {"dark greys below both linear thresholds", 0x050505, 0x0A0A0A},
        {"a colour shifted in red and green", 0xC81E3C, 0xBE283C},
        {"two palette colours", 0x68372B, 0x70A4B2},
        {"a dark blue against a dark red", 0x000008, 0x080000},
    };
    for (const auto& c : cases) {
        const double expected = DeltaE(c.a, c.b);
        EXPECT_NEAR(PictureScore(*Uniform(c.a), *Uniform(c.b)), expected, expected * 1e-9) << c.name;
    }
    // Grey 128 against 138 by hand: only the lightness differs.
    const double byHand = GreyL(Linear(138)) - GreyL(Linear(128));
    EXPECT_NEAR(PictureScore(*Uniform(0x808080), *Uniform(0x8A8A8A)), byHand, byHand * GreyTolerance);
}

// A white pixel on black, blurred: pixel (x, y) gets h(x) * h(y) of it, where
// h sums the taps that read the white pixel's column (row). Taps beyond an
// edge read the edge pixel, so a pixel in a corner is counted up to four times.
TEST(PictureScore, BlurRepeatsTheEdgePixelsBeyondTheEdges) {
    std::array<double, 4> w{};  // tap weights for |x| = 0..3
    double sum = 0;
    for (int k = -3; k <= 3; ++k) sum += std::exp(-k * k / 2.0);
    for (int k = 0; k <= 3; ++k) w[k] = std::exp(-k * k / 2.0) / sum;

    // Around an inner pixel each of 7 x 7 pixels gets w(|dx|) * w(|dy|).
    double inner = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) inner += GreyL(w[std::abs(dx)] * w[std::abs(dy)]);
    // At a corner the 4 x 4 pixels next to it get h(x) * h(y) with
    // h = w0 + w1 + w2 + w3, w1 + w2 + w3, w2 + w3, w3.
    const std::array<double, 4> h = {w[0] + w[1] + w[2] + w[3], w[1] + w[2] + w[3], w[2] + w[3], w[3]};
    double corner = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) corner += GreyL(h[x] * h[y]);
    // On the left edge, rows as inside, columns as at the corner.
    double edge = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int x = 0; x < 4; ++x) edge += GreyL(h[x] * w[std::abs(dy)]);

    struct Case {
        int x, y;
        double sumOfDeltaE;
    };
    const Case cases[] = {{100, 100, inner}, {0, 0, corner}, {319, 199, corner}, {319, 0, corner}, {0, 120, edge},
                          {200, 199, edge}};
    const auto black = Uniform(0x000000);
    for (const auto& c : cases) {
        auto dot = Uniform(0x000000);
        (*dot)[PixelIndex(c.x, c.y)] = 0xFFFFFF;
        const double expected = c.sumOfDeltaE / PixelCount;
        EXPECT_NEAR(PictureScore(*black, *dot), expected, expected * GreyTolerance) << c.x << "," << c.y;
    }
}

TEST(ScoreConversion, ComparesTheAdjustedSourceWithWorkPlanes) {
    auto ws = NewWorkspace();
    ws->SourcePixels.fill(0x767676);  // 118, adjusted to 128 by brightness +10
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, 0x8A8A8A);
    ws->WorkPlanes[RedPlane][PixelIndex(5, 5)] += 0x100;  // only the low 8 bits count
    ConversionSettings settings;
    settings.brightness = 10;
    EXPECT_NEAR(ScoreConversion(*ws, settings), DeltaE(0x808080, 0x8A8A8A), 1e-9);
}

}  // namespace
}  // namespace morvalen
