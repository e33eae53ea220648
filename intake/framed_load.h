// Loading a picture for one framing, as a one-shot conversion needs it: a JPEG
// that the framing shrinks to less than half is decoded reduced by libjpeg's
// DCT scaling, which skips most of the decoder's work. The reduced decode stays
// at least twice the framed size, so that the last halving and more still
// happen in linear light. Actual size, PNG and BMP are decoded whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "intake/file_bytes.h"
#include "intake/framing.h"
#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/signature.h"

namespace morvalen {

struct FramedLoad {
    PictureKind kind = PictureKind::Unknown;
    Picture picture;     // upright: the whole picture, or a reduced decode of it
    int fullWidth = 0;   // the whole picture's upright size, which the framing measures
    int fullHeight = 0;
};

// How much larger than the framed size a reduced decode stays.
inline constexpr int ReducedDecodeMargin = 2;

// Decodes bytes of a recognised kind; throws UserError like DecodePicture.
FramedLoad DecodeForFraming(PictureKind kind, std::span<const std::uint8_t> bytes, const Framing& framing,
                            std::int64_t maxPixels = MaxPicturePixels);

// Kind Unknown and no picture when the opened file is not a JPEG, PNG or BMP picture.
FramedLoad LoadPictureForFraming(const PictureFile& file, const Framing& framing,
                                 std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
