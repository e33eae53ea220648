/*
 * Pairs each selected palette colour with its YCbCr form, so that matching a pixel converts only
 * the pixel.
 */
#include "colour/nearest_color.h"

namespace morvalen {

SelectedSlots PrepareSlots(const std::array<std::int32_t, 3>& selectedColors, const PaletteColors& palette) {
    SelectedSlots slots{};
    for (int k = 0; k < 3; ++k) {
        slots.rgb[k] = palette[selectedColors[k]];
        slots.ycc[k] = ToYCbCr(slots.rgb[k]);
    }
    return slots;
}

}  // namespace morvalen
