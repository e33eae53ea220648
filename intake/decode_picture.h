// Decoding a recognised picture file and turning it upright: JPEG through
// libjpeg, PNG through libpng, BMP through our reader, WebP through libwebp,
// HEIC and AVIF through libheif; the Exif orientation of a JPEG, a PNG's eXIf
// chunk or a WebP's EXIF chunk is applied after decoding, a HEIF's own
// orientation by libheif.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/signature.h"

namespace morvalen {

// Throws UserError with the decoder's message, or with NotAPictureMessage for
// kind Unknown.
Picture DecodePicture(PictureKind kind, std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
