#include "intake/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/user_error.h"
#include "intake/jpeg_cmyk.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr int CmykChannels = 4;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg must not end the process: jump back to the decode with the code kept
// in the error manager.
[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings and trace messages are dropped; decoding goes on.
void IgnoreMessage(j_common_ptr, int) {}

// Owns the decompressor so that it is released on every way out, including an
// exception thrown while allocating the picture.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    std::vector<JSAMPLE> cmykRow;  // one row of a four-component file before its RGB conversion

    Decompressor() {
        cinfo.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = JumpOut;
        error.pub.emit_message = IgnoreMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

void ChooseOutput(jpeg_decompress_struct& cinfo, int scaleEighths) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    if (scaleEighths != FullScaleEighths) {
        cinfo.scale_num = static_cast<unsigned>(scaleEighths);
        cinfo.scale_denom = FullScaleEighths;
    }
    cinfo.dct_method = JDCT_FLOAT;
    if (cinfo.num_components == 1) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        cinfo.quantize_colors = TRUE;
        cinfo.two_pass_quantize = FALSE;
        cinfo.desired_number_of_colors = GreyQuantiserColours;
    } else if (cinfo.num_components == CmykChannels) {
        cinfo.out_color_space = JCS_CMYK;
    } else {
        cinfo.out_color_space = JCS_RGB;
    }
}

// Grey colour-map indices -> RGB, in place from the right so that no second
// buffer is needed.
void ExpandGreyRow(const jpeg_decompress_struct& cinfo, std::uint8_t* row) {
    const JSAMPLE* levels = cinfo.colormap[0];
    for (JDIMENSION x = cinfo.output_width; x-- > 0;) {
        const std::uint8_t grey = levels[row[x]];
        row[x * RgbChannels] = grey;
        row[x * RgbChannels + 1] = grey;
        row[x * RgbChannels + 2] = grey;
    }
}

// The libjpeg calls. Returns 0, or libjpeg's message code after an error.
// Holds no object with a destructor, as the error exit jumps back into it.
int RunDecode(Decompressor& d, std::span<const std::uint8_t> bytes, std::int64_t maxPixels, int scaleEighths,
              Picture& out) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.error.jump) != 0) return d.error.pub.msg_code;

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    ChooseOutput(cinfo, scaleEighths);
    jpeg_calc_output_dimensions(&cinfo);
    // The whole frame counts, also when it is decoded reduced.
    CheckPictureSize(cinfo.image_width, cinfo.image_height, maxPixels);

    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_height * RgbChannels);
    if (cinfo.out_color_space == JCS_CMYK) d.cmykRow.resize(static_cast<std::size_t>(cinfo.output_width) * CmykChannels);

    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * RgbChannels;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + cinfo.output_scanline * stride;
        if (cinfo.out_color_space == JCS_CMYK) {
            JSAMPROW cmyk = d.cmykRow.data();
            jpeg_read_scanlines(&cinfo, &cmyk, 1);
            CmykRowToRgb(cmyk, row, cinfo.output_width, cinfo.saw_Adobe_marker);
            continue;
        }
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cinfo.out_color_space == JCS_GRAYSCALE) ExpandGreyRow(cinfo, row);
    }
    jpeg_finish_decompress(&cinfo);
    return 0;
}

}  // namespace

Picture DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, int scaleEighths) {
    Decompressor decompressor;
    Picture picture;
    if (const int code = RunDecode(decompressor, bytes, maxPixels, scaleEighths, picture); code != 0)
        throw UserError("JPEG error #" + std::to_string(code));
    return picture;
}

}  // namespace morvalen
