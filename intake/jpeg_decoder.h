// JPEG decoding through libjpeg: full scale, RGB output, the floating-point
// inverse DCT and libjpeg's defaults for everything else. A one-component file
// goes through libjpeg's one-pass quantiser at 236 grey levels with its default
// Floyd-Steinberg dither and comes out as grey RGB. Warnings are not shown, so
// a truncated file yields what was decoded (libjpeg fills the rest) and the
// picture says that its data ended early. An error throws
// UserError("JPEG error #<code>: <libjpeg's message>").
//
// The work is bounded by what the file can hold: libjpeg gets a memory limit
// that grows with the file size, and a decode of the whole picture (at any
// scale) from a file too short to spend a bit on every block of it gets a
// budget for the picture and its coefficients that grows with the file too,
// so that such a file under 1 MB costs at most 248 MB; beyond either,
// PictureDataTooShortMessage. A file long enough to be complete decodes at
// every scale, as the window decode does. A file whose scans pass over the picture more
// than MaxJpegPasses times is refused, and so is one whose coefficients would
// take more than MaxCoefficientBytes. Running out of memory throws
// std::bad_alloc, as an allocation of the picture would.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/picture_window.h"

namespace morvalen {

inline constexpr int GreyQuantiserColours = 236;
inline constexpr int FullScaleEighths = 8;

// Each scan of a progressive file passes over the blocks of its components,
// whatever few bytes it takes, so a file repeating scans could keep the
// decoder busy for minutes. Real files pass over each block 5 to 10 times in
// all (libjpeg's progression of a 4:2:0 photo: 5.3); more than this many
// passes is refused, unless the scans' whole work stays below MinJpegScanWork
// blocks (a few milliseconds), as a small picture's many scans do. Each scan
// counts for at least ScanOverheadBlocks, what setting it up costs.
inline constexpr long long MaxJpegPasses = 16;
inline constexpr long long MinJpegScanWork = 4LL * 1024 * 1024;
inline constexpr long long ScanOverheadBlocks = 64;
inline constexpr const char* TooManyScansMessage = "JPEG data has too many scans";

// libjpeg holds every coefficient of a file of several scans (a progressive
// one) in memory until its last scan is read, 128 bytes per 8 x 8 block
// whatever scale it is shown at: 72 MB for a 24-megapixel 4:2:0 photo. More
// than this is refused before it is allocated, with NeedsMemoryMessage.
inline constexpr long long MaxCoefficientBytes = 160LL * 1024 * 1024;
std::string NeedsMemoryMessage(long long bytes);

// "JPEG error #<code>: <text>", libjpeg's message code and its text.
std::string JpegErrorMessage(int code, const char* text);

// Throws UserError(PictureTooLargeMessage) for a frame above maxPixels,
// checked before the decoder allocates any image buffer. Below full scale,
// libjpeg's DCT scaling decodes the picture reduced to scaleEighths / 8 of
// its size (rounded up), far quicker than a full decode; 8 is today's path.
Picture DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels,
                   int scaleEighths = FullScaleEighths);

// Decodes the same way at full scale but keeps only WindowRegion(width,
// height, origin): the pixels of that region as DecodeJpeg gives them, the
// same errors, and never more than one row of the rest in memory. Keeping so
// little, it is not held to the whole picture's budget: it decodes a file
// that DecodeJpeg refuses as too short for its size.
Picture DecodeJpegWindow(std::span<const std::uint8_t> bytes, WindowOrigin origin,
                         std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
