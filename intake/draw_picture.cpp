// Drawing the held picture into the source preview at a pan offset. Preview
// pixel (X, Y) shows picture pixel (X - left, Y - top) where that exists; the
// rest of the preview keeps what it showed, as nothing clears it first.
#include <algorithm>

#include "intake/open_image.h"

namespace morvalen {

namespace {
constexpr int RgbChannels = 3;
}  // namespace

void DrawPicture(const Picture& picture, PreviewSurface& preview, int left, int top) {
    const int firstX = std::max(left, 0);
    const int firstY = std::max(top, 0);
    const int endX = static_cast<int>(std::min<long long>(PictureWidth, static_cast<long long>(left) + picture.width));
    const int endY = static_cast<int>(std::min<long long>(PictureHeight, static_cast<long long>(top) + picture.height));
    const std::size_t stride = static_cast<std::size_t>(picture.width) * RgbChannels;
    for (int y = firstY; y < endY; ++y) {
        const std::uint8_t* row = picture.rgb.data() + static_cast<std::size_t>(y - top) * stride;
        for (int x = firstX; x < endX; ++x) {
            const std::uint8_t* rgb = row + static_cast<std::size_t>(x - left) * RgbChannels;
            // Display order 0x00BBGGRR.
            preview.SetPixel(x, y, std::uint32_t{rgb[0]} | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16));
        }
    }
}

}  // namespace morvalen
