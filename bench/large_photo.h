// JFIF photos for the loading benchmarks, made from a sample: a 12-megapixel
// one and any other size.
#pragma once

#include <cstdint>
#include <vector>

#include "intake/picture.h"

namespace morvalen::bench {

// 4000 x 3000: the size of a common 12-megapixel camera picture.
inline constexpr int LargeWidth = 4000;
inline constexpr int LargeHeight = 3000;

// The sample enlarged to 4000 x 3000 and written as a baseline JFIF file.
std::vector<std::uint8_t> TwelveMegapixelJfif(const Picture& sample);

// The sample scaled to width x height and written as a baseline JFIF file.
std::vector<std::uint8_t> PhotoJfif(const Picture& sample, int width, int height);

}  // namespace morvalen::bench
