#include "intake/decode_picture.h"

#include <vector>

#include "core/user_error.h"
#include "intake/bmp_reader.h"
#include "intake/exif_orientation.h"
#include "intake/heif_decoder.h"
#include "intake/jpeg_decoder.h"
#include "intake/jpeg_header.h"
#include "intake/png_decoder.h"
#include "intake/upright.h"
#include "intake/webp_decoder.h"

namespace morvalen {

Picture DecodePicture(PictureKind kind, std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    switch (kind) {
        case PictureKind::Jpeg: {
            // Decoded first: a file the decoder refuses fails with the decoder's message.
            Picture picture = DecodeJpeg(bytes, maxPixels);
            return Upright(std::move(picture), ExifOrientation(ReadJpegHeader(bytes).exif));
        }
        case PictureKind::Png: {
            std::vector<std::uint8_t> exif;
            Picture picture = DecodePng(bytes, maxPixels, &exif);
            return Upright(std::move(picture), ExifOrientation(exif));
        }
        case PictureKind::Bitmap: return DecodeBitmap(bytes, maxPixels);
        case PictureKind::Webp: return DecodeWebp(bytes, maxPixels);
        case PictureKind::Heif: return DecodeHeif(bytes, maxPixels);
        case PictureKind::Unknown: break;
    }
    throw UserError(NotAPictureMessage);
}

}  // namespace morvalen
