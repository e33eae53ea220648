// Drawing a newly loaded or newly framed picture into the source preview:
// clear to black, then the window of the framed picture. Only the pixels
// the preview shows are resampled.
#include <algorithm>
#include <vector>

#include "core/picture_geometry.h"
#include "intake/framing.h"
#include "intake/resample.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;

// Where pixel 0 of the framed picture lands along one axis of the preview.
int Origin(int size, int extent, int pan, bool centreSmall) {
    if (size >= extent) return pan;
    return centreSmall ? (extent - size) / 2 : 0;
}

}  // namespace

WindowArea CoveredArea(ScaledSize size, const Framing& framing, PanPosition pan) {
    if (size.width <= 0 || size.height <= 0) return {0, 0, 0, 0};
    const PanPosition clamped = ClampPan(pan, size);
    const bool actualSize = IsActualSize(framing);
    const int left = Origin(size.width, PictureWidth, clamped.x, !actualSize);
    const int top = Origin(size.height, PictureHeight, clamped.y, !actualSize);
    const int firstX = std::max(left, 0);
    const int firstY = std::max(top, 0);
    return {firstX, firstY, std::min(left + size.width, PictureWidth) - firstX,
            std::min(top + size.height, PictureHeight) - firstY};
}

void DrawFramed(const Picture& source, ScaledSize size, const Framing& framing, PanPosition pan,
                PreviewSurface& preview) {
    preview.pixels.fill(BlackDisplay);
    if (size.width <= 0 || size.height <= 0 || source.width <= 0 || source.height <= 0) return;
    const PanPosition clamped = ClampPan(pan, size);
    const bool actualSize = IsActualSize(framing);
    const int left = Origin(size.width, PictureWidth, clamped.x, !actualSize);
    const int top = Origin(size.height, PictureHeight, clamped.y, !actualSize);
    if (actualSize && source.width == size.width && source.height == size.height) {
        DrawPicture(source, preview, left, top);
        return;
    }

    // The window, in pixels of the framed picture.
    const int firstX = std::max(0, -left);
    const int firstY = std::max(0, -top);
    const int width = std::min(size.width, PictureWidth - left) - firstX;
    const int height = std::min(size.height, PictureHeight - top) - firstY;
    std::vector<std::uint8_t> window(static_cast<std::size_t>(width) * height * RgbChannels);
    const std::size_t stride = static_cast<std::size_t>(width) * RgbChannels;
    ResampleWindow(source, size, firstX, firstY, width, height, window.data(), stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* rgb = &window[y * stride + static_cast<std::size_t>(x) * RgbChannels];
            // Display order 0x00BBGGRR.
            preview.SetPixel(left + firstX + x, top + firstY + y,
                             std::uint32_t{rgb[0]} | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16));
        }
}

}  // namespace morvalen
