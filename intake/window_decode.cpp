#include "intake/window_decode.h"

#include "core/user_error.h"
#include "intake/decode_picture.h"
#include "intake/exif_orientation.h"
#include "intake/jpeg_decoder.h"
#include "intake/jpeg_header.h"
#include "intake/png_decoder.h"

namespace morvalen {

namespace {

// The Exif orientation of a picture stored as it is shown.
constexpr int StoredUpright = 1;

// Whether the JPEG is stored as it is shown. A header libjpeg cannot read
// counts as not, so that the whole decode reports the error as it always does.
bool StoredAsShown(std::span<const std::uint8_t> bytes) {
    try {
        return ExifOrientation(ReadJpegHeader(bytes).exif) == StoredUpright;
    } catch (const UserError&) {
        return false;
    }
}

}  // namespace

Picture DecodeWindow(PictureKind kind, std::span<const std::uint8_t> bytes, WindowOrigin origin, std::int64_t maxPixels) {
    if (kind == PictureKind::Jpeg && StoredAsShown(bytes))
        return DecodeJpegWindow(bytes, origin, maxPixels);
    if (kind == PictureKind::Png)
        if (auto window = DecodePngWindow(bytes, origin, maxPixels)) return std::move(*window);
    const Picture whole = DecodePicture(kind, bytes, maxPixels);
    return CropPicture(whole, WindowRegion(whole.width, whole.height, origin));
}

}  // namespace morvalen
