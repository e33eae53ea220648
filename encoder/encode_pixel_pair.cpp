#include "encoder/encode_pixel_pair.h"

#include <algorithm>
#include <array>

#include "encoder/memory_image.h"

namespace morvalen {

void PlotInk(ConversionWorkspace& ws, int x, int y) {
    ws.PutWorkPixel(x, y, ws.InkColor.rgb);
    SetBitmapBit(ws, x, y);
}

void PlotPaper(ConversionWorkspace& ws, int x, int y) { ws.PutWorkPixel(x, y, ws.PaperColor.rgb); }

void PlotSprite(ConversionWorkspace& ws, int x, int y) {
    ws.PutWorkPixel(x, y, ws.SpriteColor.rgb);
    MarkSpritePixel(ws, x, y);
}

void MarkSpritePixel(ConversionWorkspace& ws, int x, int y) { ws.SpritePairMap[PixelIndex(x, y)] = 1; }

void EncodePixelPair(ConversionWorkspace& ws, int x, int y) {
    // All six distances come from the pair as read here, before either pixel is written.
    const std::array<std::uint32_t, 2> p = {ws.GetWorkPixel(x, y), ws.GetWorkPixel(x + 1, y)};
    std::array<int, 2> dI{};
    std::array<int, 2> dP{};
    std::array<int, 2> dS{};
    for (int i = 0; i < 2; ++i) {
        dI[i] = ColorDistance(p[i], ws.InkColor.rgb);
        dP[i] = ColorDistance(p[i], ws.PaperColor.rgb);
        dS[i] = ColorDistance(p[i], ws.SpriteColor.rgb);
    }
    const int paperInkCost = std::min(dI[0], dP[0]) + std::min(dI[1], dP[1]);
    const int spriteInkCost = std::min(dI[0], dS[0]) + std::min(dI[1], dS[1]);

    // Equal pair costs stay paper/ink; ink wins every single-pixel tie.
    const bool useSprite = paperInkCost > spriteInkCost;
    for (int i = 0; i < 2; ++i) {
        if (useSprite) {
            if (dS[i] < dI[i]) PlotSprite(ws, x + i, y);
            else PlotInk(ws, x + i, y);
        } else {
            if (dP[i] < dI[i]) PlotPaper(ws, x + i, y);
            else PlotInk(ws, x + i, y);
        }
    }
}

}  // namespace morvalen
