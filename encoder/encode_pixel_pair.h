// Pixel-pair encoder: one double-width sprite bit covers a horizontal pair, so
// each pair is either paper/ink or sprite/ink; the cheaper encoding wins.
#pragma once

#include <cstdint>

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

constexpr int ChannelDistance(Channels p, Channels q) {
    return AbsoluteDifference(p.r, q.r) + AbsoluteDifference(p.g, q.g) + AbsoluteDifference(p.b, q.b);
}

// Sum of absolute channel differences, 0..765.
constexpr int ColorDistance(std::uint32_t p, std::uint32_t q) {
    return ChannelDistance(SplitChannels(p), SplitChannels(q));
}

// The colour a pixel of a pair takes.
enum class PixelRole : std::uint8_t { Ink, Paper, Sprite };

struct PairEncoding {
    PixelRole left;
    PixelRole right;
};

// How a pair of colours is shown under the workspace's roles: paper/ink unless
// sprite/ink stays strictly closer; ink wins every single-pixel tie.
PairEncoding ChoosePairEncoding(const ConversionWorkspace& ws, std::uint32_t left, std::uint32_t right);

// Writes pixel (x, y) in its role's colour and records it as a bitmap bit or a sprite mark.
void PlotRole(ConversionWorkspace& ws, PixelRole role, int x, int y);

// Decides pixels (x, y) and (x + 1, y), x even, and writes each in its final colour.
void EncodePixelPair(ConversionWorkspace& ws, int x, int y);

void PlotInk(ConversionWorkspace& ws, int x, int y);
void PlotPaper(ConversionWorkspace& ws, int x, int y);
void PlotSprite(ConversionWorkspace& ws, int x, int y);
void MarkSpritePixel(ConversionWorkspace& ws, int x, int y);

}  // namespace morvalen
