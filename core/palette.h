// The 16 colours of the C64, by C64 colour number. The order is the machine's:
// the index is what goes into screen-matrix nibbles and sprite colour registers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvalen {

inline constexpr int PaletteSize = 16;

// Packed RGB, 0x00RRGGBB: the form every conversion stage computes with.
inline constexpr std::array<std::uint32_t, PaletteSize> PaletteRGB = {
    0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
    0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595,
};

// Display order, 0x00BBGGRR: the same colours for the swatches and previews.
inline constexpr std::array<std::uint32_t, PaletteSize> PaletteDisplay = {
    0x00000000, 0x00FFFFFF, 0x002B3768, 0x00B2A470, 0x00863D6F, 0x00438D58, 0x00792835, 0x006FC7B8,
    0x00254F6F, 0x00003943, 0x0059679A, 0x00444444, 0x006C6C6C, 0x0084D29A, 0x00B55E6C, 0x00959595,
};

inline constexpr std::array<std::string_view, PaletteSize> ColorNames = {
    "Black",  "White", "Red",  "Cyan",   "Purple", "Green",   "Blue",   "Yellow",
    "Orange", "Brown", "Pink", "D Grey", "M Grey", "L Green", "L Blue", "L Grey",
};

// Exchanges the red and blue bytes: packed RGB <-> display order.
constexpr std::uint32_t SwapRedBlue(std::uint32_t c) {
    return ((c << 16) & 0xFF0000) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace morvalen
