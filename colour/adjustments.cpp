#include "colour/adjustments.h"

#include <array>

namespace morvalen {

namespace {

constexpr int ChannelValues = 256;

// The adjusted value of every possible component, for one channel's offset.
std::array<std::int32_t, ChannelValues> ChannelTable(int offset, const ConversionSettings& s) {
    std::array<std::int32_t, ChannelValues> table{};
    for (int c = 0; c < ChannelValues; ++c) table[c] = AdjustChannel(c, offset, s.brightness, s.contrast);
    return table;
}

}  // namespace

// The settings are fixed for the whole stage, so each channel is a lookup of
// its 256 precomputed values rather than arithmetic per pixel.
void ApplyAdjustments(ConversionWorkspace& ws, const ConversionSettings& s) {
    const auto redTable = ChannelTable(s.red, s);
    const auto greenTable = ChannelTable(s.green, s);
    const auto blueTable = ChannelTable(s.blue, s);
    auto& red = ws.WorkPlanes[RedPlane];
    auto& green = ws.WorkPlanes[GreenPlane];
    auto& blue = ws.WorkPlanes[BluePlane];
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint32_t p = ws.SourcePixels[i];
        red[i] = redTable[(p >> 16) & 0xFF];
        green[i] = greenTable[(p >> 8) & 0xFF];
        blue[i] = blueTable[p & 0xFF];
    }
}

void AdjustedPixels(const ConversionWorkspace& ws, const ConversionSettings& s, PackedPicture& adjusted) {
    const auto redTable = ChannelTable(s.red, s);
    const auto greenTable = ChannelTable(s.green, s);
    const auto blueTable = ChannelTable(s.blue, s);
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint32_t p = ws.SourcePixels[i];
        adjusted[i] = (static_cast<std::uint32_t>(redTable[(p >> 16) & 0xFF]) << 16) |
                      (static_cast<std::uint32_t>(greenTable[(p >> 8) & 0xFF]) << 8) |
                      static_cast<std::uint32_t>(blueTable[p & 0xFF]);
    }
}

}  // namespace morvalen
