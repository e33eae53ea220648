#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/user_error.h"
#include "intake/jpeg_decoder.h"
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

TEST(JpegDecoder, ErrorsCarryLibjpegsMessageCode) {
    // Cut inside a Huffman table segment: libjpeg's memory source supplies an
    // end-of-image marker at the cut, which makes the table bogus.
    static_assert(JERR_BAD_HUFF_TABLE == 8);
    EXPECT_EQ(ErrorOf(ReadBytes(DataPath("jpeg/truncated_in_header.jpg"))), "JPEG error #8");
    EXPECT_EQ(ErrorOf({}), "JPEG error #" + std::to_string(JERR_INPUT_EMPTY));
    EXPECT_EQ(ErrorOf({'B', 'M', 0, 0, 0, 0, 'J', 0}), "JPEG error #" + std::to_string(JERR_NO_SOI));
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

}  // namespace
}  // namespace morvalen
