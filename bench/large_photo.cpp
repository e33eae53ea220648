/*
 * Makes a large JPEG in memory from a small decoded photo. Both public functions take one path:
 * the sample's RGB pixels are resampled to the size asked for, then compressed, and the file's
 * bytes are returned. The sample must be at least one pixel each way, since the clamps use its
 * size less one as their upper bound.
 */
#include "large_photo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace morvalen::bench {

namespace {

constexpr int LargeQuality = 90;

// The sample photo scaled bilinearly, so the big picture still has a
// photo's smooth gradients and detail rather than flat blocks.
Picture Scaled(const Picture& small, int width, int height) {
    Picture big{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres, not corners: from 2 rows to 4, y = 0 gives -0.25 and y = 3 gives
        // 1.25.
        const double sy = (y + 0.5) * small.height / height - 0.5;
        const int y0 = std::clamp(static_cast<int>(sy), 0, small.height - 1);
        const int y1 = std::min(y0 + 1, small.height - 1);
        // Beyond the outer centres the weight is held within 0 to 1, so -0.25 becomes 0 and the
        // edge row is repeated, not extrapolated.
        const double fy = std::clamp(sy - y0, 0.0, 1.0);
        for (int x = 0; x < width; ++x) {
            const double sx = (x + 0.5) * small.width / width - 0.5;
            const int x0 = std::clamp(static_cast<int>(sx), 0, small.width - 1);
            const int x1 = std::min(x0 + 1, small.width - 1);
            const double fx = std::clamp(sx - x0, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) { return small.rgb[(static_cast<std::size_t>(py) * small.width + px) * 3 + c]; };
                const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                big.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(top * (1 - fy) + bottom * fy + 0.5);
            }
        }
    }
    return big;
}

// A baseline JFIF file of the picture, libjpeg's default 4:2:0 sampling.
std::vector<std::uint8_t> EncodeJfif(const Picture& picture) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The standard handler ends the process on a fatal error, so no failure returns to the caller.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and may replace it as the data grows; pointer and
    // size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, LargeQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[static_cast<std::size_t>(cinfo.next_scanline) * picture.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress leaves the output buffer to the caller.
    std::free(buffer);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> TwelveMegapixelJfif(const Picture& sample) { return PhotoJfif(sample, LargeWidth, LargeHeight); }

std::vector<std::uint8_t> PhotoJfif(const Picture& sample, int width, int height) {
    return EncodeJfif(Scaled(sample, width, height));
}

}  // namespace morvalen::bench
