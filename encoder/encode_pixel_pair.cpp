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

PairEncoding ChoosePairEncoding(const ConversionWorkspace& ws, std::uint32_t left, std::uint32_t right) {
    const Channels ink = SplitChannels(ws.InkColor.rgb);
    const Channels paper = SplitChannels(ws.PaperColor.rgb);
    const Channels sprite = SplitChannels(ws.SpriteColor.rgb);
    const Channels p0 = SplitChannels(left);
    const Channels p1 = SplitChannels(right);
    const int dI0 = ChannelDistance(p0, ink);
    const int dP0 = ChannelDistance(p0, paper);
    const int dS0 = ChannelDistance(p0, sprite);
    const int dI1 = ChannelDistance(p1, ink);
    const int dP1 = ChannelDistance(p1, paper);
    const int dS1 = ChannelDistance(p1, sprite);
    const int paperInkCost = std::min(dI0, dP0) + std::min(dI1, dP1);
    const int spriteInkCost = std::min(dI0, dS0) + std::min(dI1, dS1);

    if (paperInkCost > spriteInkCost) {
        return {dS0 < dI0 ? PixelRole::Sprite : PixelRole::Ink, dS1 < dI1 ? PixelRole::Sprite : PixelRole::Ink};
    }
    return {dP0 < dI0 ? PixelRole::Paper : PixelRole::Ink, dP1 < dI1 ? PixelRole::Paper : PixelRole::Ink};
}

void PlotRole(ConversionWorkspace& ws, PixelRole role, int x, int y) {
    switch (role) {
        case PixelRole::Ink: PlotInk(ws, x, y); break;
        case PixelRole::Paper: PlotPaper(ws, x, y); break;
        case PixelRole::Sprite: PlotSprite(ws, x, y); break;
    }
}

void EncodePixelPair(ConversionWorkspace& ws, int x, int y) {
    // Both pixels are read before either is written.
    const PairEncoding encoding = ChoosePairEncoding(ws, ws.GetWorkPixel(x, y), ws.GetWorkPixel(x + 1, y));
    PlotRole(ws, encoding.left, x, y);
    PlotRole(ws, encoding.right, x + 1, y);
}

}  // namespace morvalen
