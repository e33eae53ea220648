// Reduced copies of a loaded picture, each a linear-light halving of the one
// before (intake/resample.h), made once per picture. Framing resamples from
// the smallest copy still at least as large as the framed size, so that a
// change of scale costs about the same whatever the picture's size, and a
// large reduction still averages every source pixel.
#pragma once

#include <vector>

#include "intake/framing.h"
#include "intake/picture.h"

namespace morvalen {

class PicturePyramid {
public:
    PicturePyramid() = default;
    // Halves the picture until a side would fall below MinSide pixels.
    explicit PicturePyramid(const Picture& full);

    // The smallest of `full` and its reduced copies that is at least `size`
    // on both axes. `full` must be the picture the pyramid was made from.
    const Picture& SourceFor(const Picture& full, ScaledSize size) const;

    static constexpr int MinSide = 2;

private:
    std::vector<Picture> reduced_;  // full / 2, full / 4, ...
};

}  // namespace morvalen
