// The seen difference (seen_difference.h) of a picture of palette colours
// against a target, kept up to date as pixels change, for searches that try
// many changes. The squared sum is a quadratic form of the weighted
// difference e: S = sum of e(p) g(p), where g is e correlated with each
// axis's blur autocorrelation. So a change d at pixel p changes S by
// 2 d g(p) + d^2 A(0), and a change of two neighbouring pixels by the same
// terms plus their cross term: both worked out in a few operations. Only an
// accepted change costs more, updating g over the autocorrelation's reach.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "colour/linear_light.h"

namespace morvalen {

class SeenErrorField {
public:
    // shown: the palette colour number of every pixel, PixelCount of them.
    SeenErrorField(const LinearPicture& target, const LinearPalette& palette, std::span<const std::uint8_t> shown);

    // The change of the squared sum if pixels i and i + 1 (on one row) showed
    // colours left and right.
    float PairChange(int i, int left, int right) const;

    // Shows colour at pixel i.
    void Show(int i, int colour);

    int ShownAt(int i) const { return shown_[i]; }
    const std::vector<std::uint8_t>& Shown() const { return shown_; }

    // The squared sum worked out afresh.
    double SquaredSum() const;

    // Works g out afresh, shedding the rounding that many updates gather.
    void Refresh();

private:
    std::array<float, 3> Step(int i, int colour) const;

    std::array<std::array<float, PaletteSize>, 3> colours_{};  // the palette on the opponent axes, by axis
    std::array<std::vector<float>, 3> target_;
    std::array<std::vector<float>, 3> weights_;
    std::vector<std::uint8_t> shown_;
    std::array<std::vector<float>, 3> error_;  // e, by axis
    std::array<std::vector<float>, 3> meet_;   // g, by axis
};

}  // namespace morvalen
