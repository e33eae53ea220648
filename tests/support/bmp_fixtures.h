// Windows bitmaps made in the test: a file header and a 40-byte info header
// announcing any size, a grey colour table for up to 8 bits per pixel, then
// whatever pixel data the test gives, however short.
#pragma once

#include <cstdint>
#include <vector>

namespace morvalen::testing {

inline constexpr std::uint32_t BitmapRgb = 0;
inline constexpr std::uint32_t BitmapRle8 = 1;

inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::vector<std::uint8_t> BitmapFile(std::uint32_t width, std::uint32_t height, int bitCount,
                                            std::uint32_t compression, const std::vector<std::uint8_t>& data) {
    constexpr std::uint32_t HeadersSize = 14 + 40;
    const std::uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0;
    const std::uint32_t dataOffset = HeadersSize + colours * 4;
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    PutLittleEndian(bmp, dataOffset + static_cast<std::uint32_t>(data.size()), 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, dataOffset, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, width, 4);
    PutLittleEndian(bmp, height, 4);
    PutLittleEndian(bmp, 1, 2);  // planes
    PutLittleEndian(bmp, static_cast<std::uint32_t>(bitCount), 2);
    PutLittleEndian(bmp, compression, 4);
    for (int field = 0; field < 5; ++field) PutLittleEndian(bmp, 0, 4);  // sizes, densities, colours
    for (std::uint32_t i = 0; i < colours; ++i) {
        const auto grey = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        bmp.insert(bmp.end(), {grey, grey, grey, 0});
    }
    bmp.insert(bmp.end(), data.begin(), data.end());
    return bmp;
}

}  // namespace morvalen::testing
