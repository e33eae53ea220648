// Nearest selected colour: matches any colour to the closest of the three slot
// colours by squared distance in BT.601 studio-range YCbCr, in whole numbers.
#pragma once

#include <array>
#include <cstdint>

#include "core/display_palette.h"

namespace morvalen {

struct YCbCr {
    int y;
    int cb;
    int cr;
};

// Every numerator is positive, so plain integer division truncates the exact
// value. Floating point or a split-off constant would round some colours wrong.
// The division is done unsigned, which is the same for positive numerators and
// cheaper.
constexpr YCbCr ToYCbCr(std::uint32_t c) {
    const std::uint32_t r = (c >> 16) & 0xFF;
    const std::uint32_t g = (c >> 8) & 0xFF;
    const std::uint32_t b = c & 0xFF;
    return {static_cast<int>((16000 + 257 * r + 504 * g + 98 * b) / 1000),
            static_cast<int>((128000 + 439 * b - 148 * r - 291 * g) / 1000),
            static_cast<int>((128000 + 439 * r - 368 * g - 71 * b) / 1000)};
}

// The three slot colours with their transforms, prepared once per stage.
struct SelectedSlots {
    std::array<std::uint32_t, 3> rgb;
    std::array<YCbCr, 3> ycc;
};

SelectedSlots PrepareSlots(const std::array<std::int32_t, 3>& selectedColors, const PaletteColors& palette);

constexpr int YCbCrDistance(YCbCr a, YCbCr b) {
    const int dy = a.y - b.y;
    const int dcb = a.cb - b.cb;
    const int dcr = a.cr - b.cr;
    return dy * dy + dcb * dcb + dcr * dcr;
}

// The packed palette value of the nearest slot; on equal distances the lower
// slot wins. Bits 24..31 of the input are ignored.
constexpr std::uint32_t NearestSelectedColor(const SelectedSlots& slots, std::uint32_t color) {
    const YCbCr c = ToYCbCr(color);
    const int d1 = YCbCrDistance(c, slots.ycc[0]);
    const int d2 = YCbCrDistance(c, slots.ycc[1]);
    const int d3 = YCbCrDistance(c, slots.ycc[2]);
    // Written as selections rather than branches or an indexed load: the
    // winner changes from pixel to pixel in a dithered picture, and plain
    // selections let a loop over many pixels run in vector registers.
    const std::uint32_t rgb12 = d1 > d2 ? slots.rgb[1] : slots.rgb[0];
    const int d12 = d1 > d2 ? d2 : d1;
    return d3 < d12 ? slots.rgb[2] : rgb12;
}

}  // namespace morvalen
