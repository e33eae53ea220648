// The plain ordered dither, the simple method the per-cell pictures are
// judged against. The window is dithered with the 4 x 4 Bayer thresholds,
// (t + 1/2) / 16 - 1/2 times a spread added to every channel, each pixel
// taking the nearest of all 16 colours (squared distance). Each 8 x 8 cell
// then keeps the two colours that picture uses most in it (ties: the lower
// colour number), and is dithered again with the same thresholds among those
// two and the picture's sprite colour: every pixel pair takes the look
// nearest its two thresholded pixels among those the format allows (ink or
// paper in each pixel, or under the sprite layer ink or sprite colour in
// each). Which kept colour is the ink, the one that may sit beside the sprite
// colour, is tried both ways per cell and the lower total error kept. The
// picture keeps the format's rules exactly: encoded with its plan, it shows
// the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colour/packed_picture.h"
#include "core/color_plan.h"
#include "core/display_palette.h"

namespace morvalen {

// Where the thresholds are added and distances measured: 8-bit sRGB, or
// linear light (the spread then counts 8-bit steps of linear light).
enum class DitherSpace { Srgb, Linear };

struct OrderedThresholds {
    double spread = 48;
    DitherSpace space = DitherSpace::Srgb;
};

// The two colour numbers the first, whole-palette dithering uses most in each
// cell, the most used first; a cell of a single colour holds it twice.
using CellPicks = std::array<std::array<std::uint8_t, 2>, CellCount>;

CellPicks MostUsedPerCell(const PackedPicture& source, const PaletteColors& palette,
                          const OrderedThresholds& thresholds);

struct PlainDither {
    std::vector<std::uint8_t> shown;  // colour number of every pixel, rows top first
    ColorPlan plan;
};

PlainDither PlainOrderedDither(const PackedPicture& source, const PaletteColors& palette,
                               const OrderedThresholds& thresholds, std::int32_t sprite);

}  // namespace morvalen
