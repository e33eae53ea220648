// JPEG files made in the test: small real files from libjpeg's encoder, and
// hostile variants of them that announce more than their data holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace morvalen::testing {

struct JpegSpec {
    int width = 64;
    int height = 64;
    bool progressive = false;
    // The luma's sampling factors against the chroma's 1 x 1: libjpeg's
    // default 2 x 2 is 4:2:0, 1 x 1 is 4:4:4, 2 x 1 is 4:2:2 and so on.
    int lumaH = 2;
    int lumaV = 2;
    bool flat = false;    // one colour everywhere: the smallest data a picture can have
    int restartRows = 0;  // a restart marker every this many rows of blocks
    bool grey = false;    // one component
};

// A JPEG written by libjpeg's encoder: `configure` adjusts the compressor
// after jpeg_set_defaults (size, components and colour space already set),
// `fillRow(y, samples)` gives row y's samples.
template <typename Configure, typename FillRow>
std::vector<std::uint8_t> WriteJpeg(int width, int height, int components, J_COLOR_SPACE space, Configure configure,
                                    FillRow fillRow) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = [](j_common_ptr c) {
        (*c->err->output_message)(c);
        std::abort();
    };
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(cinfo.next_scanline, row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// A picture as libjpeg's encoder writes it at quality 90. Unless flat, every
// channel varies from pixel to pixel, so that a pixel worked out from other
// neighbours than in a whole decode shows.
inline std::vector<std::uint8_t> EncodeJpeg(const JpegSpec& spec) {
    constexpr int Quality = 90;
    const int components = spec.grey ? 1 : 3;
    return WriteJpeg(
        spec.width, spec.height, components, spec.grey ? JCS_GRAYSCALE : JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, Quality, TRUE);
            if (!spec.grey) {
                cinfo.comp_info[0].h_samp_factor = spec.lumaH;
                cinfo.comp_info[0].v_samp_factor = spec.lumaV;
            }
            cinfo.restart_in_rows = spec.restartRows;
            if (spec.progressive) jpeg_simple_progression(&cinfo);
        },
        [&](unsigned y, JSAMPLE* row) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(spec.width); ++x) {
                const std::array<std::uint8_t, 3> channels =
                    spec.flat ? std::array<std::uint8_t, 3>{200, 120, 40}
                              : std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 4 + y),
                                                            static_cast<std::uint8_t>(x ^ y),
                                                            static_cast<std::uint8_t>(y * 4)};
                for (int c = 0; c < components; ++c) row[x * components + c] = channels[c];
            }
        });
}

// A file whose every coefficient band has a scan of its own: libjpeg's
// progression with the luma's AC split into one scan a coefficient, 64 in all.
inline std::vector<std::uint8_t> EncodeWith64Scans(int width, int height) {
    constexpr int Components = 3;
    constexpr int LumaBands = 60;  // 1 to 60 alone, then 61 to 63
    std::vector<jpeg_scan_info> scans = {{Components, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int k = 1; k <= LumaBands; ++k) scans.push_back({1, {0}, k, k, 0, 0});
    scans.push_back({1, {0}, LumaBands + 1, DCTSIZE2 - 1, 0, 0});
    scans.push_back({1, {1}, 1, DCTSIZE2 - 1, 0, 0});
    scans.push_back({1, {2}, 1, DCTSIZE2 - 1, 0, 0});
    return WriteJpeg(
        width, height, Components, JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            cinfo.scan_info = scans.data();
            cinfo.num_scans = static_cast<int>(scans.size());
        },
        [&](unsigned y, JSAMPLE* row) {
            for (int x = 0; x < width * Components; ++x) row[x] = static_cast<JSAMPLE>(x * 7 + y * 3);
        });
}

// A progressive file of noise: the most data a picture's blocks can hold,
// about a megabyte. The luma has lumaH x lumaV samples to each chroma one.
inline std::vector<std::uint8_t> NoiseJpeg(int lumaH, int lumaV) {
    constexpr int Side = 640;
    constexpr int Components = 3;
    constexpr int Quality = 95;
    // Numerical Recipes' linear congruential generator; its top byte is noise enough.
    constexpr std::uint32_t Multiplier = 1664525;
    constexpr std::uint32_t Increment = 1013904223;
    constexpr int TopByte = 24;
    std::uint32_t state = 1;
    return WriteJpeg(
        Side * lumaH, Side, Components, JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, Quality, TRUE);
            cinfo.comp_info[0].h_samp_factor = lumaH;
            cinfo.comp_info[0].v_samp_factor = lumaV;
            jpeg_simple_progression(&cinfo);
        },
        [&](unsigned, JSAMPLE* row) {
            for (int x = 0; x < Side * lumaH * Components; ++x) {
                state = state * Multiplier + Increment;
                row[x] = static_cast<JSAMPLE>(state >> TopByte);
            }
        });
}

// Where each marker with the given code starts (0xFF code); entropy-coded data
// never holds 0xFF followed by a marker code, so this finds only real markers.
inline std::vector<std::size_t> MarkerPositions(const std::vector<std::uint8_t>& bytes, std::uint8_t code) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code) positions.push_back(i);
    return positions;
}

inline constexpr std::uint8_t StartOfScan = 0xDA;
inline constexpr std::uint8_t EndOfImage = 0xD9;

// The same data with its frame header announcing width x height.
inline std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> bytes, int width, int height) {
    for (std::uint8_t frame : {std::uint8_t{0xC0}, std::uint8_t{0xC2}}) {
        for (std::size_t at : MarkerPositions(bytes, frame)) {
            bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[at + 6] = static_cast<std::uint8_t>(height);
            bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[at + 8] = static_cast<std::uint8_t>(width);
        }
    }
    return bytes;
}

// The file with its last scan (header and data) repeated until it has `scans`
// scans; libjpeg decodes the repeats with a warning each.
inline std::vector<std::uint8_t> WithScans(const std::vector<std::uint8_t>& bytes, std::size_t scans) {
    const auto starts = MarkerPositions(bytes, StartOfScan);
    const std::size_t end = MarkerPositions(bytes, EndOfImage).back();
    const std::vector<std::uint8_t> last(bytes.begin() + static_cast<std::ptrdiff_t>(starts.back()),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t n = starts.size(); n < scans; ++n) out.insert(out.end(), last.begin(), last.end());
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end());
    return out;
}

// A baseline grey file of 530 bytes that announces 16128 x 8212 pixels and
// ends inside its scan: libjpeg would decode 132 megapixels of grey from it.
// (fuzz/corpus/jpeg/baseline_cut_giant.jpg holds the same bytes.)
inline std::vector<std::uint8_t> CutShortGiant() {
    constexpr std::size_t Length = 530;
    auto bytes = WithFrameSize(EncodeJpeg({.width = 64, .height = 64, .grey = true}), 16128, 8212);
    bytes.resize(Length);
    return bytes;
}

// The first APP1 (Exif) segment of a JPEG, marker included; empty without one.
inline std::vector<std::uint8_t> ExifSegmentOf(const std::vector<std::uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        const std::size_t length = (std::size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
        if (jpeg[i + 1] == 0xE1)
            return {jpeg.begin() + static_cast<std::ptrdiff_t>(i), jpeg.begin() + static_cast<std::ptrdiff_t>(i + 2 + length)};
        i += 2 + length;
    }
    return {};
}

// The JPEG with a segment spliced in right after its start-of-image marker.
inline std::vector<std::uint8_t> WithSegment(std::vector<std::uint8_t> jpeg, const std::vector<std::uint8_t>& segment) {
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

}  // namespace morvalen::testing
