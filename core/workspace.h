// The set of buffers every conversion stage works on in place; a picture
// document holds one. It is created zero-filled but for ViewerProgram, which
// its creator supplies (the viewer is assembled by the output stage).
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <span>

#include "core/display_palette.h"
#include "core/picture_geometry.h"

namespace morvalen {

// Each plane has room below the last row: error diffusion on row 199 spills
// into entries 64,000..64,319, which nothing reads.
inline constexpr int PlaneSize = 65536;
inline constexpr int MemoryImageSize = 16384;
// Load address (2 bytes) plus the 1,536-byte viewer for $0800-$0DFF.
inline constexpr int ViewerProgramSize = 1538;
// Offset of the viewer's sprite colour operand ($0A10), load address counted.
inline constexpr int ViewerSpriteColorOffset = 530;

enum Plane { RedPlane = 0, GreenPlane = 1, BluePlane = 2 };

// A role filled by one selected colour: its packed RGB value and palette index.
struct ColorRole {
    std::uint32_t rgb = 0;
    std::int32_t index = 0;
};

struct ConversionWorkspace {
    explicit ConversionWorkspace(std::span<const std::uint8_t, ViewerProgramSize> viewer) {
        std::copy(viewer.begin(), viewer.end(), ViewerProgram.begin());
    }
    ConversionWorkspace(const ConversionWorkspace&) = delete;
    ConversionWorkspace& operator=(const ConversionWorkspace&) = delete;

    std::array<std::uint32_t, PixelCount> SourcePixels{};           // packed 0x00RRGGBB
    std::array<std::array<std::int32_t, PlaneSize>, 3> WorkPlanes{};  // red, green, blue
    std::array<std::uint8_t, PixelCount> SpritePairMap{};
    std::array<std::uint8_t, MemoryImageSize> MemoryImage{};
    std::array<std::int32_t, 3> SelectedColors{};  // palette indices of slots 1..3
    // The RGB of each colour number under the display palette of the
    // conversion: what every stage matches against and writes to WorkPlanes.
    PaletteColors Palette = PaletteRGB;
    ColorRole SpriteColor;
    ColorRole InkColor;
    ColorRole PaperColor;
    std::int32_t Converted = 0;
    std::array<std::uint8_t, ViewerProgramSize> ViewerProgram{};

    // Packed RGB of pixel (x, y) from the low 8 bits of each plane entry.
    std::uint32_t GetWorkPixel(int x, int y) const {
        const int i = PixelIndex(x, y);
        return ((static_cast<std::uint32_t>(WorkPlanes[RedPlane][i]) & 0xFF) << 16) |
               ((static_cast<std::uint32_t>(WorkPlanes[GreenPlane][i]) & 0xFF) << 8) |
               (static_cast<std::uint32_t>(WorkPlanes[BluePlane][i]) & 0xFF);
    }

    // Splits packed RGB c into the three planes at (x, y); bits 24..31 are ignored.
    void PutWorkPixel(int x, int y, std::uint32_t c) {
        const int i = PixelIndex(x, y);
        WorkPlanes[RedPlane][i] = static_cast<std::int32_t>((c >> 16) & 0xFF);
        WorkPlanes[GreenPlane][i] = static_cast<std::int32_t>((c >> 8) & 0xFF);
        WorkPlanes[BluePlane][i] = static_cast<std::int32_t>(c & 0xFF);
    }
};

}  // namespace morvalen
