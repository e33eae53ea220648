// How an edit box beside a slider turns its text into a slider position.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvalen {

// Optional leading blanks, an optional sign, then either decimal digits or hex
// digits after "$", "x", "X", "0x" or "0X", with nothing after them, within the
// signed 32-bit range. Any other text, the empty one included, gives 0.
std::int32_t ParseEditInteger(std::string_view text);

}  // namespace morvalen
