// Our Windows-bitmap reader: decodes a whole BMP file held in memory into RGB.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

Picture DecodeBitmap(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
