// Feeds arbitrary bytes to the PNG decoder: it must return a picture of the
// announced size or throw UserError, and libpng's error exit must neither end
// the process nor leak its structures. The eXIf contents, when there are any,
// go through the orientation reader as a load does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/user_error.h"
#include "intake/exif_orientation.h"
#include "intake/png_decoder.h"
#include "intake/upright.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        std::vector<std::uint8_t> exif;
        morvalen::Picture picture = morvalen::DecodePng({data, size}, morvalen::MaxPicturePixels, &exif);
        if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
        const std::size_t pixels = picture.rgb.size();
        picture = morvalen::Upright(std::move(picture), morvalen::ExifOrientation(exif));
        if (picture.rgb.size() != pixels) std::abort();
    } catch (const morvalen::UserError&) {
    }
    return 0;
}
