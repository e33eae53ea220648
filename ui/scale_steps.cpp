#include "ui/scale_steps.h"

#include <algorithm>
#include <array>

namespace morvalen {
namespace {

constexpr std::array<double, 19> ScaleSteps = {1.0,  2.0,   3.0,   4.0,   5.0,   6.25,  8.33,  12.5,  16.67, 25.0,
                                               33.33, 50.0, 66.67, 100.0, 150.0, 200.0, 250.0, 300.0, 400.0};
// Scales this close to a step count as that step, so that 33.333 % steps on from 33.33 %.
constexpr double SameStep = 0.01;

}  // namespace

double ScaleStep(double percent, int steps) {
    const auto last = static_cast<int>(ScaleSteps.size()) - 1;
    // Index of the first step at or above the scale, and of the last at or below it.
    const int above = static_cast<int>(
        std::lower_bound(ScaleSteps.begin(), ScaleSteps.end(), percent - SameStep) - ScaleSteps.begin());
    const int below = static_cast<int>(
        std::upper_bound(ScaleSteps.begin(), ScaleSteps.end(), percent + SameStep) - ScaleSteps.begin()) - 1;
    int index = steps > 0 ? below + steps : above + steps;
    if (steps == 0) index = std::min(above, last);
    return ScaleSteps[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace morvalen
