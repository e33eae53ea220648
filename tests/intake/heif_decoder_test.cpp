// HEIC and AVIF files made with heif-enc from tests/data/webp/chelsea.png, and
// a turned HEIC written through libheif (see tests/data/README.md): each
// decodes to the pixels heif-convert gives, and every damaged one gets its
// sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "intake/decode_picture.h"
#include "intake/heif_decoder.h"
#include "decoder_cases.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::CutShort;
using testing::DataPath;
using testing::ExpectRefusals;
using testing::ExpectSamePixels;
using testing::ReadBytes;

std::vector<std::uint8_t> HeifFile(const std::string& name) { return ReadBytes(DataPath("heif/" + name)); }

TEST(HeifDecoder, DecodesToThePixelsOfLibheifsOwnTool) {
    struct Case {
        const char* file;
        const char* reference;
    };
    for (const Case& c : {Case{"chelsea.heic", "chelsea_heic_decoded.png"}, Case{"chelsea.avif", "chelsea_avif_decoded.png"},
                          // Transparency over black, as the PNG reader shows the same RGBA pixels.
                          Case{"chelsea_alpha.avif", "chelsea_alpha_avif_decoded.png"},
                          // Turned a quarter by its container and, again, by an Exif orientation 6:
                          // shown turned once, 16 x 24.
                          Case{"blocks_turned.heic", "blocks_turned_heic_decoded.png"}}) {
        SCOPED_TRACE(c.file);
        const Picture picture = DecodePicture(PictureKind::Heif, HeifFile(c.file));
        const Picture reference = DecodePicture(PictureKind::Png, HeifFile(c.reference));
        ExpectSamePixels(picture, reference);
    }
}

TEST(HeifDecoder, DamagedAndHostileFilesGetTheirSentence) {
    const auto heic = HeifFile("chelsea.heic");
    // The image spatial extents property: version and flags, then width and height.
    auto giant = heic;
    const auto ispe = std::search(giant.begin(), giant.end(), std::begin("ispe"), std::end("ispe") - 1);
    ASSERT_NE(ispe, giant.end());
    for (const std::size_t at : {8u, 12u}) {
        const auto side = ispe + static_cast<std::ptrdiff_t>(at);
        side[0] = 0x00, side[1] = 0x00, side[2] = 0x27, side[3] = 0x10;  // 10,000
    }
    auto noMeta = heic;
    const auto meta = std::search(noMeta.begin(), noMeta.end(), std::begin("meta"), std::end("meta") - 1);
    std::copy_n("xxxx", 4, meta);

    ExpectRefusals(DecodeHeif, {
        {"cut in the file type box", CutShort(heic, 12), HeifEndsEarlyMessage},
        {"cut in the metadata", CutShort(heic, 200), HeifEndsEarlyMessage},
        {"cut in the coded data", CutShort(heic, heic.size() - 500), HeifEndsEarlyMessage},
        {"10,000 x 10,000 announced in 4 KB", giant, PictureDataTooShortMessage},
        {"larger than the program takes", heic, PictureTooLargeMessage, 96 * 64 - 1},
        {"no metadata box", noMeta, "HEIF error: Invalid input: No 'meta' box"},
        // Found by fuzzing: a grid of 19,813 x 27,988 behind extents of 32 x 24,
        // which libheif would allocate (2 GB) and fill for seconds.
        {"a grid claiming more than its picture", HeifFile("grid_claiming_more.heic"), PictureTooLargeMessage},
        {"the same within the program's limit", HeifFile("grid_claiming_more.heic"), PictureDataTooShortMessage,
         std::int64_t{1} << 30},
        // Found by fuzzing next: an image of 59,651 x 24, which a bound raised
        // for its long side would let the same grid past.
        {"a long part beside a grid claiming more", HeifFile("canvas_claiming_more.heic"), HeifTooLongMessage(2051)},
        // 3,000 x 64 in 531 bytes, which may decode to 4.2 megapixels: at most a square of 2,049.
        {"a panorama longer than its file allows", HeifFile("panorama.heic"), HeifTooLongMessage(2049)},
    });
}

}  // namespace
}  // namespace morvalen
