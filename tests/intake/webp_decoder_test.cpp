// WebP files made from tests/data/webp/chelsea.png with cwebp and img2webp
// (see tests/data/README.md): each decodes to the pixels of its reference,
// turned by its Exif orientation, and every damaged one gets its sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "intake/decode_picture.h"
#include "intake/upright.h"
#include "intake/webp_decoder.h"
#include "decoder_cases.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::CutShort;
using testing::DataPath;
using testing::ExpectRefusals;
using testing::ExpectSamePixels;
using testing::ReadBytes;

std::vector<std::uint8_t> WebpFile(const std::string& name) { return ReadBytes(DataPath("webp/" + name)); }
Picture PngReference(const std::string& name) { return DecodePicture(PictureKind::Png, WebpFile(name)); }

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A chunk of the RIFF container: tag, little-endian length, data, padded to even.
std::vector<std::uint8_t> Chunk(const char* tag, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk(8 + data.size() + data.size() % 2, 0);
    std::copy_n(tag, 4, chunk.begin());
    PutLittleEndian(chunk, 4, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    return chunk;
}

// The extended form of a simple lossless file: a VP8X chunk announcing Exif,
// the EXIF chunk, then the file's own VP8L chunk.
std::vector<std::uint8_t> WithExif(const std::vector<std::uint8_t>& simple, int width, int height,
                                   const std::vector<std::uint8_t>& exif) {
    constexpr std::uint8_t ExifFlag = 0x08;
    std::vector<std::uint8_t> header(10, 0);
    header[0] = ExifFlag;
    for (int i = 0; i < 3; ++i) {
        header[4 + i] = static_cast<std::uint8_t>((width - 1) >> (8 * i));
        header[7 + i] = static_cast<std::uint8_t>((height - 1) >> (8 * i));
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    for (const auto& chunk : {Chunk("VP8X", header), Chunk("EXIF", exif)}) file.insert(file.end(), chunk.begin(), chunk.end());
    file.insert(file.end(), simple.begin() + 12, simple.end());
    PutLittleEndian(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    return file;
}

// Big-endian TIFF data whose first directory holds the orientation alone.
std::vector<std::uint8_t> ExifWithOrientation(int orientation) {
    return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0};
}

TEST(WebpDecoder, DecodesToTheReferencePixels) {
    struct Case {
        const char* file;
        const char* reference;
    };
    for (const Case& c : {Case{"chelsea_lossless.webp", "chelsea.png"},
                          // Transparency over black, as the PNG reader shows the same RGBA pixels.
                          Case{"chelsea_alpha_lossless.webp", "chelsea_alpha.png"},
                          Case{"chelsea_lossy.webp", "chelsea_lossy_decoded.png"},
                          // An animation shows its first frame; the second is mirrored.
                          Case{"chelsea_animated.webp", "chelsea.png"}}) {
        SCOPED_TRACE(c.file);
        const Picture picture = DecodePicture(PictureKind::Webp, WebpFile(c.file));
        const Picture reference = PngReference(c.reference);
        ExpectSamePixels(picture, reference);
    }
}

TEST(WebpDecoder, ExifOrientationTurnsThePictureUpright) {
    const Picture stored = DecodeWebp(WebpFile("blocks.webp"));
    ASSERT_EQ(stored.width, 24);
    const Picture turned = DecodeWebp(WebpFile("blocks_orientation_6.webp"));
    EXPECT_EQ(turned.width, 16);
    EXPECT_TRUE(turned.rgb == Turned(stored, 6).rgb);

    // The orientation stands at the start of a large EXIF chunk, read only there;
    // some writers keep the JPEG segment's "Exif" header in the chunk.
    std::vector<std::uint8_t> large = ExifWithOrientation(8);
    large.resize(std::size_t{4} << 20);
    std::vector<std::uint8_t> withHeader = {'E', 'x', 'i', 'f', 0, 0};
    const auto orientation3 = ExifWithOrientation(3);
    withHeader.insert(withHeader.end(), orientation3.begin(), orientation3.end());
    EXPECT_TRUE(DecodeWebp(WithExif(WebpFile("blocks.webp"), 24, 16, large)).rgb == Turned(stored, 8).rgb);
    EXPECT_TRUE(DecodeWebp(WithExif(WebpFile("blocks.webp"), 24, 16, withHeader)).rgb == Turned(stored, 3).rgb);
}

TEST(WebpDecoder, DamagedAndHostileFilesGetTheirSentence) {
    const auto lossless = WebpFile("chelsea_lossless.webp");
    const auto animated = WebpFile("chelsea_animated.webp");
    // The lossless header after "VP8L", its length and the signature byte:
    // 14 bits of width - 1, then 14 of height - 1.
    auto giant = WebpFile("blocks.webp");
    constexpr std::size_t SizeBitsAt = 21;
    constexpr std::uint32_t GiantSide = 10000;
    PutLittleEndian(giant, SizeBitsAt, (giant[SizeBitsAt + 3] & 0xF0u) << 24 | (GiantSide - 1) << 14 | (GiantSide - 1));
    auto garbled = lossless;
    for (std::size_t i = 40; i < garbled.size(); i += 3) garbled[i] = 0xA5;
    auto exifBeyondTheEnd = WithExif(WebpFile("blocks.webp"), 24, 16, ExifWithOrientation(6));
    PutLittleEndian(exifBeyondTheEnd, 12 + 18 + 4, 0xFFFFFFF0u);

    ExpectRefusals(DecodeWebp, {
        {"cut in the header", CutShort(lossless, 20), WebpEndsEarlyMessage},
        {"cut in the picture data", CutShort(lossless, lossless.size() / 2), WebpEndsEarlyMessage},
        {"an animation cut in its second frame", CutShort(animated, animated.size() - 100), WebpEndsEarlyMessage},
        {"the RIFF form alone, announcing more", {'R', 'I', 'F', 'F', 0xE8, 3, 0, 0, 'W', 'E', 'B', 'P'}, WebpEndsEarlyMessage},
        {"garbled lossless data", garbled, WebpDamagedMessage},
        {"10,000 x 10,000 announced in 80 bytes", giant, PictureDataTooShortMessage},
        {"larger than the program takes", lossless, PictureTooLargeMessage, 96 * 64 - 1},
        {"an EXIF chunk claiming 4 GB of a smaller file", exifBeyondTheEnd, WebpDamagedMessage},
    });
}

}  // namespace
}  // namespace morvalen
