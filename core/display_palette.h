// Display palettes: the RGB a screen shows for each C64 colour number. The
// machine gives only the numbers; what a monitor or an emulator makes of them
// differs, so the colours a conversion compares and shows are a setting. Files
// hold colour numbers and are the same under every palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/palette.h"

namespace morvalen {

// Packed RGB (0x00RRGGBB) of each colour number.
using PaletteColors = std::array<std::uint32_t, PaletteSize>;

struct DisplayPalette {
    // A built-in palette's name, or the path of the palette file it was read from.
    std::string name;
    PaletteColors colors;
    friend bool operator==(const DisplayPalette&, const DisplayPalette&) = default;
};

struct BuiltInPalette {
    std::string_view name;
    PaletteColors colors;
};

// The name of the palette every conversion used before palettes could be
// chosen; under it every conversion gives the bytes it always gave.
inline constexpr std::string_view StandardPaletteName = "standard";

// The built-in palettes, the standard one first. The others are the values
// VICE ships under the same names: two popular measured palettes for PAL
// screens and the standard palette's NTSC variant.
inline constexpr std::array<BuiltInPalette, 4> BuiltInPalettes = {{
    {StandardPaletteName, PaletteRGB},
    {"colodore",
     {0x000000, 0xFFFFFF, 0x96282E, 0x5BD6CE, 0x9F2DAD, 0x41B936, 0x2724C4, 0xEFF347, 0x9F4815, 0x5E3500, 0xDA5F66,
      0x474747, 0x787878, 0x91FF84, 0x6864FF, 0xAEAEAE}},
    {"community-colors",
     {0x000000, 0xFFFFFF, 0xAF2A29, 0x62D8CC, 0xB03FB6, 0x4AC64A, 0x3739C4, 0xE4ED4E, 0xB6591C, 0x683808, 0xEA746C,
      0x4D4D4D, 0x848484, 0xA6FA9E, 0x707CE6, 0xB6B6B5}},
    {"pepto-ntsc",
     {0x000000, 0xFFFFFF, 0x67372B, 0x70A3B1, 0x6F3D86, 0x588C42, 0x342879, 0xB7C66E, 0x6F4E25, 0x423800, 0x996659,
      0x434343, 0x6B6B6B, 0x9AD183, 0x6B5EB5, 0x959595}},
}};

inline DisplayPalette StandardPalette() { return {std::string(StandardPaletteName), PaletteRGB}; }

// The built-in palette of that name (exact, lower case), if there is one.
inline std::optional<DisplayPalette> FindBuiltInPalette(std::string_view name) {
    for (const BuiltInPalette& palette : BuiltInPalettes)
        if (palette.name == name) return DisplayPalette{std::string(palette.name), palette.colors};
    return std::nullopt;
}

}  // namespace morvalen
