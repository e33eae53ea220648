// The part of a picture that the 320 x 200 window shows at one framing. A
// conversion at a fixed framing needs only that part, so a large photo need
// not be kept whole.
#pragma once

#include "intake/picture.h"

namespace morvalen {

// The picture pixel asked for at the window's top-left, before it is kept
// inside the picture.
struct WindowOrigin {
    int x = 0;
    int y = 0;
};

// A rectangle of picture pixels.
struct PictureRegion {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What the window shows of a width x height picture: the origin kept within
// the pan range (0 .. width - 320, or 0 for a narrower picture; likewise
// down), and at most 320 x 200 pixels from there.
PictureRegion WindowRegion(int width, int height, WindowOrigin origin);

// The region's pixels as a picture of their own (whether the data ended early too).
Picture CropPicture(const Picture& picture, const PictureRegion& region);

}  // namespace morvalen
