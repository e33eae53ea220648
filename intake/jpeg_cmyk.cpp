#include "intake/jpeg_cmyk.h"

namespace morvalen {

namespace {
constexpr unsigned FullInk = 255;
constexpr int CmykChannels = 4;
constexpr int RgbChannels = 3;
}  // namespace

void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t width, bool invertedInks) {
    for (std::size_t x = 0; x < width; ++x, cmyk += CmykChannels, rgb += RgbChannels) {
        const unsigned flip = invertedInks ? 0 : FullInk;
        const unsigned k = cmyk[3] ^ flip;
        for (int c = 0; c < RgbChannels; ++c)
            rgb[c] = static_cast<std::uint8_t>(((cmyk[c] ^ flip) * k + FullInk / 2) / FullInk);
    }
}

}  // namespace morvalen
