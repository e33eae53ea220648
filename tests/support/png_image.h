// Reads a PNG file as 8-bit RGB through libpng's simplified API.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvalen::testing {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// An empty image when the file cannot be read.
inline PngImage ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    PngImage result{static_cast<int>(image.width), static_cast<int>(image.height),
                    std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return result;
}

}  // namespace morvalen::testing
