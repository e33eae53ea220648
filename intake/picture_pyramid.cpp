#include "intake/picture_pyramid.h"

#include "intake/resample.h"

namespace morvalen {

PicturePyramid::PicturePyramid(const Picture& full) {
    const Picture* level = &full;
    while (level->width / 2 >= MinSide && level->height / 2 >= MinSide) {
        reduced_.push_back(HalvePicture(*level));
        level = &reduced_.back();
    }
}

const Picture& PicturePyramid::SourceFor(const Picture& full, ScaledSize size) const {
    const Picture* best = &full;
    for (const Picture& level : reduced_) {
        if (level.width < size.width || level.height < size.height) break;
        best = &level;
    }
    return *best;
}

}  // namespace morvalen
