// The picture as it is seen, lower is better: how far the result differs from
// the adjusted source window for a person looking at C64 pixels shown at 2× on
// a desktop screen (about 20 pixels to a degree of sight), in CIE 1994 colour
// differences (chroma lost on a saturated colour weighs less than a turn of
// its hue). Both pictures go to linear light and on the opponent axes of
// linear_light.h, and are seen in four ways:
// - near: each axis blurred by the eye's reach on it, lightness only a little
//   (σ 0.6 pixel: grain, sparse bright dots and hard edges stay visible), the
//   two colour axes wider (σ 1.5), plus a small term for local texture the
//   source does not have;
// - from afar: every axis blurred with σ 3, where dither patterns have merged
//   into the colour they make;
// - coarse structure: the structural similarity of the lightness seen from
//   afar, which blocks and bands of another brightness, and flattened
//   shading, lower;
// - lost texture: how much of the source's fine variation of lightness and of
//   colour the result flattens.
// The measure is the weighted geometric mean of the far and the near
// difference (the far counted as at least a share of the near, as grain is
// seen when one looks closely), times a factor that grows with the lost
// structure and texture. The weights were chosen by agreement with two outside
// judges of picture quality, under the rule that a picture whose colour from
// afar is clearly further off is never preferred; the picture's edge pixels
// are repeated beyond it.
//
// What the per-cell search optimises is the near view made linear: the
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

// A picture's CIELAB lightness seen from afar, with its mean and variance
// over the windows its structure is compared in, on a grid of every fourth
// pixel each way.
struct SeenCoarse {
    std::vector<float> lightness;
    std::vector<float> mean;
    std::vector<float> variance;
};

// How far each pixel's lightness, and its colour, stray from their surroundings.
struct SeenDeviations {
    std::vector<float> lightness;
    std::vector<float> colour;
};

// The source side worked out once, for one window compared with many results.
struct SeenSource {
    explicit SeenSource(const PackedPicture& source);

    std::array<std::vector<float>, 3> axes;  // the source on the opponent axes, PixelCount each
    std::array<std::vector<float>, 3> lab;   // blurred, in CIELAB
    std::vector<float> texture;              // its lightness's local texture
    std::array<std::vector<float>, 3> far;   // blurred as from afar, in CIELAB
    SeenCoarse coarse;
    SeenDeviations deviations;
};

// The parts of the measure, each 0 for a result equal to its source.
struct SeenViews {
    double near = 0;           // mean CIE 1994 difference of the near view, with its texture term
    double far = 0;            // mean CIE 1994 difference from afar
    double coarse = 0;         // 1 less the coarse lightness's structural similarity
    double lostLightness = 0;  // mean texture of lightness lost
    double lostColour = 0;     // mean texture of colour lost
};

SeenViews SeenViewsOf(const SeenSource& source, const PackedPicture& result);
double SeenDifference(const SeenViews& views);

// The linear view's sum of squared blurred weighted differences.
double SeenSquaredSum(const PackedPicture& source, const PackedPicture& result);

// The measure, of the views or of a result against its source.
double SeenDifference(const SeenSource& source, const PackedPicture& result);
double SeenDifference(const PackedPicture& adjustedSource, const PackedPicture& result);

// The seen difference of a finished conversion: its SourcePixels adjusted by
// the settings it was converted with, against its WorkPlanes (the result preview).
double SeenDifferenceOfConversion(const ConversionWorkspace& converted, const ConversionSettings& settings);

}  // namespace morvalen
