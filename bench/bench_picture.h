// A test picture for the benchmarks: smooth gradients with noise on top, so
// that every colour decision is exercised rather than one branch.
#pragma once

#include <cstdint>

#include "core/picture_geometry.h"

namespace morvalen::bench {

inline std::uint32_t PictureColor(int x, int y) {
    const auto noise = (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 26;
    const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / 319) ^ noise;
    const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / 199) ^ noise;
    const std::uint32_t b = static_cast<std::uint32_t>((x + y) / 2) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

}  // namespace morvalen::bench
