#include "intake/bmp_reader.h"

#include "core/user_error.h"

namespace morvalen {

Picture DecodeBitmap(std::span<const std::uint8_t> bytes, std::int64_t) {
    if (bytes.size() < 14) throw UserError("Stream read error");
    if (bytes[0] != 'B' || bytes[1] != 'M') throw UserError("Bitmap image is not valid");
    throw UserError("Bitmap image is not valid");
}

}  // namespace morvalen
