/*
 * Turns pixel positions into bits of the bank image; the setters OR bits in and never clear one,
 * so MemoryImage must start out cleared.
 */
#include "encoder/memory_image.h"

namespace morvalen {

void SetBitmapBit(ConversionWorkspace& ws, int x, int y) {
    ws.MemoryImage[BitmapByteOffset(x, y)] |= BitmapBitMask(x);
}

void SetSpriteBit(ConversionWorkspace& ws, int x, int y) {
    ws.MemoryImage[SpriteByteOffset(x, y)] |= SpriteBitMask(x);
}

void BuildSpriteLayer(ConversionWorkspace& ws) {
    auto& map = ws.SpritePairMap;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; x += 2) {
            const int i = PixelIndex(x, y);
            // A mark at x = 5 also marks x = 4, because both share one sprite bit.
            if (map[i] == 1 || map[i + 1] == 1) {
                map[i] = 1;
                map[i + 1] = 1;
            }
        }
    }
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; x += 2) {
            if (map[PixelIndex(x, y)] == 1) SetSpriteBit(ws, x, y);
        }
    }
}

}  // namespace morvalen
