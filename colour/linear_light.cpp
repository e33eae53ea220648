#include "colour/linear_light.h"

#include "colour/score.h"

namespace morvalen {

const std::array<float, 256>& LinearChannelTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = static_cast<float>(ChannelToLinear(v));
        return t;
    }();
    return table;
}

const LinearPalette& PaletteLinear() {
    static const LinearPalette palette = [] {
        LinearPalette p{};
        for (int c = 0; c < PaletteSize; ++c) p[c] = ToLinear(PaletteRGB[c]);
        return p;
    }();
    return palette;
}

}  // namespace morvalen
