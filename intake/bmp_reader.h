// Our Windows-bitmap reader: decodes a whole BMP file held in memory into RGB.
// It takes 1, 2, 4 and 8 bits per pixel with colour tables (also short ones),
// 8- and 4-bit run-length coding, 16 and 32 bits with default or explicit
// colour masks (alpha is ignored), 24 bits, bottom-up and top-down rows, and
// the OS/2 and Windows header versions. The messages it throws are listed in
// intake/bmp_format.h.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

Picture DecodeBitmap(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
