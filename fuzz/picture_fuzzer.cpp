// Feeds arbitrary bytes through the whole decode of a load: classification,
// the decoder of that kind, the Exif orientation read by libexif from a JPEG
// APP1 segment, a PNG eXIf chunk or a WebP EXIF chunk, and the turn upright. It must return a
// picture of the announced size or throw UserError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/user_error.h"
#include "intake/decode_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const morvalen::PictureKind kind = morvalen::Classify(morvalen::SignatureOf({data, size}));
    if (kind == morvalen::PictureKind::Unknown) return 0;
    try {
        const morvalen::Picture picture = morvalen::DecodePicture(kind, {data, size});
        if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
    } catch (const morvalen::UserError&) {
    }
    return 0;
}
