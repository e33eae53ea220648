// Layout of the 16,384-byte VIC-II bank image, and the bit setters that fill it.
//
//   0x0000  screen matrix 0 (1,024 bytes, all the colour byte)
//   0x0400  screen matrix 1 (the same)
//   0x0800  sprite blocks: 10 bands x 8 blocks x 64 bytes
//   0x1C00  zero
//   0x2000  hires bitmap, 8,000 bytes in 8x8 cells
//   0x3F40  zero
#pragma once

#include <cstdint>

#include "core/workspace.h"

namespace morvalen {

inline constexpr int ScreenAreaOffset = 0x0000;
inline constexpr int ScreenAreaSize = 0x0800;  // both matrices
inline constexpr int SpriteAreaOffset = 0x0800;
inline constexpr int SpriteAreaSize = 5120;
inline constexpr int BitmapAreaOffset = 0x2000;
inline constexpr int BitmapAreaSize = 8000;

// One band of sprites covers 21 picture rows; blocks 0..6 cover 48 pixels
// (24 double-width pairs) each, block 7 stays empty.
inline constexpr int SpriteBandHeight = 21;
inline constexpr int SpriteBandBytes = 512;
inline constexpr int SpriteBlockBytes = 64;
inline constexpr int PairsPerBlock = 24;
inline constexpr int SpriteLineBytes = 3;

// Byte offset and bit mask of pixel (x, y) in the bitmap: bit 7 is a cell's leftmost pixel.
constexpr int BitmapByteOffset(int x, int y) {
    return BitmapAreaOffset + (y >> 3) * 320 + (x >> 3) * 8 + (y & 7);
}
constexpr std::uint8_t BitmapBitMask(int x) { return static_cast<std::uint8_t>(0x80 >> (x & 7)); }

// Byte offset and bit mask of the pair at (x, y), x even, in the sprite blocks.
constexpr int SpriteByteOffset(int x, int y) {
    const int band = y / SpriteBandHeight;
    const int line = y % SpriteBandHeight;
    const int pair = x / 2;
    const int block = pair / PairsPerBlock;
    const int q = pair % PairsPerBlock;
    return SpriteAreaOffset + SpriteBandBytes * band + SpriteBlockBytes * block + SpriteLineBytes * line + (q >> 3);
}
constexpr std::uint8_t SpriteBitMask(int x) {
    return static_cast<std::uint8_t>(0x80 >> (((x / 2) % PairsPerBlock) & 7));
}

void SetBitmapBit(ConversionWorkspace& ws, int x, int y);
void SetSpriteBit(ConversionWorkspace& ws, int x, int y);

// Widens the sprite marks of SpritePairMap to whole pairs, then sets their bits.
void BuildSpriteLayer(ConversionWorkspace& ws);

}  // namespace morvalen
