// PNG decoding through libpng: every colour type and bit depth, palettes,
// Adam7 interlacing. 16-bit samples are reduced to 8 bits with rounding
// (v * 255 / 65535); transparency (an alpha channel or a tRNS chunk) is
// composited over black. Gamma and colour-profile chunks are not applied:
// the samples are taken as they stand, as for JPEG and BMP.
// Errors throw UserError("PNG error: " + libpng's text); warnings are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/picture_window.h"

namespace morvalen {

// Throws UserError(PictureTooLargeMessage) for a picture above maxPixels,
// checked before any buffer of the picture's size exists. When `exif` is given
// it receives the contents of an eXIf chunk (empty without one).
//
// A whole picture is held to WholeDecodeBudget of the file's size: beyond it,
// PictureDataTooShortMessage.
Picture DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels,
                  std::vector<std::uint8_t>* exif = nullptr);

// For a picture stored row after row and with no Exif data (so shown as
// stored): WindowRegion(width, height, origin) with the pixels DecodePng gives
// there, its rows decoded only down to the region's last and never more than
// one row of the rest in memory, so not held to the whole picture's budget;
// faults in the rows below go unseen. Nothing for a picture that must be
// decoded whole (interlaced, or with Exif data).
std::optional<Picture> DecodePngWindow(std::span<const std::uint8_t> bytes, WindowOrigin origin,
                                       std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
