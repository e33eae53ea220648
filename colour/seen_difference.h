// The picture as it is seen, lower is better: how far the result differs from
// the adjusted source window for a person looking at C64 pixels shown at 2× on
// a desktop screen (about 20 pixels to a degree of sight). Both go to linear
// light and on the opponent axes of linear_light.h, and each axis is blurred
// by the eye's reach on it: lightness only a little (σ 0.6 pixel: grain,
// sparse bright dots and hard edges stay visible), the two colour axes wider
// (σ 1.5 pixels: colour grain fades, a wrong colour over a few pixels does
// not). The blurred pictures go to CIELAB, and the measure is the mean CIE 1994
// colour difference over the 64,000 pixels (chroma lost on a saturated colour
// weighs less than a turn of its hue), plus a small term for local texture
// the source does not have; the picture's edge pixels are repeated beyond it.
//
// What the per-cell search optimises is the same view made linear: the
// difference of each pixel weighted by the slope of CIELAB lightness at the
// source's slightly blurred luminance (so that it reads in CIELAB units; the
// colour axes less on saturated colours, as CIE 1994 weighs them), taken as
// zero beyond the picture, blurred the same way, squared and summed over
// every place the blur reaches. As a sum of squares of a fixed linear
// filter it changes with a few pixels by an amount that can be worked out
// locally (seen_error_field.h).
#pragma once

#include <array>
#include <vector>

#include "colour/linear_light.h"
#include "colour/packed_picture.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

// A one-dimensional symmetric kernel, taps -reach..reach (the first 2 reach + 1 of taps).
struct SeenKernel {
    static constexpr int MaxReach = 16;
    int reach = 0;
    std::array<float, 2 * MaxReach + 1> taps{};

    float At(int k) const { return taps[k + reach]; }
};

// The blur of each opponent axis, lightness first; each separable, applied
// across and then down.
const std::array<SeenKernel, 3>& SeenBlurs();

// Each blur's autocorrelation (the blur applied to itself), which gives how
// the difference at one pixel meets that at another in the squared sum.
const std::array<SeenKernel, 3>& SeenBlurCorrelations();

// How much a difference at each pixel of source weighs on each axis (PixelCount each).
std::array<std::vector<float>, 3> SeenWeights(const LinearPicture& source);

// The source side worked out once, for one window compared with many results.
struct SeenSource {
    explicit SeenSource(const PackedPicture& source);

    std::array<std::vector<float>, 3> axes;  // the source on the opponent axes, PixelCount each
    std::array<std::vector<float>, 3> lab;   // blurred, in CIELAB
    std::vector<float> texture;              // its lightness's local texture
};

// The linear view's sum of squared blurred weighted differences.
double SeenSquaredSum(const PackedPicture& source, const PackedPicture& result);

// The mean ΔE of the blurred pictures.
double SeenDifference(const SeenSource& source, const PackedPicture& result);
double SeenDifference(const PackedPicture& adjustedSource, const PackedPicture& result);

// The seen difference of a finished conversion: its SourcePixels adjusted by
// the settings it was converted with, against its WorkPlanes (the result preview).
double SeenDifferenceOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings);

}  // namespace morvalen
