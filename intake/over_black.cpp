#include "intake/over_black.h"

namespace morvalen {

namespace {
constexpr int RgbChannels = 3;
constexpr int RgbaChannels = 4;
constexpr unsigned FullAlpha = 255;
}  // namespace

// From the left: a pixel's RGB lands at or before where its RGBA was read.
void CompositeOverBlack(std::vector<std::uint8_t>& pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = &pixels[i * RgbaChannels];
        const unsigned alpha = in[3];
        std::uint8_t* out = &pixels[i * RgbChannels];
        for (int c = 0; c < RgbChannels; ++c)
            out[c] = static_cast<std::uint8_t>((in[c] * alpha + FullAlpha / 2) / FullAlpha);
    }
    pixels.resize(count * RgbChannels);
}

}  // namespace morvalen
