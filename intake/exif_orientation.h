// The Exif orientation tag, read through libexif: how the stored rows must be
// turned for the picture to stand upright. JPEG carries Exif in an APP1
// segment, PNG in an eXIf chunk; both hand over the TIFF data.
#pragma once

#include <cstdint>
#include <span>

namespace morvalen {

// The values of the tag: 1 upright as stored, 2 mirrored left-right, 3 turned
// half round, 4 mirrored top-bottom, 5 mirrored along the main diagonal,
// 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal,
// 8 to be turned a quarter anticlockwise.
inline constexpr int UprightOrientation = 1;
inline constexpr int MaxOrientation = 8;

// The orientation in the first image directory; 1 when there is no Exif data,
// no tag, or a tag libexif cannot read or whose value lies outside 1..8.
int ExifOrientation(std::span<const std::uint8_t> tiffData);

}  // namespace morvalen
