// The largest picture a load accepts. Nothing requires a limit, but a header
// can announce any size; checking it before allocating keeps a corrupt or
// hostile file from exhausting memory. 128 megapixels (384 MB of RGB) leaves
// room for every real photo, 100-megapixel camera files included.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvalen {

inline constexpr std::int64_t MaxPicturePixels = std::int64_t{128} * 1024 * 1024;

inline constexpr const char* PictureTooLargeMessage = "Picture too large";

// A file whose data cannot fill the picture it announces, by a wide margin: a
// few bytes announcing a giant picture. Each decoder bounds how many pixels a
// byte of its data can yield and refuses more before doing the work.
inline constexpr const char* PictureDataTooShortMessage = "Picture data too short for its size";

// A decode of the whole picture is held with its reduced copies (a third more
// pixels) for as long as it is shown: four bytes a pixel. A file that may
// describe far more than its bytes (a JPEG too short for its frame, any PNG,
// as deflate packs up to 1032 bytes into one) gets at most this budget for
// its whole decode, which grows with the file: a file under 1 MB costs at
// most 248 MB however large the picture it announces. A 12-megapixel picture
// fits in the base budget, so a photo cut off anywhere still opens.
inline constexpr std::int64_t HeldBytesPerPixel = 4;
std::int64_t WholeDecodeBudget(std::size_t fileBytes);

// Throws UserError(PictureTooLargeMessage) when width x height exceeds maxPixels.
void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

}  // namespace morvalen
