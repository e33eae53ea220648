#include "intake/jpeg_decoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/user_error.h"
#include "intake/jpeg_cmyk.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr int CmykChannels = 4;

// libjpeg keeps every coefficient of a progressive (multi-scan) picture in
// memory, 128 bytes per 8 x 8 block. Huffman-coded data spends at least one
// bit on each block (its first DC code), so a file of n bytes can fill at most
// 8n blocks; memory beyond that would only hold grey that no data reaches.
// (Arithmetic coding can spend less on a flat picture; photos do not use it.)
// Pictures whose coefficients fit in the base allowance decode whatever the
// file size, so a short file cut off early still opens.
constexpr long CoefficientBytesPerBlock = DCTSIZE2 * sizeof(JCOEF);
constexpr long BlocksPerFileByte = 8;
constexpr long BaseMemoryAllowance = 16L * 1024 * 1024;

long MemoryAllowance(std::size_t fileBytes) {
    constexpr long perByte = CoefficientBytesPerBlock * BlocksPerFileByte;
    constexpr std::size_t largestFile = (LONG_MAX - BaseMemoryAllowance) / perByte;
    return BaseMemoryAllowance + static_cast<long>(std::min(fileBytes, largestFile)) * perByte;
}

// Whether the file is long enough to hold data for every block of its frame,
// at one bit a block (see BlocksPerFileByte): then it may be complete, and is
// decoded at any scale as a decode kept to a window decodes it, however well
// a flat picture compresses. Beyond that it must end early, and only the
// budget lets it open.
bool DataCanReachEveryBlock(const jpeg_decompress_struct& cinfo, long long blocksInFrame, std::size_t fileBytes) {
    if (cinfo.arith_code) return false;
    return blocksInFrame / BlocksPerFileByte <= static_cast<long long>(fileBytes);
}

// Once the output size is known: false when the picture alone is over the
// budget of a file too short for it; otherwise libjpeg's memory limit shrinks
// to what is left of that budget. A file that may be complete is not held to it.
bool FitsDecodeBudget(jpeg_decompress_struct& cinfo, long long blocksInFrame, std::size_t fileBytes) {
    if (DataCanReachEveryBlock(cinfo, blocksInFrame, fileBytes)) return true;
    const long long pictureBytes = static_cast<long long>(cinfo.output_width) * cinfo.output_height * HeldBytesPerPixel;
    const long long left = WholeDecodeBudget(fileBytes) - pictureBytes;
    if (left <= 0) return false;  // (a limit of 0 would mean none)
    cinfo.mem->max_memory_to_use = static_cast<long>(std::min<long long>(cinfo.mem->max_memory_to_use, left));
    return true;
}

// What libjpeg allocates for the coefficients of a picture whose scans it must
// all read before the first row comes out: every block of every component,
// padded to whole sampling units. Nothing for a single-scan file.
long long CoefficientBytes(j_decompress_ptr cinfo) {
    if (!jpeg_has_multiple_scans(cinfo)) return 0;
    long long bytes = 0;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        const long long across = (component.width_in_blocks + component.h_samp_factor - 1) / component.h_samp_factor;
        const long long down = (component.height_in_blocks + component.v_samp_factor - 1) / component.v_samp_factor;
        bytes += across * component.h_samp_factor * down * component.v_samp_factor * CoefficientBytesPerBlock;
    }
    return bytes;
}

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    std::array<char, JMSG_LENGTH_MAX> text;  // libjpeg's message of the error
    bool dataEndsEarly;
    bool tooManyScans;
    bool overBudget;  // the whole picture would cost more than the file's decode budget
    long long coefficientBytes;  // over MaxCoefficientBytes when not 0
};

ErrorManager& ErrorsOf(j_common_ptr cinfo) { return *reinterpret_cast<ErrorManager*>(cinfo->err); }

// libjpeg must not end the process: keep its message and jump back to the decode.
[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    ErrorManager& error = ErrorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, error.text.data());
    std::longjmp(error.jump, 1);
}

// Warnings and trace messages are not shown and decoding goes on; running out
// of data is remembered (libjpeg then supplies an end marker and grey blocks).
void NoteMessage(j_common_ptr cinfo, int level) {
    constexpr int WarningLevel = -1;
    if (level == WarningLevel && cinfo->err->msg_code == JWRN_JPEG_EOF) ErrorsOf(cinfo).dataEndsEarly = true;
}

// Counts the work of the scans as libjpeg reads them, the blocks each passes
// over: a scan of all components is one pass over the picture, a scan of the
// luma of a 4:2:0 picture two thirds of one, and every scan costs at least
// ScanOverheadBlocks however small its picture. Each pass costs time in
// proportion to the picture, however few bytes the scan takes.
struct ScanCounter {
    jpeg_progress_mgr pub;
    int scansSeen;
    long long blocksInPicture;
    long long blocksVisited;
};

