#include "colour/nearest_color.h"

#include "core/palette.h"

namespace morvalen {

SelectedSlots PrepareSlots(const std::array<std::int32_t, 3>& selectedColors) {
    SelectedSlots slots{};
    for (int k = 0; k < 3; ++k) {
        slots.rgb[k] = PaletteRGB[selectedColors[k]];
        slots.ycc[k] = ToYCbCr(slots.rgb[k]);
    }
    return slots;
}

}  // namespace morvalen
