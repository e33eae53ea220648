#include "intake/jpeg_header.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <string>

#include <jpeglib.h>

#include "core/user_error.h"
#include "intake/jpeg_decoder.h"

namespace morvalen {

namespace {

constexpr int ExifMarker = JPEG_APP0 + 1;
constexpr unsigned MaxMarkerLength = 0xFFFF;
// An APP1 segment carrying Exif starts so; the TIFF structure follows.
constexpr std::array<std::uint8_t, 6> ExifSegmentStart = {'E', 'x', 'i', 'f', 0, 0};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    std::array<char, JMSG_LENGTH_MAX> text;  // libjpeg's message of the error
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    auto& error = *reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error.text.data());
    std::longjmp(error.jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

struct HeaderReader {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};

    HeaderReader() {
        cinfo.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = JumpOut;
        error.pub.emit_message = IgnoreMessage;
    }
    ~HeaderReader() { jpeg_destroy_decompress(&cinfo); }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;
};

// Returns 0, or libjpeg's message code after an error. Holds no object with a
// destructor, as the error exit jumps back into it.
int RunHeader(HeaderReader& r, std::span<const std::uint8_t> bytes, JpegHeader& out) {
    jpeg_decompress_struct& cinfo = r.cinfo;
    if (setjmp(r.error.jump) != 0) return r.error.pub.msg_code;

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, ExifMarker, MaxMarkerLength);
    jpeg_read_header(&cinfo, TRUE);
    out.width = static_cast<int>(cinfo.image_width);
    out.height = static_cast<int>(cinfo.image_height);
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->data_length < ExifSegmentStart.size() ||
            !std::equal(ExifSegmentStart.begin(), ExifSegmentStart.end(), m->data))
            continue;
        out.exif.assign(m->data + ExifSegmentStart.size(), m->data + m->data_length);
        break;
    }
    return 0;
}

}  // namespace

JpegHeader ReadJpegHeader(std::span<const std::uint8_t> bytes) {
    HeaderReader reader;
    JpegHeader header;
    if (const int code = RunHeader(reader, bytes, header); code != 0)
        throw UserError(JpegErrorMessage(code, reader.error.text.data()));
    return header;
}

}  // namespace morvalen
