// Feeds arbitrary bytes to the JPEG decoder: it must return a picture of the
// announced size or throw UserError, and libjpeg's error exit must neither end
// the process nor leak the decompressor. The window decode, which skips and
// crops inside libjpeg, must give exactly that part of the whole decode, or
// refuse the file when the whole decode does, for its own reason: the whole
// decode may stop on its budget where the window's meets the damage first.
// Only where the whole picture is refused as too short for its size may the
// window's small part, which is not held to that, still be given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "core/user_error.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture_limits.h"
#include "intake/picture_window.h"

namespace {

// Some origin inside most pictures, varied with the input.
constexpr std::size_t OriginSpreadX = 97;
constexpr std::size_t OriginSpreadY = 53;

struct Outcome {
    std::optional<morvalen::Picture> picture;
    std::string error;
};

template <typename Decode>
Outcome Run(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const morvalen::UserError& e) {
        return {std::nullopt, e.what()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Outcome whole = Run([&] { return morvalen::DecodeJpeg(bytes); });
    const morvalen::WindowOrigin origin{static_cast<int>(size % OriginSpreadX), static_cast<int>(size % OriginSpreadY)};
    const Outcome window = Run([&] { return morvalen::DecodeJpegWindow(bytes, origin); });
    if (!whole.picture) {
        if (window.picture && whole.error != morvalen::PictureDataTooShortMessage) std::abort();
        return 0;
    }
    if (!window.picture) std::abort();
    const morvalen::Picture& picture = *whole.picture;
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
    const morvalen::Picture part =
        morvalen::CropPicture(picture, morvalen::WindowRegion(picture.width, picture.height, origin));
    if (part.rgb != window.picture->rgb || part.dataEndsEarly != window.picture->dataEndsEarly) std::abort();
    return 0;
}
