#include "encoder/touch_up.h"

#include <algorithm>
#include <array>

#include "encoder/memory_image.h"

namespace morvalen {

namespace {

constexpr int ScreenMatrixSize = ScreenAreaSize / 2;

constexpr std::string_view PartnerInk = "The sprite layer covers pixel pairs: the pixel beside now shows ink";
constexpr std::string_view PartnerPaper = "The sprite layer covers pixel pairs: the pixel beside now shows paper";
constexpr std::string_view PartnerSprite =
    "The sprite layer covers pixel pairs: the pixel beside now shows the sprite colour";
constexpr std::string_view SwapUnderSprite =
    "Under the sprite layer a pixel shows ink or the sprite colour: the nearest was taken";

void PutBitmapBit(ConversionWorkspace& ws, int x, int y, bool set) {
    std::uint8_t& byte = ws.MemoryImage[BitmapByteOffset(x, y)];
    byte = static_cast<std::uint8_t>(set ? byte | BitmapBitMask(x) : byte & ~BitmapBitMask(x));
}

void PutSpriteBit(ConversionWorkspace& ws, int x, int y, bool on) {
    const int left = x & ~1;
    std::uint8_t& byte = ws.MemoryImage[SpriteByteOffset(left, y)];
    byte = static_cast<std::uint8_t>(on ? byte | SpriteBitMask(left) : byte & ~SpriteBitMask(left));
}

CellColors CellAt(const ConversionWorkspace& ws, int cell) {
    const std::uint8_t byte = ws.MemoryImage[ScreenAreaOffset + cell];
    return {byte >> 4, byte & 0xF};
}

int Distance(const ConversionWorkspace& ws, std::int32_t a, std::int32_t b) {
    return ChannelDistance(SplitChannels(ws.Palette[a]), SplitChannels(ws.Palette[b]));
}

// Of ink and other, the colour number nearer to wanted; ink on a tie.
bool InkIsNearer(const ConversionWorkspace& ws, std::int32_t wanted, std::int32_t ink, std::int32_t other) {
    return Distance(ws, wanted, ink) <= Distance(ws, wanted, other);
}

// A pair under the sprite layer whose pixels both show ink looks the same
// without it, as the encoder would leave it.
void DropUnseenSprite(ConversionWorkspace& ws, int x, int y) {
    const int left = x & ~1;
    const MemoryImageBytes image(ws.MemoryImage);
    if (BitmapBitAt(image, left, y) && BitmapBitAt(image, left + 1, y)) PutSpriteBit(ws, left, y, false);
}

using ImageCopy = std::array<std::uint8_t, MemoryImageSize>;

TouchUp Finish(ConversionWorkspace& ws, const ImageCopy& before, const WindowArea& area, std::string_view note) {
    ShowImagePixels(ws, area);
    return {before != ws.MemoryImage, note};
}

}  // namespace

TouchUp PaintPixel(ConversionWorkspace& ws, int x, int y, PixelRole role) {
    const ImageCopy before = ws.MemoryImage;
    const MemoryImageBytes image(ws.MemoryImage);
    const int partner = x ^ 1;
    const PixelRole partnerRole = RoleAt(image, partner, y);
    const CellColors cell = CellAt(ws, CellIndexOf(x, y));
    const std::int32_t sprite = ws.SpriteColor.index;
    std::string_view note;
    PutBitmapBit(ws, x, y, role == PixelRole::Ink);
    if (role == PixelRole::Paper && partnerRole == PixelRole::Sprite) {
        // The pair leaves the sprite layer; the pixel beside takes ink or paper.
        const bool ink = InkIsNearer(ws, sprite, cell.ink, cell.paper);
        PutBitmapBit(ws, partner, y, ink);
        note = ink ? PartnerInk : PartnerPaper;
    } else if (role == PixelRole::Sprite && partnerRole == PixelRole::Paper) {
        // The pair enters the sprite layer; the pixel beside takes ink or the sprite colour.
        const bool ink = InkIsNearer(ws, cell.paper, cell.ink, sprite);
        PutBitmapBit(ws, partner, y, ink);
        note = ink ? PartnerInk : PartnerSprite;
    }
    if (role == PixelRole::Paper) PutSpriteBit(ws, x, y, false);
    if (role == PixelRole::Sprite) PutSpriteBit(ws, x, y, true);
    DropUnseenSprite(ws, x, y);
    return Finish(ws, before, {x & ~1, y, 2, 1}, note);
}

TouchUp SetCellColors(ConversionWorkspace& ws, int cell, CellColors colors) {
    const ImageCopy before = ws.MemoryImage;
    const auto byte = static_cast<std::uint8_t>(((colors.ink & 0xF) << 4) | (colors.paper & 0xF));
    for (int matrix = 0; matrix < 2; ++matrix) {
        const auto start = ws.MemoryImage.begin() + ScreenAreaOffset + matrix * ScreenMatrixSize;
        start[cell] = byte;
        // The places after the cells carry the first cell's byte, as the encoder writes them.
        if (cell == 0) std::fill(start + CellCount, start + ScreenMatrixSize, byte);
    }
    if (cell == 0) {
        ws.InkColor = {ws.Palette[colors.ink], colors.ink};
        ws.PaperColor = {ws.Palette[colors.paper], colors.paper};
    }
    const int left = cell % CellsAcross * CellSize;
    const int top = cell / CellsAcross * CellSize;
    return Finish(ws, before, {left, top, CellSize, CellSize}, {});
}

TouchUp SwapCellColors(ConversionWorkspace& ws, int cell) {
    const CellColors old = CellAt(ws, cell);
    const int left = cell % CellsAcross * CellSize;
    const int top = cell / CellsAcross * CellSize;
    // Ink shown under the sprite layer becomes the new ink or the sprite colour.
    const bool inkStaysInk = InkIsNearer(ws, old.ink, old.paper, ws.SpriteColor.index);
    bool approximated = false;
    const ImageCopy before = ws.MemoryImage;
    const MemoryImageBytes image(ws.MemoryImage);
    for (int y = top; y < top + CellSize; ++y) {
        for (int x = left; x < left + CellSize; ++x) {
            const bool set = BitmapBitAt(image, x, y);
            if (!SpriteBitAt(image, x, y)) {
                PutBitmapBit(ws, x, y, !set);
            } else if (set) {
                PutBitmapBit(ws, x, y, inkStaysInk);
                approximated = approximated || old.ink != (inkStaysInk ? old.paper : ws.SpriteColor.index);
            }
        }
        for (int x = left; x < left + CellSize; x += 2) DropUnseenSprite(ws, x, y);
    }
    SetCellColors(ws, cell, {old.paper, old.ink});
    return Finish(ws, before, {left, top, CellSize, CellSize}, approximated ? SwapUnderSprite : std::string_view{});
}

std::int32_t ColorNumberAt(const ConversionWorkspace& ws, int x, int y) {
    const MemoryImageBytes image(ws.MemoryImage);
    const CellColors cell = CellAt(ws, CellIndexOf(x, y));
    switch (RoleAt(image, x, y)) {
        case PixelRole::Ink: return cell.ink;
        case PixelRole::Paper: return cell.paper;
        case PixelRole::Sprite: break;
    }
    return ws.SpriteColor.index;
}

}  // namespace morvalen
