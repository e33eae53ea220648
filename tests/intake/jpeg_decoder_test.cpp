#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/user_error.h"
#include "intake/jpeg_decoder.h"
#include "intake/picture_window.h"
#include "support/jpeg_fixtures.h"
#include "support/libjpeg_reference.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ReadBytes;

std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        DecodeJpeg(bytes);
    } catch (const UserError& e) {
        return e.what();
    }
    return "no error";
}

class JpegMatchesLibjpeg : public ::testing::TestWithParam<const char*> {};

TEST_P(JpegMatchesLibjpeg, SamePixelsAsLibjpegWithTheSameSettings) {
    const auto bytes = ReadBytes(DataPath(GetParam()));
    const Picture picture = DecodeJpeg(bytes);
    const testing::ReferenceImage reference = testing::LibjpegDecode(bytes);
    EXPECT_EQ(picture.width, reference.width);
    EXPECT_EQ(picture.height, reference.height);
    EXPECT_TRUE(picture.rgb == reference.rgb);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegMatchesLibjpeg,
                         ::testing::Values("jpeg/jfif_colour_420.jpg", "jpeg/jfif_grey.jpg",
                                           "jpeg/jfif_progressive.jpg", "jpeg/exif_only_camera_like.jpg",
                                           "photos/chelsea_small_200x133.jpg"));

TEST(JpegDecoder, GreyFileBecomesGreyRgbOfAtMost236Levels) {
    const Picture picture = DecodeJpeg(ReadBytes(DataPath("jpeg/jfif_grey.jpg")));
    ASSERT_EQ(picture.width, 512);
    ASSERT_EQ(picture.height, 512);
    std::set<std::uint8_t> levels;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        ASSERT_EQ(picture.rgb[i], picture.rgb[i + 1]);
        ASSERT_EQ(picture.rgb[i], picture.rgb[i + 2]);
        levels.insert(picture.rgb[i]);
    }
    EXPECT_LE(levels.size(), 236u);
    // The dither spreads a photo over many of the levels, not a handful.
    EXPECT_GT(levels.size(), 100u);
}

TEST(JpegDecoder, TruncatedScanStillYieldsTheWholeFrame) {
    const auto bytes = ReadBytes(DataPath("jpeg/truncated_in_scan.jpg"));
    const Picture picture = DecodeJpeg(bytes);
    EXPECT_GT(picture.width, 0);
    EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * 3);
    // The part before the cut is real picture: it matches libjpeg's partial output.
    EXPECT_TRUE(picture.rgb == testing::LibjpegDecode(bytes).rgb);
}

TEST(JpegDecoder, ErrorsCarryLibjpegsMessageCodeAndText) {
    // Cut inside a Huffman table segment: libjpeg's memory source supplies an
    // end-of-image marker at the cut, which makes the table bogus.
    static_assert(JERR_BAD_HUFF_TABLE == 8);
    EXPECT_EQ(ErrorOf(ReadBytes(DataPath("jpeg/truncated_in_header.jpg"))),
              "JPEG error #8: Bogus Huffman table definition");
    EXPECT_EQ(ErrorOf({}), "JPEG error #" + std::to_string(JERR_INPUT_EMPTY) + ": Empty input file");
    // The text carries the message's parameters: here the first two bytes.
    EXPECT_EQ(ErrorOf({'B', 'M', 0, 0, 0, 0, 'J', 0}),
              "JPEG error #" + std::to_string(JERR_NO_SOI) + ": Not a JPEG file: starts with 0x42 0x4d");
}

struct EndCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool endsEarly;
};

// A cut file is marked, without any pixel differing from libjpeg's own decode.
TEST(JpegDecoder, PictureSaysWhetherItsDataEndedEarly) {
    const auto whole = testing::EncodeJpeg({.width = 96, .height = 64});
    const auto progressive = testing::EncodeJpeg({.width = 96, .height = 64, .progressive = true});
    const EndCase cases[] = {
        {"whole baseline file", whole, false},
        {"whole progressive file", progressive, false},
        {"cut inside the scan", ReadBytes(DataPath("jpeg/truncated_in_scan.jpg")), true},
        {"baseline cut in half", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)}, true},
        {"progressive cut in half",
         {progressive.begin(), progressive.begin() + static_cast<std::ptrdiff_t>(progressive.size() / 2)}, true},
    };
    for (const EndCase& c : cases) {
        const Picture picture = DecodeJpeg(c.bytes);
        EXPECT_EQ(picture.dataEndsEarly, c.endsEarly) << c.name;
        EXPECT_TRUE(picture.rgb == testing::LibjpegDecode(c.bytes).rgb) << c.name;
    }
}