long long MostBlocksVisited(long long blocksInPicture) {
    return std::max(MaxJpegPasses * blocksInPicture, MinJpegScanWork);
}

long long BlocksOf(const jpeg_component_info& component) {
    return static_cast<long long>(component.width_in_blocks) * component.height_in_blocks;
}

void CountScans(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto& counter = *reinterpret_cast<ScanCounter*>(dinfo->progress);
    if (dinfo->input_scan_number == counter.scansSeen) return;
    counter.scansSeen = dinfo->input_scan_number;
    long long blocks = 0;
    for (int i = 0; i < dinfo->comps_in_scan; ++i) blocks += BlocksOf(*dinfo->cur_comp_info[i]);
    counter.blocksVisited += std::max(blocks, ScanOverheadBlocks);
    if (counter.blocksVisited <= MostBlocksVisited(counter.blocksInPicture)) return;
    ErrorManager& error = ErrorsOf(cinfo);
    error.tooManyScans = true;
    std::longjmp(error.jump, 1);
}

// Owns the decompressor so that it is released on every way out, including an
// exception thrown while allocating the picture.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    std::vector<JSAMPLE> cmykRow;  // one row of a four-component file before its RGB conversion
    ScanCounter scans{};

    Decompressor() {
        cinfo.err = jpeg_std_error(&error.pub);
        error.pub.error_exit = JumpOut;
        error.pub.emit_message = NoteMessage;
        scans.pub.progress_monitor = CountScans;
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

// Narrows the decode to the window's columns and a margin of iMCU columns
// either side (libjpeg starts at an iMCU boundary at or left of the one asked
// for), so that every kept pixel is worked out from the same neighbours as in
// the whole row: upsampling reaches one sample further, and the smoothing of
// blocks whose later progressive scans are missing two blocks, neither more
// than one iMCU each. Returns the first column decoded.
constexpr int CropMarginColumns = 3;

JDIMENSION CropAroundWindow(jpeg_decompress_struct& cinfo, const PictureRegion& region) {
    const int margin = CropMarginColumns * cinfo.min_DCT_scaled_size * cinfo.max_h_samp_factor;
    const int right = std::min(region.left + region.width + margin, static_cast<int>(cinfo.output_width));
    auto left = static_cast<JDIMENSION>(std::max(region.left - margin, 0));
    auto width = static_cast<JDIMENSION>(right) - left;
    jpeg_crop_scanline(&cinfo, &left, &width);
    return left;
}

// Reads the next row into row, as RGB.
void ReadRow(Decompressor& d, JSAMPROW row) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (cinfo.out_color_space == JCS_CMYK) {
        JSAMPROW cmyk = d.cmykRow.data();
        jpeg_read_scanlines(&cinfo, &cmyk, 1);
        CmykRowToRgb(cmyk, row, cinfo.output_width, cinfo.saw_Adobe_marker);
    } else {
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cinfo.out_color_space == JCS_GRAYSCALE) ExpandGreyRow(cinfo, row);
    }
}

