// Loading a picture for one framing: a JPEG that the framing shrinks to less
// than half is decoded reduced by libjpeg's DCT scaling, which skips most of
// the decoder's work. The reduced decode stays at least twice the framed size,
// so that the last halving and more still happen in linear light. Actual
// size and the other formats are decoded whole. Both programs show a framing from the
// decode made for it, so they show the same pixels: a one-shot conversion
// loads once, the window decodes again when a new framing needs another scale.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "intake/exif_orientation.h"
#include "intake/file_bytes.h"
#include "intake/framing.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/signature.h"

namespace morvalen {

// What a JPEG's header tells its reduced decodes: the size as stored and the
// Exif orientation that turns it upright.
struct JpegFrame {
    int storedWidth = 0;
    int storedHeight = 0;
    int orientation = UprightOrientation;

    // Orientations 5 to 8 store the picture turned a quarter: width and height swap.
    bool Turned() const;
    int UprightWidth() const { return Turned() ? storedHeight : storedWidth; }
    int UprightHeight() const { return Turned() ? storedWidth : storedHeight; }
};

// Throws UserError(JpegErrorMessage(...)) like ReadJpegHeader.
JpegFrame ReadJpegFrame(std::span<const std::uint8_t> bytes);

// How much larger than the framed size a reduced decode stays.
inline constexpr int ReducedDecodeMargin = 2;

// The scale n / 8 at which the framing shows the JPEG: the smallest whose
// decode is at least the margin times the framed size on both axes, and
// FullScaleEighths at actual size or where none is.
int DecodeEighthsFor(const JpegFrame& frame, const Framing& framing);

// The JPEG decoded at eighths / 8 of its size and turned upright; throws
// UserError like DecodePicture.
Picture DecodeJpegAt(std::span<const std::uint8_t> bytes, const JpegFrame& frame, int eighths,
                     std::int64_t maxPixels = MaxPicturePixels);

struct FramedLoad {
    PictureKind kind = PictureKind::Unknown;
    Picture picture;     // upright: the whole picture, or a reduced decode of it
    int fullWidth = 0;   // the whole picture's upright size, which the framing measures
    int fullHeight = 0;
    JpegFrame jpeg;      // for a JPEG
    int eighths = FullScaleEighths;  // the scale a JPEG was decoded at
};

// Decodes bytes of a recognised kind; throws UserError like DecodePicture.
FramedLoad DecodeForFraming(PictureKind kind, std::span<const std::uint8_t> bytes, const Framing& framing,
                            std::int64_t maxPixels = MaxPicturePixels);

// Kind Unknown and no picture when the opened file is no picture of a kind it reads.
FramedLoad LoadPictureForFraming(const PictureFile& file, const Framing& framing,
                                 std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
