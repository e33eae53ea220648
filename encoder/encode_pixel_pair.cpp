#include "encoder/encode_pixel_pair.h"

#include <algorithm>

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
    const Channels ink = SplitChannels(ws.InkColor.rgb);
    const Channels paper = SplitChannels(ws.PaperColor.rgb);
    const Channels sprite = SplitChannels(ws.SpriteColor.rgb);
    const Channels left = SplitChannels(ws.GetWorkPixel(x, y));
    const Channels right = SplitChannels(ws.GetWorkPixel(x + 1, y));
    const int dI0 = ChannelDistance(left, ink);
    const int dP0 = ChannelDistance(left, paper);
    const int dS0 = ChannelDistance(left, sprite);
    const int dI1 = ChannelDistance(right, ink);
    const int dP1 = ChannelDistance(right, paper);
    const int dS1 = ChannelDistance(right, sprite);
    const int paperInkCost = std::min(dI0, dP0) + std::min(dI1, dP1);
    const int spriteInkCost = std::min(dI0, dS0) + std::min(dI1, dS1);

    // Equal pair costs stay paper/ink; ink wins every single-pixel tie.
    if (paperInkCost > spriteInkCost) {
        if (dS0 < dI0) PlotSprite(ws, x, y);
        else PlotInk(ws, x, y);
        if (dS1 < dI1) PlotSprite(ws, x + 1, y);
        else PlotInk(ws, x + 1, y);
    } else {
        if (dP0 < dI0) PlotPaper(ws, x, y);
        else PlotInk(ws, x, y);
        if (dP1 < dI1) PlotPaper(ws, x + 1, y);
        else PlotInk(ws, x + 1, y);
    }
}

}  // namespace morvalen
