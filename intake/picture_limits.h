// The largest picture a load accepts. Nothing requires a limit, but a header
// can announce any size; checking it before allocating keeps a corrupt or
// hostile file from exhausting memory. 128 megapixels (384 MB of RGB) leaves
// room for every real photo, 100-megapixel camera files included.
#pragma once

#include <cstdint>

namespace morvalen {

inline constexpr std::int64_t MaxPicturePixels = std::int64_t{128} * 1024 * 1024;

inline constexpr const char* PictureTooLargeMessage = "Picture too large";

// Throws UserError(PictureTooLargeMessage) when width x height exceeds maxPixels.
void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

}  // namespace morvalen
