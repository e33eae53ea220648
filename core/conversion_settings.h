// The control settings a conversion reads, taken once when Convert starts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/display_palette.h"

namespace morvalen {

// The first four keep their numbers; the rest diffuse with a classic kernel.
enum class DitherMode { None, Ordered4x4, Ordered8x8, Custom, FloydSteinberg, Atkinson, JarvisJudiceNinke, Stucki, Sierra };

// Whether the mode diffuses with one of the classic kernels (the modes after Custom).
constexpr bool IsKernelMode(DitherMode mode) { return mode > DitherMode::Custom; }

// Three colours for the whole picture, or a sprite colour for the whole picture
// with an ink and a paper colour chosen for every 8 x 8 cell.
enum class ColorMode { ThreeColors, PerCell };

// Slots 1..3 as the desktop program starts: Blue, L Blue, Cyan.
inline constexpr std::array<std::int32_t, 3> DefaultSelectedColors = {6, 14, 3};

struct ConversionSettings {
    int red = 0;         // -255..255
    int green = 0;       // -255..255
    int blue = 0;        // -255..255
    int brightness = 0;  // -255..255
    int contrast = 0;    // -100..100
    DitherMode dither = DitherMode::Custom;
    bool swapInkPaper = false;
    bool serpentine = false;  // kernel modes only: odd rows run right to left
    std::array<std::int32_t, 3> colors = DefaultSelectedColors;  // palette indices of slots 1..3
    ColorMode colorMode = ColorMode::ThreeColors;
    // Per cell only: the sprite colour, or none to have the conversion choose it.
    std::optional<std::int32_t> spriteColor{};
    // The RGB a screen shows for each colour number (core/display_palette.h).
    PaletteColors palette = PaletteRGB;
    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

}  // namespace morvalen
