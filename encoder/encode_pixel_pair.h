// Pixel-pair encoder: one double-width sprite bit covers a horizontal pair, so
// each pair is either paper/ink or sprite/ink; the cheaper encoding wins.
#pragma once

#include <cstdint>

#include "core/workspace.h"

namespace morvalen {

// Sum of absolute channel differences, 0..765.
constexpr int ColorDistance(std::uint32_t p, std::uint32_t q) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((q >> shift) & 0xFF);
        d += a > b ? a - b : b - a;
    }
    return d;
}

// Decides pixels (x, y) and (x + 1, y), x even, and writes each in its final colour.
void EncodePixelPair(ConversionWorkspace& ws, int x, int y);

void PlotInk(ConversionWorkspace& ws, int x, int y);
void PlotPaper(ConversionWorkspace& ws, int x, int y);
void PlotSprite(ConversionWorkspace& ws, int x, int y);
void MarkSpritePixel(ConversionWorkspace& ws, int x, int y);

}  // namespace morvalen
