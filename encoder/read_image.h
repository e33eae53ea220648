// Reading a memory image back: the exact inverse of EncodeImage. A pixel whose
// bitmap bit is set shows its cell's ink; a clear one shows the sprite colour
// where its pair's sprite bit is set and its cell's paper elsewhere. The
// layout check accepts exactly what the encoder leaves: both screen matrices
// alike, the places after the 1,000 cells holding the first cell's byte, and
// every byte that no pixel reaches zero.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/color_plan.h"
#include "core/workspace.h"
#include "encoder/encode_pixel_pair.h"

namespace morvalen {

using MemoryImageBytes = std::span<const std::uint8_t, MemoryImageSize>;

// Why the bytes are no image this program encodes, as a sentence's end
// ("its screen matrices differ"); nothing when they are one.
std::optional<std::string_view> ImageLayoutProblem(MemoryImageBytes image);

// The cells' ink and paper as the screen matrix holds them, under this sprite colour.
ColorPlan PlanOfImage(MemoryImageBytes image, std::int32_t sprite);

bool BitmapBitAt(MemoryImageBytes image, int x, int y);
// Whether the sprite layer is on at the pair holding pixel (x, y).
bool SpriteBitAt(MemoryImageBytes image, int x, int y);
PixelRole RoleAt(MemoryImageBytes image, int x, int y);

// Makes the workspace hold a finished picture as a conversion leaves it: the
// image, the roles (the sprite colour and the first cell's ink and paper),
// the viewer's sprite colour byte, the sprite marks and every pixel of
// WorkPlanes in its colour under ws.Palette; Converted is set.
void PutFinishedImage(MemoryImageBytes image, std::int32_t sprite, ConversionWorkspace& ws);

// Redraws the pixels of WorkPlanes and the sprite marks inside the area from
// the workspace's MemoryImage and SpriteColor, after the image was changed.
void ShowImagePixels(ConversionWorkspace& ws, const WindowArea& area = {});

}  // namespace morvalen
