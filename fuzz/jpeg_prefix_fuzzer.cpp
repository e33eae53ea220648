// The bound a file is read to never changes what libjpeg decodes: arbitrary
// bytes after a JPEG's start-of-image marker are measured by PictureExtent as
// a file is read, in pieces whose size varies with the input, and wherever
// the whole input decodes, the prefix it stops at decodes to exactly the
// same picture, and ends early only where the whole does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "core/user_error.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture_extent.h"

namespace {

constexpr std::uint8_t StartOfImage[] = {0xFF, 0xD8};
// Pieces of 1 to 64 bytes, as reads of a stream may come.
constexpr std::size_t MostPieceBytes = 64;

std::optional<morvalen::Picture> Decode(std::span<const std::uint8_t> bytes) {
    try {
        return morvalen::DecodeJpeg(bytes);
    } catch (const morvalen::UserError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(std::begin(StartOfImage), std::end(StartOfImage));
    file.insert(file.end(), data, data + size);
    const std::size_t piece = 1 + size % MostPieceBytes;

    morvalen::PictureExtent extent(morvalen::PictureKind::Jpeg);
    std::size_t reach = morvalen::NoKnownEnd;
    for (std::size_t held = std::min(piece, file.size());; held = std::min(held + piece, file.size())) {
        reach = extent.Reach(std::span(file).first(held));
        if (held == file.size() || reach <= held) break;
    }
    if (reach >= file.size()) return 0;  // all of it is read

    const std::optional<morvalen::Picture> whole = Decode(file);
    if (!whole) return 0;
    const std::optional<morvalen::Picture> prefix = Decode(std::span(file).first(reach));
    if (!prefix || prefix->width != whole->width || prefix->height != whole->height || prefix->rgb != whole->rgb ||
        (prefix->dataEndsEarly && !whole->dataEndsEarly))
        std::abort();
    return 0;
}
