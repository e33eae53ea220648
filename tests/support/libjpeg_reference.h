// libjpeg's own decode with the settings the intake uses, written the plain
// way libjpeg's example does it: the yardstick the tests and the benchmark
// measure the intake against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace morvalen::testing {

struct ReferenceImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

inline ReferenceImage LibjpegDecode(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.emit_message = [](j_common_ptr, int) {};
    // Only valid files are given to it; an error there is a broken test set-up.
    jerr.error_exit = [](j_common_ptr c) {
        (*c->err->output_message)(c);
        std::abort();
    };
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    const bool grey = cinfo.num_components == 1;
    if (grey) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        cinfo.quantize_colors = TRUE;
        cinfo.two_pass_quantize = FALSE;
        cinfo.desired_number_of_colors = 236;
    } else {
        cinfo.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&cinfo);
    ReferenceImage image;
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width) * cinfo.output_components);
    for (std::size_t y = 0; cinfo.output_scanline < cinfo.output_height; ++y) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (std::size_t x = 0; x < static_cast<std::size_t>(image.width); ++x)
            for (std::size_t c = 0; c < 3; ++c)
                image.rgb[(y * image.width + x) * 3 + c] = grey ? cinfo.colormap[0][line[x]] : line[x * 3 + c];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace morvalen::testing