struct BoundCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string error;  // "no error": decodes exactly as libjpeg alone decodes it
};

// The decoder's work is bounded by what the file can hold: the memory for a
// progressive picture's coefficients by the file size and by
// MaxCoefficientBytes, the work of its scans by MaxJpegPasses over the
// picture or MinJpegScanWork, whichever is more. Files just inside those
// bounds decode unchanged.
TEST(JpegDecoder, WorkIsBoundedByWhatTheFileHolds) {
    const auto tinyProgressive = testing::EncodeJpeg({.width = 8, .height = 8, .progressive = true, .lumaH = 1, .lumaV = 1});
    const auto noise = testing::NoiseJpeg(1, 1);
    const auto noise420 = testing::NoiseJpeg(2, 2);
    // Past MinJpegScanWork at 16 passes: 393,216 blocks.
    const auto large = testing::EncodeJpeg({.width = 4096, .height = 4096, .progressive = true, .flat = true});
    const BoundCase cases[] = {
        {"tiny progressive file announcing 5000 x 5000", testing::WithFrameSize(tinyProgressive, 5000, 5000),
         PictureDataTooShortMessage},
        {"progressive 4:4:4 noise of 1 MB announcing 11000 x 11000", testing::WithFrameSize(noise, 11000, 11000),
         NeedsMemoryMessage(3LL * 1375 * 1375 * 128)},
        {"progressive 4:2:0 noise of 1 MB announcing 9000 x 9000", testing::WithFrameSize(noise420, 9000, 9000),
         NeedsMemoryMessage((1126LL * 1126 + 2 * 563 * 563) * 128)},
        {"flat 3072 x 3072 4:4:4 progressive photo, the least data per block",
         testing::EncodeJpeg({.width = 3072, .height = 3072, .progressive = true, .lumaH = 1, .lumaV = 1, .flat = true}),
         "no error"},
        {"640 x 480 with 64 scans", testing::EncodeWith64Scans(640, 480), "no error"},
        // libjpeg's progression of a 4:2:0 picture: 10 scans, 5 1/3 passes over
        // its blocks. Each repeat of its last scan (luma only) adds 2/3 pass.
        {"26 scans, 16 passes", testing::WithScans(large, 26), "no error"},
        {"27 scans, 16 2/3 passes", testing::WithScans(large, 27), TooManyScansMessage},
        {"1500 scans of a 48 x 32 picture, a few milliseconds of work",
         testing::WithScans(testing::EncodeJpeg({.width = 48, .height = 32, .progressive = true}), 1500), "no error"},
        {"1500 scans of a 2048 x 2048 picture",
         testing::WithScans(testing::EncodeJpeg({.width = 2048, .height = 2048, .progressive = true, .flat = true}), 1500),
         TooManyScansMessage},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Picture picture = DecodeJpeg(c.bytes);
            EXPECT_EQ(c.error, "no error");
            EXPECT_TRUE(picture.rgb == testing::LibjpegDecode(c.bytes).rgb);
        } catch (const UserError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// A valid file that may be complete (its data can reach every block) opens at
// every scale, however well it compresses: not held to the budget of a file
// cut off, which counts the picture's own pixels against the file's size.
TEST(JpegDecoder, ValidProgressiveFilesOpenAtEveryScale) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"flat 4000 x 3000 4:2:0", testing::EncodeJpeg({.width = 4000, .height = 3000, .progressive = true, .flat = true})},
        {"flat grey 6500 x 6500", testing::EncodeJpeg({.width = 6500, .height = 6500, .progressive = true, .flat = true,
                                                        .grey = true})},
    };
    for (const auto& c : cases) {
        for (int eighths = 1; eighths <= FullScaleEighths; ++eighths) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(eighths) + "/8");
            EXPECT_NO_THROW(DecodeJpeg(c.bytes, MaxPicturePixels, eighths));
        }
    }
}

