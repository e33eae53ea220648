#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intake/signature.h"

namespace morvalen {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct ClassifyCase {
    const char* name;
    std::string start;
    PictureKind expected;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.name; }

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, KindFromFirstBytes) {
    EXPECT_EQ(Classify(SignatureOf(Bytes(GetParam().start))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"Jfif", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), PictureKind::Jpeg},
        ClassifyCase{"Bitmap", "BM\x36\x00\x0C\x00\x00\x00\x00\x00\x36\x00", PictureKind::Bitmap},
        ClassifyCase{"JBeforeB", "BMxxxxJxxxxxxxxx", PictureKind::Jpeg},
        // Deliberately recognised since photos from cameras and phones start so.
        ClassifyCase{"ExifFirstJpeg", std::string("\xFF\xD8\xFF\xE1\x12\x34" "Exif", 10), PictureKind::Jpeg},
        ClassifyCase{"AdobeFirstJpeg", std::string("\xFF\xD8\xFF\xEE\x00\x0E" "Adobe", 11), PictureKind::Jpeg},
        ClassifyCase{"BareStartOfImage", std::string("\xFF\xD8\xFF", 3), PictureKind::Jpeg},
        ClassifyCase{"StartOfImageWithoutMarker", std::string("\xFF\xD8\x00\xE0", 4), PictureKind::Unknown},
        ClassifyCase{"Png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), PictureKind::Png},
        ClassifyCase{"PngSignatureCutShort", std::string("\x89PNG\r\n\x1A", 7), PictureKind::Unknown},
        ClassifyCase{"PngWithLineEndsConverted", std::string("\x89PNG\n\x1A\n\0", 8), PictureKind::Unknown},
        ClassifyCase{"Webp", std::string("RIFF\x10\x02\0\0WEBPVP8 ", 16), PictureKind::Webp},
        // 4.6 MB: the length field puts 'J' at byte 6, which would make a JPEG.
        ClassifyCase{"WebpWithJAtByteSix", std::string("RIFF\0\x10J\0WEBPVP8L", 16), PictureKind::Webp},
        ClassifyCase{"OtherRiffForm", std::string("RIFF\x10\x02\0\0WAVEfmt ", 16), PictureKind::Unknown},
        ClassifyCase{"Heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0", 16), PictureKind::Heif},
        ClassifyCase{"HeifOfAnyCoding", std::string("\0\0\0\x1C" "ftypmif1\0\0\0\0", 16), PictureKind::Heif},
        ClassifyCase{"Avif", std::string("\0\0\0\x20" "ftypavif\0\0\0\0", 16), PictureKind::Heif},
        ClassifyCase{"Mp4VideoIsNot", std::string("\0\0\0\x20" "ftypisom\0\0\x02\0", 16), PictureKind::Unknown},
        ClassifyCase{"BrandCutShort", std::string("\0\0\0\x18" "ftyphe", 10), PictureKind::Unknown},
        ClassifyCase{"LowercaseJIsNot", "xxxxxxjxxxxx", PictureKind::Unknown},
        ClassifyCase{"OnlyByteZeroCountsForB", "xBMxxxxxxx", PictureKind::Unknown},
        ClassifyCase{"EmptyFile", "", PictureKind::Unknown},
        ClassifyCase{"OneByteB", "B", PictureKind::Bitmap},
        ClassifyCase{"SixBytesB", "BMxxxx", PictureKind::Bitmap},
        ClassifyCase{"SixBytesOtherwise", "xxxxxx", PictureKind::Unknown}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Signature, BytesBeyondTheFileStayZero) {
    const Signature signature = SignatureOf(Bytes("BM"));
    EXPECT_EQ(signature[0], 'B');
    EXPECT_EQ(signature[1], 'M');
    for (std::size_t i = 2; i < signature.size(); ++i) EXPECT_EQ(signature[i], 0) << i;
}

TEST(Signature, KeepsOnlyTheFirstSixteenBytes) {
    const Signature signature = SignatureOf(Bytes("0123456789ABCDEFGHIJ"));
    EXPECT_EQ(signature[15], 'F');
    EXPECT_EQ(signature[16], 0);
}

}  // namespace
}  // namespace morvalen
