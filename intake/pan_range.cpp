// Pan ranges: a picture wider (taller) than the preview can be moved left (up)
// until its right (bottom) edge meets the preview's; a smaller one cannot move.
#include "core/picture_geometry.h"
#include "intake/open_image.h"

namespace morvalen {

PanRange PanRangeFor(const Picture& picture) {
    PanRange range;
    if (picture.width >= PictureWidth) range.minX = PictureWidth - picture.width;
    if (picture.height >= PictureHeight) range.minY = PictureHeight - picture.height;
    return range;
}

}  // namespace morvalen
