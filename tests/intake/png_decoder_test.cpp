#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/user_error.h"
#include "intake/png_decoder.h"
#include "support/png_chunks.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ReadBytes;
using testing::PngSignature;
using testing::PutHeader;
using testing::PutChunk;

std::string ErrorOf(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels = MaxPicturePixels) {
    try {
        DecodePng(bytes, maxPixels);
    } catch (const UserError& e) {
        return e.what();
    }
    return "no error";
}

Picture DecodeSuiteFile(const std::string& name) { return DecodePng(ReadBytes(DataPath("pngsuite/" + name + ".png"))); }

std::array<int, 3> RgbAt(const Picture& picture, int x, int y) {
    const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
}

std::vector<std::string> SuiteFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("pngsuite")))
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The whole conformance set: files whose names start with 'x' are corrupt and
// must be refused with libpng's text; every other file must decode.
TEST(PngSuite, GoodFilesDecodeAndCorruptFilesAreRefusedWithAMessage) {
    const auto names = SuiteFiles();
    ASSERT_GT(names.size(), 170u) << "suite missing";
    for (const std::string& name : names) {
        const auto bytes = ReadBytes(DataPath("pngsuite/" + name + ".png"));
        if (name[0] == 'x') {
            const std::string error = ErrorOf(bytes);
            EXPECT_TRUE(error.starts_with("PNG error: ") && error.size() > 12) << name << ": " << error;
            continue;
        }
        try {
            const Picture picture = DecodePng(bytes);
            EXPECT_GT(picture.width, 0) << name;
            EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * 3) << name;
        } catch (const UserError& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

// Adam7 interlacing and chunk splitting must not change a pixel: each file
// against its plainly stored twin.
TEST(PngSuite, InterlacedAndSplitFilesMatchTheirPlainTwins) {
    const std::pair<const char*, const char*> twins[] = {
        {"basi0g01", "basn0g01"}, {"basi0g02", "basn0g02"}, {"basi0g04", "basn0g04"}, {"basi0g08", "basn0g08"},
        {"basi0g16", "basn0g16"}, {"basi2c08", "basn2c08"}, {"basi2c16", "basn2c16"}, {"basi3p01", "basn3p01"},
        {"basi3p02", "basn3p02"}, {"basi3p04", "basn3p04"}, {"basi3p08", "basn3p08"}, {"basi4a08", "basn4a08"},
        {"basi4a16", "basn4a16"}, {"basi6a08", "basn6a08"}, {"basi6a16", "basn6a16"}, {"s01i3p01", "s01n3p01"},
        {"s07i3p02", "s07n3p02"}, {"s35i3p04", "s35n3p04"}, {"s40i3p04", "s40n3p04"}, {"oi9n2c16", "basn2c16"},
        {"oi4n0g16", "basn0g16"}, {"z00n2c08", "z09n2c08"},
    };
    for (const auto& [variant, plain] : twins) {
        const Picture a = DecodeSuiteFile(variant);
        const Picture b = DecodeSuiteFile(plain);
        EXPECT_EQ(a.width, b.width) << variant;
        EXPECT_TRUE(a.rgb == b.rgb) << variant << " differs from " << plain;
    }
}

struct PixelCase {
    const char* name;  // what the row catches
    const char* file;
    int x, y;
    std::array<int, 3> rgb;
};

TEST(PngDecoder, SamplesBecomeEightBitRgbOverBlack) {
    const PixelCase cases[] = {
        // 16-bit grey 0x0900 = 2304: 2304 * 255 / 65535 = 8.96 -> 9; truncating would give 8.
        {"16_bit_rounds_up", "basn0g16", 1, 0, {9, 9, 9}},
        // 0xA200 = 41472 -> 161.37 -> 161; keeping the high byte would give 162.
        {"16_bit_is_scaled_not_cut", "basn0g16", 18, 0, {161, 161, 161}},
        {"2_bit_grey_white_is_255", "basn0g02", 28, 0, {255, 255, 255}},
        {"2_bit_palette", "basn3p02", 6, 31, {255, 255, 0}},
        {"16_bit_rgb", "basn2c16", 28, 0, {25, 255, 0}},  // 6342 -> 24.68 -> 25
        // Palette entry with tRNS alpha 0 over black, and an opaque one.
        {"transparent_palette_entry", "tbbn3p08", 0, 0, {0, 0, 0}},
        {"opaque_palette_entry", "tbbn3p08", 6, 6, {115, 115, 115}},
        // 16-bit grey with a tRNS colour: that grey is transparent.
        {"transparent_grey_key", "tbwn0g16", 0, 0, {0, 0, 0}},
        {"opaque_grey", "tbwn0g16", 10, 9, {121, 121, 121}},  // 31097 -> 121.0
        // Grey 180 at alpha 82: 180 * 82 / 255 = 57.9 -> 58.
        {"partial_alpha", "basn4a08", 10, 9, {58, 58, 58}},
        // RGBA16 (60493, 65535, 0) at 38053 -> (235, 255, 0) at 148 -> (136, 148, 0).
        {"partial_alpha_16_bit", "basi6a16", 10, 9, {136, 148, 0}},
    };
    for (const PixelCase& c : cases) {
        const Picture picture = DecodeSuiteFile(c.file);
        EXPECT_EQ(RgbAt(picture, c.x, c.y), c.rgb) << c.name;
    }
}

// The chunk with its checksum recomputed, so that libpng reads the new values.
void SetIhdrSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    constexpr std::size_t IhdrType = 12, IhdrData = 16, IhdrLength = 13;
    for (int i = 0; i < 4; ++i) {
        png[IhdrData + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[IhdrData + 4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, &png[IhdrType], IhdrLength + 4);
    for (int i = 0; i < 4; ++i) png[IhdrData + IhdrLength + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

TEST(PngDecoder, SizeLimitIsCheckedOnTheAnnouncedSize) {
    const auto bytes = ReadBytes(DataPath("pngsuite/basn2c08.png"));  // 32 x 32
    EXPECT_EQ(ErrorOf(bytes, 32 * 32 - 1), PictureTooLargeMessage);
    EXPECT_EQ(ErrorOf(bytes, 32 * 32), "no error");
    auto gigantic = bytes;
    SetIhdrSize(gigantic, 20000, 20000);
    EXPECT_EQ(ErrorOf(gigantic), PictureTooLargeMessage);
}

TEST(PngDecoder, DamagedFilesFailWithLibpngsText) {
    auto bytes = ReadBytes(DataPath("pngsuite/basn2c08.png"));
    EXPECT_EQ(ErrorOf({}), "PNG error: Read Error: file ends early");
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_TRUE(ErrorOf(cut).starts_with("PNG error: ")) << ErrorOf(cut);
    bytes[40] ^= 0xFF;  // inside the image data
    EXPECT_TRUE(ErrorOf(bytes).starts_with("PNG error: ")) << ErrorOf(bytes);
}

TEST(PngDecoder, HandsOverTheExifChunk) {
    std::vector<std::uint8_t> exif = {1};
    DecodePng(ReadBytes(DataPath("pngsuite/exif2c08.png")), MaxPicturePixels, &exif);
    ASSERT_GT(exif.size(), 8u);
    EXPECT_TRUE((exif[0] == 'M' && exif[1] == 'M') || (exif[0] == 'I' && exif[1] == 'I'));
    DecodePng(ReadBytes(DataPath("pngsuite/basn2c08.png")), MaxPicturePixels, &exif);
    EXPECT_TRUE(exif.empty());
}

// An 8-bit grey PNG whose row y holds grey(x, y), deflated row by row.
template <typename Grey>
std::vector<std::uint8_t> GreyPng(std::uint32_t width, std::uint32_t height, Grey grey) {
    constexpr std::uint8_t Depth = 8;
    constexpr std::uint8_t GreyColourType = 0;
    std::vector<std::uint8_t> png = PngSignature;
    PutHeader(png, width, height, Depth, GreyColourType, false);
    testing::Deflater data;
    std::vector<std::uint8_t> row(width + 1);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) row[x + 1] = grey(x, y);
        data.Add(row.data(), row.size());
    }
    PutChunk(png, "IDAT", data.Finish());
    PutChunk(png, "IEND", {});
    return png;
}

// Deflate packs a flat picture a thousandfold: a small file may stand for a
// huge one. Its whole decode is held to the file's budget; a window of it,
// decoded only down to the window's last row, is not, and is the same part
// of the whole decode wherever the whole decode is allowed.
TEST(PngDecoder, AWholeDecodeIsHeldToTheFilesBudgetAndAWindowIsNot) {
    const auto flat = GreyPng(5000, 5000, [](std::uint32_t, std::uint32_t) { return std::uint8_t{90}; });
    ASSERT_LT(flat.size(), 100'000u);  // 100 MB of picture held, over 64 MB and 184 bytes a byte of file
    EXPECT_EQ(ErrorOf(flat), PictureDataTooShortMessage);
    const auto window = DecodePngWindow(flat, {4000, 4900});
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->width, 320);
    EXPECT_EQ(window->height, 200);
    EXPECT_EQ(RgbAt(*window, 319, 199), (std::array<int, 3>{90, 90, 90}));

    const auto varied = GreyPng(701, 451, [](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(x * 7 + y * 3); });
    const Picture whole = DecodePng(varied);
    for (const WindowOrigin origin : {WindowOrigin{0, 0}, WindowOrigin{123, 45}, WindowOrigin{900, 900}}) {
        const PictureRegion region = WindowRegion(whole.width, whole.height, origin);
        EXPECT_EQ(DecodePngWindow(varied, origin)->rgb, CropPicture(whole, region).rgb) << origin.x << "," << origin.y;
    }
    // Interlaced rows and a picture that may be stored turned are decoded whole.
    EXPECT_FALSE(DecodePngWindow(ReadBytes(DataPath("pngsuite/basi0g08.png")), {}).has_value());
    EXPECT_FALSE(DecodePngWindow(ReadBytes(DataPath("pngsuite/exif2c08.png")), {}).has_value());
}

}  // namespace
}  // namespace morvalen
