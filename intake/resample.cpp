#include "intake/resample.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
// Reach of stb's cubic filters: 2 pixels of the scaled picture either side,
// that is 2 / factor source pixels when shrinking; one more for rounding.
constexpr double FilterReach = 2.0;
constexpr int ReachSlack = 1;

// Source range [first, end) that output range [from, from + count) reads.
struct SourceSpan {
    int first;
    int end;
};

SourceSpan SpanFor(int from, int count, double factor, int sourceLength) {
    const double reach = FilterReach / std::min(factor, 1.0) + ReachSlack;
    const double first = std::floor(from / factor - reach);
    const double end = std::ceil((from + count) / factor + reach);
    return {static_cast<int>(std::max(first, 0.0)), static_cast<int>(std::min(end, static_cast<double>(sourceLength)))};
}

// Interpolating when enlarging or keeping the size, so that an axis at 100 %
// stays exactly as it was; Mitchell's gentler filter when shrinking.
stbir_filter FilterFor(double factor) { return factor >= 1.0 ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL; }

}  // namespace

Picture HalvePicture(const Picture& picture) {
    Picture half;
    half.width = std::max(picture.width / 2, 1);
    half.height = std::max(picture.height / 2, 1);
    half.rgb.resize(static_cast<std::size_t>(half.width) * half.height * RgbChannels);
    stbir_resize(picture.rgb.data(), picture.width, picture.height, 0, half.rgb.data(), half.width, half.height, 0,
                 STBIR_TYPE_UINT8, RgbChannels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                 STBIR_FILTER_TRIANGLE, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_SRGB, nullptr);
    return half;
}

void ResampleWindow(const Picture& source, ScaledSize size, int x, int y, int width, int height, std::uint8_t* out,
                    std::size_t stride) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    const std::size_t sourceStride = static_cast<std::size_t>(source.width) * RgbChannels;
    if (size.width == source.width && size.height == source.height) {
        for (int row = 0; row < height; ++row)
            std::memcpy(out + row * stride, source.rgb.data() + (y + row) * sourceStride + std::size_t(x) * RgbChannels,
                        static_cast<std::size_t>(width) * RgbChannels);
        return;
    }
    const double factorX = static_cast<double>(size.width) / source.width;
    const double factorY = static_cast<double>(size.height) / source.height;
    const SourceSpan across = SpanFor(x, width, factorX, source.width);
    const SourceSpan down = SpanFor(y, height, factorY, source.height);
    const std::uint8_t* first = source.rgb.data() + down.first * sourceStride + std::size_t(across.first) * RgbChannels;
    // stb maps source pixel s to scaled position s * factor - shift; the shift
    // moves the cut-out source onto the window.
    const double shiftX = x - across.first * factorX;
    const double shiftY = y - down.first * factorY;
    stbir_resize_subpixel(first, across.end - across.first, down.end - down.first, static_cast<int>(sourceStride), out,
                          width, height, static_cast<int>(stride), STBIR_TYPE_UINT8, RgbChannels,
                          STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, FilterFor(factorX),
                          FilterFor(factorY), STBIR_COLORSPACE_SRGB, nullptr, static_cast<float>(factorX),
                          static_cast<float>(factorY), static_cast<float>(shiftX), static_cast<float>(shiftY));
}

}  // namespace morvalen
