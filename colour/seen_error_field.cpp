#include "colour/seen_error_field.h"

#include <algorithm>

#include "colour/seen_difference.h"
#include "colour/vector_clones.h"

namespace morvalen {

namespace {

// e correlated with a across and then down, zero beyond the picture, at every pixel.
std::vector<float> Correlated(const std::vector<float>& e, const SeenKernel& a) {
    std::vector<float> across(PixelCount, 0.0F);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            float sum = 0;
            for (int k = std::max(-a.reach, -x); k <= std::min(a.reach, PictureWidth - 1 - x); ++k)
                sum += a.At(k) * e[PixelIndex(x + k, y)];
            across[PixelIndex(x, y)] = sum;
        }
    std::vector<float> g(PixelCount, 0.0F);
    for (int y = 0; y < PictureHeight; ++y)
        for (int k = std::max(-a.reach, -y); k <= std::min(a.reach, PictureHeight - 1 - y); ++k) {
            const float w = a.At(k);
            const float* in = across.data() + PixelIndex(0, y + k);
            float* out = g.data() + PixelIndex(0, y);
            for (int x = 0; x < PictureWidth; ++x) out[x] += w * in[x];
        }
    return g;
}

MORVALEN_VECTOR_CLONES void AddAround(std::vector<float>& g, int i, float step, const SeenKernel& a) {
    const int x = i % PictureWidth;
    const int y = i / PictureWidth;
    const int left = std::max(-a.reach, -x);
    const int right = std::min(a.reach, PictureWidth - 1 - x);
    for (int dy = std::max(-a.reach, -y); dy <= std::min(a.reach, PictureHeight - 1 - y); ++dy) {
        const float rowStep = step * a.At(dy);
        float* out = g.data() + PixelIndex(x, y + dy);
        for (int dx = left; dx <= right; ++dx) out[dx] += rowStep * a.At(dx);
    }
}

}  // namespace

SeenErrorField::SeenErrorField(const LinearPicture& target, const LinearPalette& palette,
                               std::span<const std::uint8_t> shown)
    : weights_(SeenWeights(target)), shown_(shown.begin(), shown.end()) {
    for (int c = 0; c < PaletteSize; ++c) {
        const Opponent o = ToOpponent(palette[c]);
        colours_[0][c] = o.l;
        colours_[1][c] = o.a;
        colours_[2][c] = o.b;
    }
    for (auto& axis : target_) axis.resize(PixelCount);
    for (int i = 0; i < PixelCount; ++i) {
        const Opponent o = ToOpponent(target[i]);
        target_[0][i] = o.l;
        target_[1][i] = o.a;
        target_[2][i] = o.b;
    }
    for (int axis = 0; axis < 3; ++axis) {
        error_[axis].resize(PixelCount);
        for (int i = 0; i < PixelCount; ++i)
            error_[axis][i] = weights_[axis][i] * (colours_[axis][shown_[i]] - target_[axis][i]);
    }
    Refresh();
}

void SeenErrorField::Refresh() {
    for (int axis = 0; axis < 3; ++axis) meet_[axis] = Correlated(error_[axis], SeenBlurCorrelations()[axis]);
}

std::array<float, 3> SeenErrorField::Step(int i, int colour) const {
    const int from = shown_[i];
    return {weights_[0][i] * (colours_[0][colour] - colours_[0][from]),
            weights_[1][i] * (colours_[1][colour] - colours_[1][from]),
            weights_[2][i] * (colours_[2][colour] - colours_[2][from])};
}

float SeenErrorField::PairChange(int i, int left, int right) const {
    const auto d0 = Step(i, left);
    const auto d1 = Step(i + 1, right);
    const auto& correlations = SeenBlurCorrelations();
    float change = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const SeenKernel& a = correlations[axis];
        const float centre = a.At(0) * a.At(0);
        const float beside = a.At(0) * a.At(1);
        change += 2 * (d0[axis] * meet_[axis][i] + d1[axis] * meet_[axis][i + 1]) +
                  centre * (d0[axis] * d0[axis] + d1[axis] * d1[axis]) + 2 * beside * d0[axis] * d1[axis];
    }
    return change;
}

void SeenErrorField::Show(int i, int colour) {
    if (colour == shown_[i]) return;
    const auto d = Step(i, colour);
    const auto& correlations = SeenBlurCorrelations();
    for (int axis = 0; axis < 3; ++axis) {
        error_[axis][i] += d[axis];
        AddAround(meet_[axis], i, d[axis], correlations[axis]);
    }
    shown_[i] = static_cast<std::uint8_t>(colour);
}

double SeenErrorField::SquaredSum() const {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<float> g = Correlated(error_[axis], SeenBlurCorrelations()[axis]);
        for (int i = 0; i < PixelCount; ++i) sum += static_cast<double>(error_[axis][i]) * g[i];
    }
    return sum;
}

}  // namespace morvalen
