// A 320 x 200 picture as packed RGB, the form the score compares.
#pragma once

#include <array>
#include <cstdint>

#include "core/picture_geometry.h"

namespace morvalen {

// 0x00RRGGBB per pixel, rows top first, as GetWorkPixel returns them.
using PackedPicture = std::array<std::uint32_t, PixelCount>;

}  // namespace morvalen
