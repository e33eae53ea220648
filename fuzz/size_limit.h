// The fuzz targets decode with a lower picture size limit than the program:
// inputs announcing many megapixels would otherwise spend each run filling
// hundreds of megabytes. The limit itself has its own tests.
#pragma once

#include <cstdint>

namespace morvalen::fuzzing {

inline constexpr std::int64_t MaxPixels = std::int64_t{1} << 20;

}  // namespace morvalen::fuzzing
