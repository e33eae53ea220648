// Turning a decoded picture upright by its Exif orientation (see
// intake/exif_orientation.h). Orientations 5 to 8 swap width and height.
#pragma once

#include "intake/picture.h"

namespace morvalen {

// The picture itself for orientation 1 (and any value outside 2..8), else a
// new picture of the same pixels, mirrored and turned.
Picture Upright(Picture picture, int orientation);

// A new picture of the same pixels, mirrored and turned (a copy for
// orientation 1); the given one is left as it is, also when memory runs out.
Picture Turned(const Picture& picture, int orientation);

// The one orientation that turns a picture as `first` and then `then` do.
int ComposeOrientations(int first, int then);

}  // namespace morvalen
