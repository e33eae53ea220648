// JPEG decoding through libjpeg: full scale, RGB output, the floating-point
// inverse DCT and libjpeg's defaults for everything else. A one-component file
// goes through libjpeg's one-pass quantiser at 236 grey levels with its default
// Floyd-Steinberg dither and comes out as grey RGB. Warnings are ignored, so a
// truncated file yields what was decoded (libjpeg fills the rest); an error
// throws UserError("JPEG error #" + libjpeg's message code).
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

inline constexpr int GreyQuantiserColours = 236;
inline constexpr int FullScaleEighths = 8;

// Throws UserError(PictureTooLargeMessage) for a frame above maxPixels,
// checked before the decoder allocates any image buffer. Below full scale,
// libjpeg's DCT scaling decodes the picture reduced to scaleEighths / 8 of
// its size (rounded up), far quicker than a full decode; 8 is today's path.
Picture DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels,
                   int scaleEighths = FullScaleEighths);

}  // namespace morvalen
