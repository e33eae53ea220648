// The per-cell picture searched for the lowest seen difference
// (seen_difference.h) under the format's exact rules, from a first picture
// that already keeps them. Each pixel pair of a cell shows one of seven
// looks: ink or paper in each pixel, or, with the pair's sprite bit set, ink
// or sprite colour in each (never paper beside the sprite colour). The search
// tries every pair's seven looks and takes the best while any is better; then
// each cell tries its few ink-paper pairs of lowest estimated cost, each with
// its pixels searched again, and keeps the best; then the pairs once more.
// Every change is weighed exactly through the error field
// (seen_error_field.h), on one thread and in a fixed order, so the same input
// gives the same picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "colour/linear_light.h"
#include "core/color_plan.h"

namespace morvalen {

// shown: the palette colour of every pixel, each pair in a look of its
// cell's colours under plan; changed in place. target is what the picture
// should look like (already within the palette's gamut).
void SearchCellPicture(const LinearPicture& target, const LinearPalette& palette, const ColorPlan& plan,
                       std::vector<std::uint8_t>& shown);

// The colour number each pixel of a per-cell picture shows under plan: ink
// where it has the ink's colour, else the sprite colour where it has that,
// else paper; a pair beside the sprite colour is read as under its sprite bit.
std::vector<std::uint8_t> ShownColors(std::span<const std::uint32_t> picture, const ColorPlan& plan,
                                      const PaletteColors& palette);

}  // namespace morvalen
