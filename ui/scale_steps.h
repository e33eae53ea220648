// The steps Zoom In and Zoom Out (and Ctrl + wheel) move the picture's scale
// through: the usual viewer percentages between 1 % and 400 %.
#pragma once

namespace morvalen {

// The step `steps` places above (below, when negative) the scale `percent`;
// a scale between two steps counts as the step on the side moved from. Stays
// within the first and last step.
double ScaleStep(double percent, int steps);

}  // namespace morvalen
