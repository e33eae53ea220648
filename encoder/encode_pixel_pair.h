// Pixel-pair encoder: one double-width sprite bit covers a horizontal pair, so
// each pair is either paper/ink or sprite/ink; the cheaper encoding wins.
#pragma once

#include <cstdint>

#include "core/color_plan.h"
#include "core/display_palette.h"
#include "core/workspace.h"

namespace morvalen {

// A packed colour split into its channels, so that each pixel and each role
// colour is taken apart once per pair rather than once per distance.
struct Channels {
    int r;
    int g;
    int b;
};

constexpr Channels SplitChannels(std::uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
}

constexpr int AbsoluteDifference(int a, int b) { return a > b ? a - b : b - a; }

// Sum of absolute channel differences, 0..765.
constexpr int ChannelDistance(Channels p, Channels q) {
    return AbsoluteDifference(p.r, q.r) + AbsoluteDifference(p.g, q.g) + AbsoluteDifference(p.b, q.b);
}

// The packed colours a pair of one cell can show.
struct RoleColors {
    std::uint32_t ink;
    std::uint32_t paper;
    std::uint32_t sprite;
};

// The roles of the cell holding pixel (x, y), in the palette's colours.
inline RoleColors RoleColorsAt(const ColorPlan& plan, const PaletteColors& palette, int x, int y) {
    const CellColors& cell = plan.CellAt(x, y);
    return {palette[cell.ink], palette[cell.paper], palette[plan.sprite]};
}

// The colour a pixel of a pair takes.
enum class PixelRole : std::uint8_t { Ink, Paper, Sprite };

struct PairEncoding {
    PixelRole left;
    PixelRole right;
};

// How a pair of colours is shown under these roles: paper/ink unless
// sprite/ink stays strictly closer; ink wins every single-pixel tie.
PairEncoding ChoosePairEncoding(const RoleColors& roles, std::uint32_t left, std::uint32_t right);

// Writes pixel (x, y) in its role's colour and records it as a bitmap bit or a sprite mark.
void PlotRole(ConversionWorkspace& ws, const RoleColors& roles, PixelRole role, int x, int y);

// Decides pixels (x, y) and (x + 1, y), x even, and writes each in its final colour.
void EncodePixelPair(ConversionWorkspace& ws, const RoleColors& roles, int x, int y);

}  // namespace morvalen
