#include "intake/picture_window.h"

#include <algorithm>
#include <cstring>

#include "core/picture_geometry.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;

// One axis: the window's length of the picture, starting where the scroll bar
// would stop.
void ClampAxis(int pictureLength, int windowLength, int requested, int& start, int& length) {
    length = std::min(pictureLength, windowLength);
    start = std::clamp(requested, 0, pictureLength - length);
}

}  // namespace

PictureRegion WindowRegion(int width, int height, WindowOrigin origin) {
    PictureRegion region;
    ClampAxis(width, PictureWidth, origin.x, region.left, region.width);
    ClampAxis(height, PictureHeight, origin.y, region.top, region.height);
    return region;
}

Picture CropPicture(const Picture& picture, const PictureRegion& region) {
    Picture part{region.width, region.height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(region.width) * region.height * RgbChannels)};
    const std::size_t rowBytes = static_cast<std::size_t>(region.width) * RgbChannels;
    for (int y = 0; y < region.height; ++y) {
        const std::size_t from = (static_cast<std::size_t>(region.top + y) * picture.width + region.left) * RgbChannels;
        std::memcpy(part.rgb.data() + y * rowBytes, picture.rgb.data() + from, rowBytes);
    }
    part.dataEndsEarly = picture.dataEndsEarly;
    return part;
}

}  // namespace morvalen
