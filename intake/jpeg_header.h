// What a JPEG's markers before the first scan tell, read through libjpeg
// without decoding: the frame size and the Exif segment.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morvalen {

struct JpegHeader {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> exif;  // TIFF data of the first Exif APP1 segment; empty without one
};

// Throws UserError(JpegErrorMessage(...)) like DecodeJpeg.
JpegHeader ReadJpegHeader(std::span<const std::uint8_t> bytes);

}  // namespace morvalen
