// Four-component JPEGs (CMYK, and YCCK, which libjpeg turns into CMYK) to RGB.
// Files with an Adobe APP14 segment, nearly all of them, store the inks
// inverted (255 = no ink): R = C * K / 255. Without that segment the samples
// are ink amounts: R = (255 - C) * (255 - K) / 255. Both round to nearest; no
// colour profile is applied.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvalen {

void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t width, bool invertedInks);

}  // namespace morvalen
