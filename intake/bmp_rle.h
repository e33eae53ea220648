// Run-length coded bitmaps (8 and 4 bits per pixel), decoded into a picture
// whose pixels start out black: what a delta or an early end skips stays black.
#pragma once

#include <cstdint>
#include <span>

#include "intake/bmp_format.h"
#include "intake/picture.h"

namespace morvalen {

// Throws "Stream read error" when the data ends before the last row and
// "Bitmap image is not valid" when a run or a delta leaves the picture or a
// colour index lies outside the colour table.
void DecodeRunLength(std::span<const std::uint8_t> file, const BitmapLayout& layout, Picture& picture);

}  // namespace morvalen