// A baseline header announcing width x height, with no data after it.
std::vector<std::uint8_t> HeaderAnnouncing(int width, int height) {
    auto bytes = ReadBytes(DataPath("jpeg/jfif_colour_420.jpg"));
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

TEST(JpegDecoder, GiganticFrameIsRejected) {
    EXPECT_EQ(ErrorOf(HeaderAnnouncing(65000, 65000)), PictureTooLargeMessage);
    // Just over the limit given in the call, just under it: the limit is checked exactly.
    EXPECT_THROW(DecodeJpeg(HeaderAnnouncing(601, 400), 600 * 400), UserError);
    EXPECT_NO_THROW(DecodeJpeg(HeaderAnnouncing(600, 400), 600 * 400));
}

// A window is decoded in full only around itself (rows above skipped,
// columns cropped, rows below skipped to the last); what it keeps is exactly
// the whole decode's pixels there, and the file ends early or fails alike.
TEST(JpegDecoder, WindowIsExactlyThatPartOfTheWholeDecode) {
    constexpr int Width = 701;
    constexpr int Height = 451;
    const auto photo420 = testing::EncodeJpeg({.width = Width, .height = Height});
    const auto progressive = testing::EncodeJpeg({.width = Width, .height = Height, .progressive = true});
    const auto progressive411 =
        testing::EncodeJpeg({.width = Width, .height = Height, .progressive = true, .lumaH = 4, .lumaV = 1});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } files[] = {
        {"4:4:4", testing::EncodeJpeg({.width = Width, .height = Height, .lumaH = 1, .lumaV = 1})},
        {"4:2:2", testing::EncodeJpeg({.width = Width, .height = Height, .lumaH = 2, .lumaV = 1})},
        {"4:4:0", testing::EncodeJpeg({.width = Width, .height = Height, .lumaH = 1, .lumaV = 2})},
        {"4:2:0", photo420},
        {"4:1:1", testing::EncodeJpeg({.width = Width, .height = Height, .lumaH = 4, .lumaV = 1})},
        {"4:2:0 progressive", progressive},
        // libjpeg smooths blocks whose later scans are missing from their neighbours' DC.
        {"4:2:0 progressive with its last scans missing",
         {progressive.begin(), progressive.begin() + progressive.size() / 3}},
        {"4:1:1 progressive with its last scans missing",
         {progressive411.begin(), progressive411.begin() + progressive411.size() / 3}},
        {"4:2:0 with a restart marker every row of blocks",
         testing::EncodeJpeg({.width = Width, .height = Height, .restartRows = 1})},
        {"grey, dithered over every row", testing::EncodeJpeg({.width = Width, .height = Height, .grey = true})},
        {"4:2:0 ending below the top window", {photo420.begin(), photo420.begin() + photo420.size() * 3 / 4}},
        {"4:2:0 ending inside the top window", {photo420.begin(), photo420.begin() + photo420.size() / 4}},
        {"camera file", ReadBytes(DataPath("jpeg/exif_only_camera_like.jpg"))},
        {"four components", ReadBytes(DataPath("jpeg/adobe_ycck.jpg"))},
        {"cut inside the scan", ReadBytes(DataPath("jpeg/truncated_in_scan.jpg"))},
    };
    const WindowOrigin origins[] = {{0, 0}, {1, 1}, {15, 16}, {17, 33}, {200, 120}, {381, 251}, {900, 900}};
    for (const auto& file : files) {
        const Picture whole = DecodeJpeg(file.bytes);
        for (const WindowOrigin origin : origins) {
            SCOPED_TRACE(std::string(file.name) + " at " + std::to_string(origin.x) + "," + std::to_string(origin.y));
            const Picture expected = CropPicture(whole, WindowRegion(whole.width, whole.height, origin));
            const Picture window = DecodeJpegWindow(file.bytes, origin);
            EXPECT_EQ(window.width, expected.width);
            EXPECT_EQ(window.height, expected.height);
            EXPECT_TRUE(window.rgb == expected.rgb);
            EXPECT_EQ(window.dataEndsEarly, expected.dataEndsEarly);
        }
    }
    const auto header = ReadBytes(DataPath("jpeg/truncated_in_header.jpg"));
    EXPECT_THROW(DecodeJpegWindow(header, {10, 10}), UserError);
}

}  // namespace
}  // namespace morvalen
