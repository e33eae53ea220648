// Run-length coded bitmaps (8 and 4 bits per pixel), decoded into a picture
// whose pixels start out black: what a delta or an early end skips stays black.
#pragma once

#include <cstdint>
#include <span>

#include "intake/bmp_format.h"
#include "intake/picture.h"

namespace morvalen {

// A run of two bytes yields at most 255 pixels; an escape to the end of a row
// or of the picture leaves pixels black without data. Pictures larger than
// this many pixels per byte of run-length data are refused, so that a few
// bytes cannot stand for a giant black picture.
inline constexpr std::int64_t MaxPixelsPerRunLengthByte = 128;

// Throws "Stream read error" when the data ends before the last row and
// "Bitmap image is not valid" when a run or a delta leaves the picture or a
// colour index lies outside the colour table.
void DecodeRunLength(std::span<const std::uint8_t> file, const BitmapLayout& layout, Picture& picture);

}  // namespace morvalen
