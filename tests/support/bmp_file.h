// Writes small 24-bit uncompressed BMP files for tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace morvalen::testing {

inline void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The bytes of a width x height bottom-up BMP whose pixel (x, y) is rgb(x, y) = {R, G, B}.
inline std::string Bmp24(int width, int height, const std::function<std::array<std::uint8_t, 3>(int, int)>& rgb) {
    constexpr int HeaderSize = 54;
    const int rowSize = (width * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    PutLittleEndian(bmp, static_cast<std::uint32_t>(HeaderSize + rowSize * height), 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, HeaderSize, 4);
    PutLittleEndian(bmp, 40, 4);  // BITMAPINFOHEADER
    PutLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);   // planes
    PutLittleEndian(bmp, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutLittleEndian(bmp, 0, 4);  // no compression, sizes, colours
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        std::string row;
        for (int x = 0; x < width; ++x) {
            const auto [r, g, b] = rgb(x, y);
            row += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        }
        row.resize(static_cast<std::size_t>(rowSize), '\0');
        bmp += row;
    }
    return bmp;
}

}  // namespace morvalen::testing
