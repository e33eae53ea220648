// Decoding only the part of a picture that the 320 x 200 window shows at
// actual size, for a one-shot conversion: a large photo need not be kept whole.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/picture_window.h"
#include "intake/signature.h"

namespace morvalen {

// The upright picture's WindowRegion at origin, with the pixels DecodePicture
// gives there and its errors. A JPEG shown as stored is decoded row by row
// into the region; a PNG stored row after row and shown as stored is decoded
// down to the region's last row only (see DecodePngWindow); anything else is
// decoded whole and cropped.
Picture DecodeWindow(PictureKind kind, std::span<const std::uint8_t> bytes, WindowOrigin origin,
                     std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
