// JPEG decoding through libjpeg: full scale, RGB output, the floating-point
// inverse DCT and libjpeg's defaults for everything else. A one-component file
// goes through libjpeg's one-pass quantiser at 236 grey levels with its default
// Floyd-Steinberg dither and comes out as grey RGB. Warnings are not shown, so
// a truncated file yields what was decoded (libjpeg fills the rest) and the
// picture says that its data ended early. An error throws
// UserError("JPEG error #<code>: <libjpeg's message>").
//
// The work is bounded by what the file can hold: libjpeg gets a memory limit
// that grows with the file size (PictureDataTooShortMessage beyond it), and a
// file with more than MaxJpegScans scans is refused. Running out of memory
// throws std::bad_alloc, as an allocation of the picture would.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

inline constexpr int GreyQuantiserColours = 236;

// Real progressive files have around ten scans; each scan is a pass over the
// whole picture, so a file repeating scans could keep the decoder busy for
// minutes.
inline constexpr int MaxJpegScans = 1000;
inline constexpr const char* TooManyScansMessage = "JPEG data has too many scans";

// Throws UserError(PictureTooLargeMessage) for a frame above maxPixels,
// checked before the decoder allocates any image buffer.
Picture DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
