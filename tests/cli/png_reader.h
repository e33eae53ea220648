// Reads a PNG back for checking what the converter wrote.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvalen::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // R, G, B per pixel, rows top first
};

// Empty result (0 x 0) when the file is no readable PNG.
inline DecodedPng ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    DecodedPng png{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return {};
    return png;
}

}  // namespace morvalen::testing
