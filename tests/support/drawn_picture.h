// A 320 x 200 test picture drawn by a function of the pixel's place.
#pragma once

#include <memory>

#include "colour/packed_picture.h"

namespace morvalen::testing {

// pixel(x, y) gives the packed colour at (x, y). On the heap: a picture is far
// too large for a test's stack.
template <typename Pixel>
std::unique_ptr<PackedPicture> Drawn(Pixel pixel) {
    auto picture = std::make_unique<PackedPicture>();
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) (*picture)[PixelIndex(x, y)] = pixel(x, y);
    return picture;
}

}  // namespace morvalen::testing
