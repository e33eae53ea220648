// The parts of a Windows bitmap file the reader works with, and its messages.
//
// Messages:
//  - "Stream read error": the file ends before something it announces is
//    complete: the file or info header, the colour masks, the colour table or
//    the pixel data (uncompressed rows, or run-length data that stops before
//    its last row). The file size and image size fields count as
//    announcements too.
//  - "Picture data too short for its size": run-length data too short to
//    stand for the picture it announces (see MaxPixelsPerRunLengthByte).
//  - "Unsupported bitmap compression": embedded JPEG or PNG data and the
//    OS/2 Huffman and 24-bit run-length codings.
//  - "Bitmap image is not valid": everything else the reader rejects: no
//    "BM" signature, an unknown header size, bad planes, bit count or
//    compression, impossible colour masks, a colour index outside the table,
//    run-length data that leaves the picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace morvalen {

inline constexpr const char* BitmapNotValidMessage = "Bitmap image is not valid";
inline constexpr const char* StreamReadErrorMessage = "Stream read error";
inline constexpr const char* UnsupportedCompressionMessage = "Unsupported bitmap compression";

enum class BitmapCoding { Plain, Rle8, Rle4, BitFields };

struct BitmapLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive
    bool topDown = false;
    int bitCount = 0;
    BitmapCoding coding = BitmapCoding::Plain;
    std::array<std::uint32_t, 3> masks{};           // red, green, blue; 16 and 32 bits per pixel
    std::vector<std::array<std::uint8_t, 3>> palette;  // R, G, B; up to 8 bits per pixel
    std::size_t pixelOffset = 0;                     // where the pixel data starts in the file
};

// Reads and checks the headers, the masks and the colour table; checks the
// picture size against maxPixels before anything of that size exists.
BitmapLayout ReadBitmapLayout(std::span<const std::uint8_t> file, std::int64_t maxPixels);

}  // namespace morvalen
