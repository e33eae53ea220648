// HEIF decoding through libheif (intake/heif_library.h): the primary picture
// of a HEIC (HEVC) or AVIF (AV1) file, whole or in tiles, with its crop,
// turn and mirroring applied as libheif applies them. Those are a HEIF
// picture's orientation: the Exif copy that phones write beside them is not
// applied again, or the picture would turn twice. Samples deeper than 8 bits
// are reduced to 8 and transparency is shown over black; colour profiles are
// not applied, as for the other formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

// What a cut file gets, where libheif's text would speak of boxes and extents.
inline constexpr const char* HeifEndsEarlyMessage = "HEIF error: the file ends early";

// A picture (or a part of it) with a side longer than the square of the
// pixels its file may decode to: libheif can bound only the sides of what it
// allocates, so a longer one, a panorama in too small a file, is refused.
std::string HeifTooLongMessage(int side);

// Throws UserError(HeifEndsEarlyMessage), UserError(HeifTooLongMessage(...)) or
// UserError("HEIF error: " + libheif's text), HeifMissingMessage
// without libheif, or UserError(PictureTooLargeMessage) for a picture above
// maxPixels, checked before anything of the picture's size is decoded. A few
// bytes of HEVC or AV1 can stand for a huge plain picture, whose decode goes
// through several copies: it is held to WholeDecodeBudget of the file's size,
// beyond which PictureDataTooShortMessage.
Picture DecodeHeif(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
