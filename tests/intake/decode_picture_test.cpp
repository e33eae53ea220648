#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/user_error.h"
#include "intake/decode_picture.h"
#include "support/jpeg_fixtures.h"
#include "intake/exif_orientation.h"
#include "intake/jpeg_decoder.h"
#include "intake/jpeg_header.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ReadBytes;

TEST(DecodePicture, SamePixelsAsPngAsBmpAndAsTheJpegTheyWereDecodedFrom) {
    const Picture jpeg = DecodePicture(PictureKind::Jpeg, ReadBytes(DataPath("photos/chelsea_small_200x133.jpg")));
    const Picture png = DecodePicture(PictureKind::Png, ReadBytes(DataPath("photos/chelsea_small_decoded.png")));
    const Picture bmp = DecodePicture(PictureKind::Bitmap, ReadBytes(DataPath("photos/chelsea_small_decoded.bmp")));
    ASSERT_EQ(jpeg.width, 200);
    ASSERT_EQ(jpeg.height, 133);
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(bmp.height, 133);
    EXPECT_TRUE(png.rgb == jpeg.rgb);
    EXPECT_TRUE(bmp.rgb == jpeg.rgb);
}

// Every JPEG the project ships keeps the pixels of the decoder alone: the
// orientation step changes nothing for files without a turn.
TEST(DecodePicture, ShippedJpegsWithoutATurnKeepTheirPixels) {
    std::vector<std::filesystem::path> files;
    for (const auto& root : {std::string(MORVALEN_TEST_DATA_DIR), std::string(MORVALEN_SAMPLES_DIR)})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.path().extension() == ".jpg") files.push_back(entry.path());
    ASSERT_GT(files.size(), 10u);
    int compared = 0;
    for (const auto& file : files) {
        const auto bytes = ReadBytes(file.string());
        Picture alone;
        try {
            alone = DecodeJpeg(bytes);
        } catch (const UserError& e) {
            EXPECT_THROW(DecodePicture(PictureKind::Jpeg, bytes), UserError) << file;
            continue;
        }
        if (ExifOrientation(ReadJpegHeader(bytes).exif) != UprightOrientation) continue;
        const Picture upright = DecodePicture(PictureKind::Jpeg, bytes);
        EXPECT_EQ(upright.width, alone.width) << file;
        EXPECT_TRUE(upright.rgb == alone.rgb) << file;
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

TEST(DecodePicture, UnknownKindIsRefusedWithTheStatusText) {
    try {
        DecodePicture(PictureKind::Unknown, std::vector<std::uint8_t>{'h', 'i'});
        ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "Not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture");
    }
}

// A 16 x 16 four-component JPEG of one flat colour, written by libjpeg.
std::vector<std::uint8_t> FlatCmykJpeg(std::array<std::uint8_t, 4> samples, bool adobeMarker) {
    constexpr int Side = 16;
    constexpr int BestQuality = 100;
    return testing::WriteJpeg(
        Side, Side, 4, JCS_CMYK,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_colorspace(&cinfo, JCS_CMYK);
            jpeg_set_quality(&cinfo, BestQuality, TRUE);
            cinfo.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
        },
        [&](unsigned, JSAMPLE* row) {
            for (int x = 0; x < Side; ++x) std::copy(samples.begin(), samples.end(), row + x * 4);
        });
}

void ExpectEveryPixelNear(const Picture& picture, std::array<int, 3> rgb, const char* label) {
    ASSERT_FALSE(picture.rgb.empty()) << label;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(picture.rgb[i + c] - rgb[c]), 2) << label << " pixel " << i / 3;
}

TEST(DecodePicture, FourComponentJpegsBecomeRgb) {
    // Inks C 0, M 128, Y 255, K 64: R = 255 * 191 / 255 = 191, G = 127 * 191 / 255 = 95, B = 0.
    const std::array<int, 3> rgb = {191, 95, 0};
    ExpectEveryPixelNear(DecodePicture(PictureKind::Jpeg, FlatCmykJpeg({0, 128, 255, 64}, false)), rgb,
                         "plain CMYK, samples are ink");
    ExpectEveryPixelNear(DecodePicture(PictureKind::Jpeg, FlatCmykJpeg({255, 127, 0, 191}, true)), rgb,
                         "Adobe CMYK, samples are inverted ink");

    // A YCCK file as ImageMagick writes it: the six blocks of the orientation set.
    const Picture ycck = DecodePicture(PictureKind::Jpeg, ReadBytes(DataPath("jpeg/adobe_ycck.jpg")));
    ASSERT_EQ(ycck.width, 24);
    const std::pair<std::array<int, 2>, std::array<int, 3>> blocks[] = {
        {{4, 4}, {255, 0, 0}}, {{12, 4}, {0, 255, 0}}, {{20, 4}, {0, 0, 255}},
        {{4, 12}, {255, 255, 0}}, {{12, 12}, {0, 255, 255}}, {{20, 12}, {255, 255, 255}}};
    for (const auto& [at, colour] : blocks) {
        const std::uint8_t* p = &ycck.rgb[(static_cast<std::size_t>(at[1]) * 24 + at[0]) * 3];
        for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(p[c] - colour[c]), 4) << at[0] << "," << at[1];
    }
}

}  // namespace
}  // namespace morvalen
