// Feeds arbitrary bytes to the PNG decoder: it must return a picture of the
// announced size or throw UserError, and libpng's error exit must neither end
// the process nor leak its structures. The eXIf contents, when there are any,
// go through the orientation reader as a load does. A window decode, which
// stops below the window, must give that part of every whole decode that
// succeeds (it may succeed where the whole fails further down or on budget).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "core/user_error.h"
#include "intake/exif_orientation.h"
#include "intake/png_decoder.h"
#include "intake/upright.h"

namespace {

// Some origin inside most pictures, varied with the input.
constexpr std::size_t OriginSpreadX = 97;
constexpr std::size_t OriginSpreadY = 53;

std::optional<morvalen::Picture> WindowOf(std::span<const std::uint8_t> bytes, morvalen::WindowOrigin origin) {
    try {
        return morvalen::DecodePngWindow(bytes, origin);
    } catch (const morvalen::UserError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const morvalen::WindowOrigin origin{static_cast<int>(size % OriginSpreadX), static_cast<int>(size % OriginSpreadY)};
    const std::optional<morvalen::Picture> window = WindowOf({data, size}, origin);
    try {
        std::vector<std::uint8_t> exif;
        morvalen::Picture picture = morvalen::DecodePng({data, size}, morvalen::MaxPicturePixels, &exif);
        if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
        if (window && window->rgb != morvalen::CropPicture(picture, morvalen::WindowRegion(picture.width, picture.height, origin)).rgb)
            std::abort();
        const std::size_t pixels = picture.rgb.size();
        picture = morvalen::Upright(std::move(picture), morvalen::ExifOrientation(exif));
        if (picture.rgb.size() != pixels) std::abort();
    } catch (const morvalen::UserError&) {
    }
    return 0;
}
