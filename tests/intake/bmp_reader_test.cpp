/*
 * Runs bitmap files through DecodeBitmap in memory and checks either the pixels against reference
 * PNGs or the text of the UserError thrown. Two parameterised suites walk tables of file names,
 * one for files that must decode exactly and one for files that must fail with a given message.
 * The remaining tests cut, build or limit files to pin down where the reader draws its lines.
 * ErrorOf turns success and failure alike into a string, so a whole table of outcomes can be
 * compared with one expectation per row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/user_error.h"
#include "intake/bmp_reader.h"
#include "support/bmp_fixtures.h"
#include "support/png_image.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ReadBytes;

// Gives back the message of the UserError, or "no error" once the decode returns; the picture
// itself is dropped. An exception of another type is not caught here, so it fails the calling test
// instead of passing for a message.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels = MaxPicturePixels) {
    try {
        DecodeBitmap(bytes, maxPixels);
    } catch (const UserError& e) {
        return e.what();
    }
    return "no error";
}

struct GoodFile {
    // Relative to bmpsuite/g/, while the reference is relative to bmpsuite/reference/. Several
    // rows share one reference because they store the same picture in different encodings.
    const char* file;
    const char* reference;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodFile. Without it a failing row would be shown as the raw bytes of two pointers.
void PrintTo(const GoodFile& g, std::ostream* os) { *os << g.file; }

class BmpSuiteGood : public ::testing::TestWithParam<GoodFile> {};

TEST_P(BmpSuiteGood, MatchesTheReferenceRendering) {
    const Picture picture = DecodeBitmap(ReadBytes(DataPath(std::string("bmpsuite/g/") + GetParam().file)));
    const testing::PngImage reference = testing::ReadPng(DataPath(std::string("bmpsuite/reference/") + GetParam().reference));
    // Stops here when there is no reference picture, so that a missing file is not reported as a
    // wrong decode.
    ASSERT_GT(reference.width, 0) << "reference missing";
    EXPECT_EQ(picture.width, reference.width);
    EXPECT_EQ(picture.height, reference.height);
    // Comparing inside EXPECT_TRUE keeps a failure from printing pixel bytes. The match is exact,
    // with no tolerance.
    EXPECT_TRUE(picture.rgb == reference.rgb);
}

// Every file of g/ with the reference rendering it must reproduce.
INSTANTIATE_TEST_SUITE_P(
    Suite, BmpSuiteGood,
    ::testing::Values(GoodFile{"pal1.bmp", "pal1.png"}, GoodFile{"pal1bg.bmp", "pal1bg.png"},
                      GoodFile{"pal1wb.bmp", "pal1.png"}, GoodFile{"pal4.bmp", "pal4.png"},
                      GoodFile{"pal4gs.bmp", "pal4gs.png"}, GoodFile{"pal4rle.bmp", "pal4.png"},
                      GoodFile{"pal8-0.bmp", "pal8.png"}, GoodFile{"pal8.bmp", "pal8.png"},
                      GoodFile{"pal8gs.bmp", "pal8gs.png"}, GoodFile{"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
                      GoodFile{"pal8os2.bmp", "pal8.png"}, GoodFile{"pal8rle.bmp", "pal8.png"},
                      GoodFile{"pal8topdown.bmp", "pal8.png"}, GoodFile{"pal8v4.bmp", "pal8.png"},
                      GoodFile{"pal8v5.bmp", "pal8.png"}, GoodFile{"pal8w124.bmp", "pal8w124.png"},
                      GoodFile{"pal8w125.bmp", "pal8w125.png"}, GoodFile{"pal8w126.bmp", "pal8w126.png"},
                      GoodFile{"rgb16-565.bmp", "rgb16-565.png"}, GoodFile{"rgb16-565pal.bmp", "rgb16-565.png"},
                      GoodFile{"rgb16.bmp", "rgb16.png"}, GoodFile{"rgb16bfdef.bmp", "rgb16.png"},
                      GoodFile{"rgb24.bmp", "rgb24.png"}, GoodFile{"rgb24pal.bmp", "rgb24.png"},
                      GoodFile{"rgb32.bmp", "rgb24.png"}, GoodFile{"rgb32bf.bmp", "rgb24.png"},
                      GoodFile{"rgb32bfdef.bmp", "rgb24.png"}));

// Guards the table against a file added to the folder but never listed. The number is written by
// hand: a new file needs both its row and a higher count here.
TEST(BmpSuite, EveryGoodFileIsListed) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("bmpsuite/g"))) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 27) << "a file of g/ has no row in the table above";
}

// What each bad file gets wrong decides its message.
struct BadFile {
    const char* file;
    const char* message;
};

// The same hook as for GoodFile, so that a failing row is named by its file.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.file; }

class BmpSuiteBad : public ::testing::TestWithParam<BadFile> {};

TEST_P(BmpSuiteBad, IsRejectedWithItsMessage) {
    EXPECT_EQ(ErrorOf(ReadBytes(DataPath(std::string("bmpsuite/b/") + GetParam().file))), GetParam().message);
}

// Spelled out here rather than taken from the reader, so rewording a message there makes these
// tests fail. Several tests below share both constants.
constexpr const char* NotValid = "Bitmap image is not valid";
constexpr const char* ReadError = "Stream read error";

INSTANTIATE_TEST_SUITE_P(
    Suite, BmpSuiteBad,
    ::testing::Values(BadFile{"badbitcount.bmp", NotValid}, BadFile{"badbitssize.bmp", ReadError},
                      BadFile{"baddens1.bmp", NotValid}, BadFile{"baddens2.bmp", NotValid},
                      BadFile{"badfilesize.bmp", ReadError}, BadFile{"badheadersize.bmp", NotValid},
                      BadFile{"badpalettesize.bmp", NotValid}, BadFile{"badplanes.bmp", NotValid},
                      BadFile{"badrle.bmp", NotValid}, BadFile{"badrle4.bmp", NotValid},
                      BadFile{"badrle4bis.bmp", NotValid}, BadFile{"badrle4ter.bmp", NotValid},
                      BadFile{"badrlebis.bmp", NotValid}, BadFile{"badrleter.bmp", NotValid},
                      BadFile{"badwidth.bmp", NotValid}, BadFile{"pal8badindex.bmp", NotValid},
                      BadFile{"reallybig.bmp", "Picture too large"}, BadFile{"rgb16-880.bmp", NotValid},
                      BadFile{"rletopdown.bmp", NotValid}, BadFile{"shortfile.bmp", ReadError}));

// Questionable files either decode to a picture of their announced size or
// are refused with one of the reader's messages; the sanitizer build checks
// that neither way touches memory it should not.
TEST(BmpSuite, QuestionableFilesDecodeOrFailCleanly) {
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("bmpsuite/q"))) {
        const std::string name = entry.path().filename().string();
        // Only UserError is caught; another exception type fails the test. Of the errors, just the
        // three texts listed below are accepted, so a refusal for size would fail too.
        try {
            const Picture picture = DecodeBitmap(ReadBytes(entry.path().string()));
            // The cast comes first so that the whole product is computed in std::size_t. Three
            // bytes per pixel and no row padding is the layout a decoded picture must have.
            EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * 3) << name;
        } catch (const UserError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message == NotValid || message == ReadError || message == "Unsupported bitmap compression")
                << name << ": " << message;
        }
    }
}

TEST(BmpReader, RunLengthFilesWithDeltasLeaveSkippedPixelsBlack) {
    for (const char* name : {"pal8rletrns", "pal4rletrns"}) {
        const Picture picture = DecodeBitmap(ReadBytes(DataPath(std::string("bmpsuite/q/") + name + ".bmp")));
        // The "-b" rendering is the one compared because it shows skipped pixels as black.
        const testing::PngImage reference = testing::ReadPng(DataPath(std::string("bmpsuite/reference/") + name + "-b.png"));
        EXPECT_TRUE(picture.rgb == reference.rgb) << name;
    }
}

// A file with its file size and image size fields cleared, so that only the
// structure decides where a cut is noticed.
std::vector<std::uint8_t> CutWithoutSizeFields(const char* file, std::size_t length) {
    // Bytes 2 to 5 hold the file size; bytes 34 to 37 hold the image size, 20 bytes into the info
    // header that follows the 14-byte file header. Both are cleared before the resize, since a cut
    // to 1 or 10 bytes would leave nothing at those offsets.
    auto bytes = ReadBytes(DataPath(file));
    std::fill(bytes.begin() + 2, bytes.begin() + 6, 0);
    std::fill(bytes.begin() + 34, bytes.begin() + 38, 0);
    bytes.resize(length);
    return bytes;
}

std::vector<std::uint8_t> Pal8Cut(std::size_t length) { return CutWithoutSizeFields("bmpsuite/g/pal8.bmp", length); }

TEST(BmpReader, FileCutShortOfWhatItAnnouncesIsAReadError) {
    const std::size_t full = ReadBytes(DataPath("bmpsuite/g/pal8.bmp")).size();
    struct Cut {
        const char* where;
        std::size_t length;
    };
    // Lengths 1 and 10 end inside the 14-byte file header, 30 inside the info header and 200 after
    // both. A row of 127 one-byte pixels is padded to 128 bytes, so full - 1 loses only padding
    // while full - 2 also loses the last pixel.
    const Cut cuts[] = {{"signature", 1}, {"file header", 10},     {"info header", 30},
                        {"colour table", 200}, {"first row", 1100}, {"last row", full - 2}};
    for (const Cut& cut : cuts) EXPECT_EQ(ErrorOf(Pal8Cut(cut.length)), ReadError) << cut.where;
    // Only the padding of the last row missing: every pixel is there.
    EXPECT_EQ(DecodeBitmap(Pal8Cut(full - 1)).rgb, DecodeBitmap(Pal8Cut(full)).rgb);

    // Run-length rows have no fixed size to aim a cut at, so the file is simply halved, which ends
    // the codes before the picture is complete.
    const std::size_t rle = ReadBytes(DataPath("bmpsuite/g/pal8rle.bmp")).size();
    EXPECT_EQ(ErrorOf(CutWithoutSizeFields("bmpsuite/g/pal8rle.bmp", rle / 2)), ReadError);
}

struct RunLengthBoundCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> data;
    // What ErrorOf must return, so "no error" stands for a successful decode.
    std::string error;
};

// Run-length data may stand for at most 128 pixels per byte: a full run
// (255 pixels from two bytes) fits, an early end of picture fits for small
// pictures only.
TEST(BmpReader, RunLengthPictureIsBoundedByItsData) {
    // Two bytes allow 2 * 128 = 256 pixels: 16 x 16 is exactly at the bound and passes, 257 x 1 is
    // one pixel over and fails. The full run has four bytes, allowing 512 pixels for its 255.
    const RunLengthBoundCase cases[] = {
        {"one full run", 255, 1, {255, 3, 0, 1}, "no error"},
        {"end of picture after 2 bytes, 256 pixels", 16, 16, {0, 1}, "no error"},
        {"end of picture after 2 bytes, 257 pixels", 257, 1, {0, 1}, PictureDataTooShortMessage},
        {"end of picture after 2 bytes, 134 megapixels", 16384, 8192, {0, 1}, PictureDataTooShortMessage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(testing::BitmapFile(c.width, c.height, 8, testing::BitmapRle8, c.data)), c.error) << c.name;
}

TEST(BmpReader, SizeLimitIsCheckedOnTheAnnouncedSize) {
    const auto bytes = ReadBytes(DataPath("bmpsuite/g/pal8.bmp"));  // 127 x 64
    // The limit is inclusive: 127 * 64 = 8128 pixels are refused at a limit of 8127 and accepted
    // at 8128.
    EXPECT_EQ(ErrorOf(bytes, 127 * 64 - 1), "Picture too large");
    EXPECT_EQ(ErrorOf(bytes, 127 * 64), "no error");
}

TEST(BmpReader, EmbeddedJpegAndPngAreUnsupported) {
    // The picture embedded in the bitmap is not handed on to the JPEG or PNG decoder; the
    // compression field alone leads to the refusal.
    EXPECT_EQ(ErrorOf(ReadBytes(DataPath("bmpsuite/q/rgb24jpeg.bmp"))), "Unsupported bitmap compression");
    EXPECT_EQ(ErrorOf(ReadBytes(DataPath("bmpsuite/q/rgb24png.bmp"))), "Unsupported bitmap compression");
}

TEST(BmpReader, PhotoMatchesItsJpegTwinInSize) {
    // Only the dimensions are compared here; equal pixels across formats are checked through
    // DecodePicture.
    const Picture picture = DecodeBitmap(ReadBytes(DataPath("photos/chelsea_small_200x133.bmp")));
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 133);
}

}  // namespace
}  // namespace morvalen
