// Pictures stand upright: the same six coloured blocks, stored once, with each
// Exif orientation set by exiftool. Stored, the blocks read
//     R G B
//     Y C W
// and each orientation names how they must read once upright.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "intake/decode_picture.h"
#include "intake/exif_orientation.h"
#include "intake/jpeg_decoder.h"
#include "intake/jpeg_header.h"
#include "intake/upright.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ReadBytes;

constexpr int Block = 8;

std::array<int, 3> ColourOf(char name) {
    switch (name) {
        case 'R': return {255, 0, 0};
        case 'G': return {0, 255, 0};
        case 'B': return {0, 0, 255};
        case 'Y': return {255, 255, 0};
        case 'C': return {0, 255, 255};
        default: return {255, 255, 255};
    }
}

// Every pixel of the picture lies within a few levels of its block's colour.
void ExpectBlocks(const Picture& picture, const std::vector<std::string>& rows, const std::string& label) {
    ASSERT_EQ(picture.height, static_cast<int>(rows.size()) * Block) << label;
    ASSERT_EQ(picture.width, static_cast<int>(rows[0].size()) * Block) << label;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto expected = ColourOf(rows[y / Block][x / Block]);
            const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            for (int c = 0; c < 3; ++c)
                ASSERT_LE(std::abs(p[c] - expected[c]), 3) << label << " at " << x << "," << y;
        }
}

struct OrientationCase {
    int orientation;
    std::vector<std::string> upright;
};

const OrientationCase OrientationCases[] = {
    {1, {"RGB", "YCW"}},
    {2, {"BGR", "WCY"}},              // mirrored left-right
    {3, {"WCY", "BGR"}},              // half round
    {4, {"YCW", "RGB"}},              // mirrored top-bottom
    {5, {"RY", "GC", "BW"}},          // main diagonal: columns become rows
    {6, {"YR", "CG", "WB"}},          // stored a quarter anticlockwise: turned clockwise
    {7, {"WB", "CG", "YR"}},          // other diagonal
    {8, {"BW", "GC", "RY"}},          // stored a quarter clockwise: turned anticlockwise
};

TEST(Orientation, EachExifOrientationComesOutUpright) {
    for (const OrientationCase& c : OrientationCases) {
        const std::string file = "orientation/jfif_orientation_" + std::to_string(c.orientation) + ".jpg";
        const auto bytes = ReadBytes(DataPath(file));
        EXPECT_EQ(ExifOrientation(ReadJpegHeader(bytes).exif), c.orientation) << file;
        ExpectBlocks(DecodePicture(PictureKind::Jpeg, bytes), c.upright, file);
    }
}

TEST(Orientation, ExifFirstJpegAndPngEXifChunkAreTurnedToo) {
    ExpectBlocks(DecodePicture(PictureKind::Jpeg, ReadBytes(DataPath("orientation/exif_first_orientation_6.jpg"))),
                 OrientationCases[5].upright, "Exif-first JPEG, 6");
    ExpectBlocks(DecodePicture(PictureKind::Png, ReadBytes(DataPath("orientation/png_exif_orientation_8.png"))),
                 OrientationCases[7].upright, "PNG eXIf, 8");
}

TEST(Orientation, MissingOrDamagedExifLeavesThePictureAsStored) {
    EXPECT_EQ(ExifOrientation({}), UprightOrientation);
    const std::vector<std::uint8_t> notTiff = {'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0};
    EXPECT_EQ(ExifOrientation(notTiff), UprightOrientation);
    // Orientation 6 in a big-endian directory, then its value set outside 1..8.
    auto tiff = ReadJpegHeader(ReadBytes(DataPath("orientation/jfif_orientation_6.jpg"))).exif;
    ASSERT_EQ(ExifOrientation(tiff), 6);
    for (std::size_t i = 8; i + 9 < tiff.size(); ++i)
        if (tiff[i] == 0x01 && tiff[i + 1] == 0x12) tiff[i + 9] = 9;
    EXPECT_EQ(ExifOrientation(tiff), UprightOrientation);
    // Cut in the middle of the directory.
    tiff.resize(14);
    EXPECT_EQ(ExifOrientation(tiff), UprightOrientation);
}

// A picture turned one way and then another is the picture turned once by
// their composition, for every pair of the eight orientations.
TEST(Orientation, TwoTurnsComposeIntoOne) {
    Picture picture{5, 3, {}};
    for (int i = 0; i < 5 * 3 * 3; ++i) picture.rgb.push_back(static_cast<std::uint8_t>(i));
    for (int first = 1; first <= MaxOrientation; ++first)
        for (int then = 1; then <= MaxOrientation; ++then) {
            const Picture twice = Turned(Turned(picture, first), then);
            const Picture once = Turned(picture, ComposeOrientations(first, then));
            EXPECT_EQ(once.width, twice.width) << first << " then " << then;
            EXPECT_EQ(once.rgb, twice.rgb) << first << " then " << then;
        }
}

}  // namespace
}  // namespace morvalen
