// Feeds arbitrary bytes to the BMP reader: it must return a picture of the
// announced size or throw UserError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/user_error.h"
#include "intake/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const morvalen::Picture picture = morvalen::DecodeBitmap({data, size});
        if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
    } catch (const morvalen::UserError&) {
    }
    return 0;
}
