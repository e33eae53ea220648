// A 320 x 200 picture surface as the window shows it: one display colour
// (0x00BBGGRR) per pixel. The core owns the source and result previews; the
// front ends only display them.
#pragma once

#include <array>
#include <cstdint>

#include "core/picture_geometry.h"

namespace morvalen {

struct PreviewSurface {
    std::array<std::uint32_t, PixelCount> pixels{};  // black

    std::uint32_t Pixel(int x, int y) const { return pixels[PixelIndex(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t display) { pixels[PixelIndex(x, y)] = display; }
};

}  // namespace morvalen
