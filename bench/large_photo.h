// A 12-megapixel JFIF photo for the loading benchmarks, made from a sample.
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

}  // namespace morvalen::bench
