// Decoding a recognised picture file and turning it upright: JPEG through
// libjpeg, PNG through libpng, BMP through our reader; the Exif orientation of
// a JPEG or a PNG's eXIf chunk is applied after decoding.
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