// The libjpeg calls. Returns false after an error, which the error manager
// describes. Holds no object with a destructor, as the error exit jumps back
// into it. The picture is allocated only after jpeg_start_decompress, which
// reads every scan of a progressive file and checks libjpeg's memory limit.
//
// With a window, only what its pixels depend on is decoded in full: its
// columns (see CropAroundWindow) and its rows. Rows above it are skipped,
// which entropy-decodes them but leaves out the inverse DCT, upsampling and
// colour conversion, except for grey, whose dither carries from row to row
// and across each row. Rows below it are skipped down to the last, which is
// read, so that all the data is read and a file fails, or ends early, exactly
// as without a window. (Skipping to the very end would stop reading.)
bool RunDecode(Decompressor& d, std::span<const std::uint8_t> bytes, std::int64_t maxPixels, int scaleEighths,
               std::optional<WindowOrigin> window, Picture& out) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.error.jump) != 0) return false;

    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MemoryAllowance(bytes.size());
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) d.scans.blocksInPicture += BlocksOf(cinfo.comp_info[c]);
    cinfo.progress = &d.scans.pub;
    ChooseOutput(cinfo, scaleEighths);
    jpeg_calc_output_dimensions(&cinfo);
    // The whole frame counts, also when it is decoded reduced.
    CheckPictureSize(cinfo.image_width, cinfo.image_height, maxPixels);
    // Coefficients beyond what the file's size allows fail in libjpeg, as too
    // short for the picture; beyond what any file may have, they fail here.
    if (const long long coefficients = CoefficientBytes(&cinfo);
        coefficients > MaxCoefficientBytes && coefficients <= cinfo.mem->max_memory_to_use) {
        d.error.coefficientBytes = coefficients;
        return false;
    }
    // A window's part costs next to nothing; the whole picture must fit.
    if (!window && !FitsDecodeBudget(cinfo, d.scans.blocksInPicture, bytes.size())) {
        d.error.overBudget = true;
        return false;
    }

    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const PictureRegion region = window ? WindowRegion(width, height, *window) : PictureRegion{0, 0, width, height};
    out.width = region.width;
    out.height = region.height;
    out.rgb.resize(static_cast<std::size_t>(region.width) * region.height * RgbChannels);

    const bool part = region.width != width || region.height != height;
    const bool grey = cinfo.out_color_space == JCS_GRAYSCALE;
    const JDIMENSION firstColumn = part && !grey ? CropAroundWindow(cinfo, region) : 0;
    if (cinfo.out_color_space == JCS_CMYK) d.cmykRow.resize(static_cast<std::size_t>(cinfo.output_width) * CmykChannels);
    // Rows decoded exactly as kept go straight into the picture; any other
    // row goes through one scratch row from libjpeg's pool, released with
    // the decoder.
    const bool wholeRows = static_cast<int>(cinfo.output_width) == region.width;
    const std::size_t stride = static_cast<std::size_t>(region.width) * RgbChannels;
    JSAMPROW scratch = part ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                         cinfo.output_width * RgbChannels, 1)[0]
                            : nullptr;
    if (part && !grey) jpeg_skip_scanlines(&cinfo, static_cast<JDIMENSION>(region.top));
    const auto bottom = static_cast<JDIMENSION>(region.top + region.height);
    while (cinfo.output_scanline < bottom) {
        const int y = static_cast<int>(cinfo.output_scanline) - region.top;
        std::uint8_t* kept = y >= 0 ? out.rgb.data() + static_cast<std::size_t>(y) * stride : nullptr;
        JSAMPROW row = kept != nullptr && wholeRows ? kept : scratch;
        ReadRow(d, row);
        if (kept != nullptr && row != kept)
            std::memcpy(kept, row + static_cast<std::size_t>(region.left - static_cast<int>(firstColumn)) * RgbChannels,
                        stride);
    }
    if (cinfo.output_scanline < cinfo.output_height) {
        jpeg_skip_scanlines(&cinfo, cinfo.output_height - 1 - cinfo.output_scanline);
        ReadRow(d, scratch);
    }
    jpeg_finish_decompress(&cinfo);
    out.dataEndsEarly = d.error.dataEndsEarly;
    return true;
}

Picture Decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, int scaleEighths,
               std::optional<WindowOrigin> window) {
    Decompressor decompressor;
    Picture picture;
    if (RunDecode(decompressor, bytes, maxPixels, scaleEighths, window, picture)) return picture;

    const ErrorManager& error = decompressor.error;
    if (error.tooManyScans) throw UserError(TooManyScansMessage);
    if (error.coefficientBytes != 0) throw UserError(NeedsMemoryMessage(error.coefficientBytes));
    if (error.overBudget) throw UserError(PictureDataTooShortMessage);
    switch (error.pub.msg_code) {
        // The coefficients need more than MemoryAllowance grants; libjpeg would
        // fall back to a temporary file, which this build of it lacks.
        case JERR_NO_BACKING_STORE: throw UserError(PictureDataTooShortMessage);
        case JERR_OUT_OF_MEMORY: throw std::bad_alloc();
        default: throw UserError(JpegErrorMessage(error.pub.msg_code, error.text.data()));
    }
}

}  // namespace

std::string NeedsMemoryMessage(long long bytes) {
    constexpr long long BytesPerMegabyte = 1000 * 1000;
    const auto megabytes = [](long long b) { return std::to_string((b + BytesPerMegabyte - 1) / BytesPerMegabyte); };
    return "JPEG needs " + megabytes(bytes) + " MB to decode, more than the " + megabytes(MaxCoefficientBytes) +
           " MB a progressive picture may take";
}

std::string JpegErrorMessage(int code, const char* text) { return "JPEG error #" + std::to_string(code) + ": " + text; }

Picture DecodeJpeg(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, int scaleEighths) {
    return Decode(bytes, maxPixels, scaleEighths, std::nullopt);
}

Picture DecodeJpegWindow(std::span<const std::uint8_t> bytes, WindowOrigin origin, std::int64_t maxPixels) {
    return Decode(bytes, maxPixels, FullScaleEighths, origin);
}

}  // namespace morvalen
