// Feeds arbitrary bytes to the HEIF decoder (HEIC and AVIF through libheif).
// It must return a picture of the announced size or throw UserError, and the
// bytes past the file's reach must not change the outcome.
#include "fuzz/extent_check.h"
#include "intake/heif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvalen::fuzzing::CheckDecodeAndReach(
        morvalen::PictureKind::Heif, [](std::span<const std::uint8_t> bytes) { return morvalen::DecodeHeif(bytes); },
        {data, size});
    return 0;
}
