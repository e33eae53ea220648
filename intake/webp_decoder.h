// WebP decoding through libwebp: lossy and lossless stills, with or without
// an alpha channel, and the first frame of an animation as a viewer shows it.
// Transparency is shown over black (intake/over_black.h); the orientation in
// an EXIF chunk turns the picture upright. Colour profiles are not applied:
// the samples are taken as they stand, as for the other formats.
#pragma once

#include <cstdint>
#include <span>

#include "intake/picture.h"
#include "intake/picture_limits.h"

namespace morvalen {

inline constexpr const char* WebpEndsEarlyMessage = "WebP error: the file ends early";
inline constexpr const char* WebpDamagedMessage = "WebP error: the picture data is damaged";
inline constexpr const char* WebpUnsupportedMessage = "WebP error: a feature this reader does not support";

// Throws UserError with one of the messages above, or
// UserError(PictureTooLargeMessage) for a picture above maxPixels, checked
// before any buffer of the picture's size exists. As lossless data packs a
// plain picture into very few bytes, the whole picture is held to
// WholeDecodeBudget of the file's size: beyond it, PictureDataTooShortMessage.
Picture DecodeWebp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
