// The largest picture a load accepts. Nothing requires a limit, but a header
// can announce any size; checking it before allocating keeps a corrupt or
// hostile file from exhausting memory. 128 megapixels (384 MB of RGB) leaves
// room for every real photo, 100-megapixel camera files included.
#pragma once

#include <cstdint>

namespace morvalen {

inline constexpr std::int64_t MaxPicturePixels = std::int64_t{128} * 1024 * 1024;

inline constexpr const char* PictureTooLargeMessage = "Picture too large";

// A file whose data cannot fill the picture it announces, by a wide margin: a
// few bytes announcing a giant picture. Each decoder bounds how many pixels a
// byte of its data can yield and refuses more before doing the work.
inline constexpr const char* PictureDataTooShortMessage = "Picture data too short for its size";

// Throws UserError(PictureTooLargeMessage) when width x height exceeds maxPixels.
void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

}  // namespace morvalen
