#include "output/preview_png.h"

#include <png.h>

#include "core/user_error.h"
#include "output/replace_file.h"

namespace morvalen {

namespace {

constexpr int RgbBytes = 3;

// Display order 0x00BBGGRR -> R, G, B bytes, rows top first.
std::vector<std::uint8_t> RgbRows(const PreviewSurface& preview) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(PixelCount) * RgbBytes);
    for (const std::uint32_t c : preview.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(c & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
    }
    return rgb;
}

[[noreturn]] void Fail(const png_image& image) {
    throw UserError(std::string("Cannot encode the preview as PNG: ") + image.message);
}

}  // namespace

std::vector<std::uint8_t> EncodePreviewPng(const PreviewSurface& preview) {
    const std::vector<std::uint8_t> rgb = RgbRows(preview);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = PictureWidth;
    image.height = PictureHeight;
    image.format = PNG_FORMAT_RGB;
    // Favours speed over size: a file per picture of a batch, a few kilobytes either way.
    image.flags = PNG_IMAGE_FLAG_FAST;

    // Room for the worst case, so that one pass writes it.
    std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = png.size();
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) Fail(image);
    png.resize(size);
    return png;
}

void SavePreviewPng(const PreviewSurface& preview, const std::string& path) {
    const std::vector<std::uint8_t> png = EncodePreviewPng(preview);
    ReplaceFile(path, {png});
}

}  // namespace morvalen
