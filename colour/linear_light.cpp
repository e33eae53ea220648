#include "colour/linear_light.h"

#include "colour/cielab.h"

namespace morvalen {

const std::array<float, 256>& LinearChannelTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = static_cast<float>(ChannelToLinear(v));
        return t;
    }();
    return table;
}

LinearPalette ToLinearPalette(const PaletteColors& palette) {
    LinearPalette linear{};
    for (int c = 0; c < PaletteSize; ++c) linear[c] = ToLinear(palette[c]);
    return linear;
}

}  // namespace morvalen
