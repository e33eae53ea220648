// Resampling through stb_image_resize, always in linear light: the 8-bit sRGB
// samples are decoded before any averaging and encoded after, so that fine
// detail keeps its brightness (a 1-pixel black-and-white checkerboard halves
// to grey 188, not 128). Downscaling uses the Mitchell filter, widened with
// the reduction so that it does not alias; upscaling the interpolating
// Catmull-Rom spline; edges repeat the outermost pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "intake/framing.h"
#include "intake/picture.h"

namespace morvalen {

// The picture at half its size (each side halved, rounded down, at least 1).
// Each pixel is a tent-weighted linear-light mean of the 4 x 4 pixels around
// the 2 x 2 it covers: a plain 2 x 2 mean lets fine patterns through as moire,
// which every later reduction would keep.
Picture HalvePicture(const Picture& picture);

// A window of `source` scaled to `size`: columns x..x+width-1 and rows
// y..y+height-1 of the scaled picture, written as RGB rows `stride` bytes
// apart. Only the part of the source under the window (and the filter's
// reach) is read, so the cost follows the window, not the picture. The same
// pixels as scaling the whole picture and cutting the window out.
void ResampleWindow(const Picture& source, ScaledSize size, int x, int y, int width, int height, std::uint8_t* out,
                    std::size_t stride);

}  // namespace morvalen
