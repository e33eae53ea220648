#include "encoder/read_image.h"

#include <algorithm>

#include "encoder/memory_image.h"

namespace morvalen {

namespace {

constexpr int ScreenMatrixSize = ScreenAreaSize / 2;
constexpr int SpriteBands = SpriteAreaSize / SpriteBandBytes;  // 10
constexpr int SpriteBlocksUsed = 7;                            // block 7 of a band stays empty
constexpr int LastBandLines = PictureHeight - (SpriteBands - 1) * SpriteBandHeight;  // 11
// Pair columns right of the picture: block 6 covers pixels 288..335.
constexpr int LastBlockBytesUsed = (PictureWidth / 2 - (SpriteBlocksUsed - 1) * PairsPerBlock) / 8;  // 2

// Whether a pixel pair of the picture lies in this byte of the sprite area.
constexpr bool ReachedSpriteByte(int offset) {
    const int inArea = offset - SpriteAreaOffset;
    const int band = inArea / SpriteBandBytes;
    const int block = inArea % SpriteBandBytes / SpriteBlockBytes;
    const int inBlock = inArea % SpriteBlockBytes;
    const int line = inBlock / SpriteLineBytes;
    const int byte = inBlock % SpriteLineBytes;
    if (block >= SpriteBlocksUsed || line >= SpriteBandHeight) return false;
    if (band == SpriteBands - 1 && line >= LastBandLines) return false;
    return block < SpriteBlocksUsed - 1 || byte < LastBlockBytesUsed;
}

bool AllZero(MemoryImageBytes image, int from, int to) {
    return std::all_of(image.begin() + from, image.begin() + to, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::optional<std::string_view> ImageLayoutProblem(MemoryImageBytes image) {
    if (!std::equal(image.begin(), image.begin() + ScreenMatrixSize, image.begin() + ScreenMatrixSize))
        return "its two screen matrices differ";
    if (!std::all_of(image.begin() + CellCount, image.begin() + ScreenMatrixSize,
                     [&](std::uint8_t b) { return b == image[0]; }))
        return "its screen matrix holds other bytes after the picture's cells";
    for (int offset = SpriteAreaOffset; offset < SpriteAreaOffset + SpriteAreaSize; ++offset)
        if (!ReachedSpriteByte(offset) && image[offset] != 0) return "its sprite blocks hold bytes outside the picture";
    if (!AllZero(image, SpriteAreaOffset + SpriteAreaSize, BitmapAreaOffset) ||
        !AllZero(image, BitmapAreaOffset + BitmapAreaSize, MemoryImageSize))
        return "it holds bytes outside the screen matrices, sprite blocks and bitmap";
    return std::nullopt;
}

ColorPlan PlanOfImage(MemoryImageBytes image, std::int32_t sprite) {
    ColorPlan plan;
    plan.sprite = sprite;
    for (int cell = 0; cell < CellCount; ++cell)
        plan.cells[cell] = {image[ScreenAreaOffset + cell] >> 4, image[ScreenAreaOffset + cell] & 0xF};
    return plan;
}

bool BitmapBitAt(MemoryImageBytes image, int x, int y) {
    return (image[BitmapByteOffset(x, y)] & BitmapBitMask(x)) != 0;
}

bool SpriteBitAt(MemoryImageBytes image, int x, int y) {
    const int left = x & ~1;
    return (image[SpriteByteOffset(left, y)] & SpriteBitMask(left)) != 0;
}

PixelRole RoleAt(MemoryImageBytes image, int x, int y) {
    if (BitmapBitAt(image, x, y)) return PixelRole::Ink;
    return SpriteBitAt(image, x, y) ? PixelRole::Sprite : PixelRole::Paper;
}

void PutFinishedImage(MemoryImageBytes image, std::int32_t sprite, ConversionWorkspace& ws) {
    std::copy(image.begin(), image.end(), ws.MemoryImage.begin());
    const auto role = [&](std::int32_t index) { return ColorRole{ws.Palette[index], index}; };
    ws.SpriteColor = role(sprite);
    ws.InkColor = role(image[0] >> 4);
    ws.PaperColor = role(image[0] & 0xF);
    ws.ViewerProgram[ViewerSpriteColorOffset] = static_cast<std::uint8_t>(sprite & 0xFF);
    ShowImagePixels(ws);
    ws.Converted = 1;
}

void ShowImagePixels(ConversionWorkspace& ws, const WindowArea& area) {
    const MemoryImageBytes image(ws.MemoryImage);
    const std::uint32_t sprite = ws.Palette[ws.SpriteColor.index];
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            const int cell = ScreenAreaOffset + CellIndexOf(x, y);
            const PixelRole role = RoleAt(image, x, y);
            ws.SpritePairMap[PixelIndex(x, y)] = SpriteBitAt(image, x, y) ? 1 : 0;
            ws.PutWorkPixel(x, y,
                            role == PixelRole::Ink      ? ws.Palette[image[cell] >> 4]
                            : role == PixelRole::Sprite ? sprite
                                                        : ws.Palette[image[cell] & 0xF]);
        }
    }
}

}  // namespace morvalen
