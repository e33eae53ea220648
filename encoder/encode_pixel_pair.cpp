/*
 * Settles two neighbouring pixels at a time by summed colour distance. EncodePixelPair reads both
 * work pixels, ChoosePairEncoding picks their roles, and PlotRole overwrites them with the role
 * colours, leaving a bitmap bit for ink or a mark in SpritePairMap for sprite. Those marks reach
 * the memory image later, through BuildSpriteLayer.
 */
#include "encoder/encode_pixel_pair.h"

#include <algorithm>

#include "encoder/memory_image.h"

namespace morvalen {

PairEncoding ChoosePairEncoding(const RoleColors& roles, std::uint32_t left, std::uint32_t right) {
    const Channels ink = SplitChannels(roles.ink);
    const Channels paper = SplitChannels(roles.paper);
    const Channels sprite = SplitChannels(roles.sprite);
    const Channels p0 = SplitChannels(left);
    const Channels p1 = SplitChannels(right);
    const int dI0 = ChannelDistance(p0, ink);
    const int dP0 = ChannelDistance(p0, paper);
    const int dS0 = ChannelDistance(p0, sprite);
    const int dI1 = ChannelDistance(p1, ink);
    const int dP1 = ChannelDistance(p1, paper);
    const int dS1 = ChannelDistance(p1, sprite);
    // Each pixel takes the nearer of the two colours on offer. With distances to ink 10 and 40, to
    // paper 30 and 5, to sprite 50 and 2, the costs are 15 and 12, so the pair becomes ink,
    // sprite.
    const int paperInkCost = std::min(dI0, dP0) + std::min(dI1, dP1);
    const int spriteInkCost = std::min(dI0, dS0) + std::min(dI1, dS1);

    if (paperInkCost > spriteInkCost) {
        return {dS0 < dI0 ? PixelRole::Sprite : PixelRole::Ink, dS1 < dI1 ? PixelRole::Sprite : PixelRole::Ink};
    }
    return {dP0 < dI0 ? PixelRole::Paper : PixelRole::Ink, dP1 < dI1 ? PixelRole::Paper : PixelRole::Ink};
}

void PlotRole(ConversionWorkspace& ws, const RoleColors& roles, PixelRole role, int x, int y) {
    switch (role) {
        case PixelRole::Ink:
            ws.PutWorkPixel(x, y, roles.ink);
            SetBitmapBit(ws, x, y);
            break;
        // Paper records nothing, so it relies on the bitmap bit still being clear.
        case PixelRole::Paper: ws.PutWorkPixel(x, y, roles.paper); break;
        case PixelRole::Sprite:
            ws.PutWorkPixel(x, y, roles.sprite);
            ws.SpritePairMap[PixelIndex(x, y)] = 1;
            break;
    }
}

void EncodePixelPair(ConversionWorkspace& ws, const RoleColors& roles, int x, int y) {
    // Both pixels are read before either is written.
    const PairEncoding encoding = ChoosePairEncoding(roles, ws.GetWorkPixel(x, y), ws.GetWorkPixel(x + 1, y));
    PlotRole(ws, roles, encoding.left, x, y);
    PlotRole(ws, roles, encoding.right, x + 1, y);
}

}  // namespace morvalen
