// Watches the allocator of this test binary: the largest block a rejected load
// asks for, and a load that cannot get the memory it needs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include <zlib.h>

#include "core/user_error.h"
#include "output/viewer/viewer_program.h"
#include "document/picture_document.h"
#include "intake/bmp_reader.h"
#include "intake/jpeg_header.h"
#include "intake/jpeg_decoder.h"
#include "intake/png_decoder.h"
#include "intake/open_image.h"
#include "support/allocation_watch.h"
#include "support/bmp_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::largestAllocation;

// Far below what the announced pictures would need (hundreds of megabytes).
constexpr std::size_t SmallBlock = 16 * 1024 * 1024;

// A JPEG whose frame header announces 65000 x 65000 pixels.
std::vector<std::uint8_t> GiganticJpeg() {
    auto bytes = testing::ReadBytes(testing::DataPath("jpeg/jfif_colour_420.jpg"));
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = bytes[i + 7] = 0xFD;
            bytes[i + 6] = bytes[i + 8] = 0xE8;
            break;
        }
    return bytes;
}

// A 24-bit bitmap whose header announces 60000 x 60000 pixels.
std::vector<std::uint8_t> GiganticBitmap() {
    auto bytes = testing::ReadBytes(testing::DataPath("bmpsuite/g/rgb24.bmp"));
    for (std::size_t field : {18u, 22u}) {
        bytes[field] = 0x60;
        bytes[field + 1] = 0xEA;
        bytes[field + 2] = 0;
        bytes[field + 3] = 0;
    }
    return bytes;
}

// A PNG whose header announces width x height pixels (each below 65536), its checksum made right.
std::vector<std::uint8_t> PngAnnouncing(std::uint32_t width, std::uint32_t height) {
    auto bytes = testing::ReadBytes(testing::DataPath("pngsuite/basn2c08.png"));
    constexpr std::size_t IhdrType = 12, IhdrData = 16, IhdrLength = 13;
    for (const auto& [field, value] : {std::pair{IhdrData, width}, std::pair{IhdrData + 4, height}}) {
        bytes[field + 2] = static_cast<std::uint8_t>(value >> 8);
        bytes[field + 3] = static_cast<std::uint8_t>(value);
    }
    const uLong crc = crc32(0, &bytes[IhdrType], IhdrLength + 4);
    for (int i = 0; i < 4; ++i) bytes[IhdrData + IhdrLength + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

TEST(IntakeAllocation, GiganticHeadersAreRejectedBeforeAllocating) {
    const auto jpeg = GiganticJpeg();
    const auto bitmap = GiganticBitmap();
    const auto png = PngAnnouncing(60000, 60000);
    largestAllocation = 0;
    EXPECT_THROW(DecodeJpeg(jpeg), UserError);
    EXPECT_THROW(DecodeBitmap(bitmap), UserError);
    EXPECT_THROW(DecodePng(png), UserError);
    EXPECT_LT(largestAllocation.load(), SmallBlock);
}

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<Picture(std::span<const std::uint8_t>)> decode;
    const char* message;
};

// Small files announcing pictures inside the size limit that their data
// cannot fill: refused before the picture or libjpeg's buffers exist.
TEST(IntakeAllocation, FilesTooShortForTheirPictureAreRefusedBeforeAllocating) {
    const std::vector<std::uint8_t> endOfPicture = {0, 1};
    const HostileCase cases[] = {
        {"progressive JPEG of a few hundred bytes announcing 11585 x 11585",
         testing::WithFrameSize(
             testing::EncodeJpeg({.width = 8, .height = 8, .progressive = true, .lumaH = 1, .lumaV = 1}), 11585, 11585),
         [](auto bytes) { return DecodeJpeg(bytes); }, PictureDataTooShortMessage},
        {"uncompressed BMP announcing 11000 x 11000 with 154 bytes of data",
         testing::BitmapFile(11000, 11000, 24, testing::BitmapRgb, std::vector<std::uint8_t>(154, 0x80)),
         [](auto bytes) { return DecodeBitmap(bytes); }, "Stream read error"},
        {"run-length BMP of 2 bytes announcing 16384 x 8192",
         testing::BitmapFile(16384, 8192, 8, testing::BitmapRle8, endOfPicture),
         [](auto bytes) { return DecodeBitmap(bytes); }, PictureDataTooShortMessage},
        {"PNG of a few hundred bytes announcing 11000 x 11000", PngAnnouncing(11000, 11000),
         [](auto bytes) { return DecodePng(bytes); }, PictureDataTooShortMessage},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        largestAllocation = 0;
        try {
            c.decode(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_LT(largestAllocation.load(), SmallBlock);
    }
}

// A baseline file cut short holds no coefficients in memory, only its
// picture: a whole decode, at any scale, is held to what the file's size
// allows. A few hundred bytes still open a 12-megapixel picture (a photo cut
// off early), but not 132 megapixels, which would cost 397 MB of RGB alone;
// reduced to 1/8 or as a window's part the same file costs little and opens.
TEST(IntakeAllocation, WholeDecodeOfAFileCutShortIsBoundedByItsSize) {
    const auto giant = testing::CutShortGiant();
    ASSERT_EQ(ReadJpegHeader(giant).width, 16128);
    const auto twelveMegapixels = testing::WithFrameSize(
        testing::EncodeJpeg({.width = 64, .height = 64, .grey = true}), 4000, 3000);
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
        int eighths;
        bool opens;
    } cases[] = {
        {"132 megapixels, whole", giant, FullScaleEighths, false},
        {"132 megapixels at 4/8", giant, 4, false},
        {"132 megapixels at 1/8: 2016 x 1027", giant, 1, true},
        {"12 megapixels, whole", std::span(twelveMegapixels).first(giant.size()), FullScaleEighths, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        largestAllocation = 0;
        if (c.opens) {
            EXPECT_TRUE(DecodeJpeg(c.bytes, MaxPicturePixels, c.eighths).dataEndsEarly);
        } else {
            try {
                DecodeJpeg(c.bytes, MaxPicturePixels, c.eighths);
                ADD_FAILURE() << "decoded";
            } catch (const UserError& e) {
                EXPECT_EQ(std::string(e.what()), PictureDataTooShortMessage);
            }
            EXPECT_LT(largestAllocation.load(), SmallBlock);
        }
    }
    const Picture part = DecodeJpegWindow(giant, {8000, 4000});
    EXPECT_EQ(part.width, PictureWidth);
    EXPECT_TRUE(part.dataEndsEarly);
}

// The window opens the same file at actual size, as it starts, and fitted:
// the first is refused before anything large is allocated and changes
// nothing, the second shows the little the file holds, far below 256 MB.
TEST(IntakeAllocation, WindowOpeningAFileCutShortCostsLittle) {
    const testing::ScratchFile file("morvalen_cut_giant.jpg", testing::CutShortGiant());
    testing::NullObserver observer;
    PictureDocument document;
    ASSERT_EQ(document.Open(testing::DataPath("photos/coffee.jpg"), observer).outcome, OpenOutcome::Opened);
    const auto preview = document.SourcePreview().pixels;
    largestAllocation = 0;
    try {
        document.Open(file.path(), observer);
        ADD_FAILURE() << "opened";
    } catch (const UserError& e) {
        EXPECT_EQ(std::string(e.what()), PictureDataTooShortMessage);
    }
    EXPECT_LT(largestAllocation.load(), SmallBlock);
    EXPECT_EQ(document.SourcePreview().pixels, preview);

    document.SetFraming({ScalePreset::Fit});
    largestAllocation = 0;
    ASSERT_EQ(document.Open(file.path(), observer).outcome, OpenOutcome::Opened);
    EXPECT_TRUE(document.LoadedPicture().dataEndsEarly);
    EXPECT_LT(largestAllocation.load(), SmallBlock);
    // Zooming in to where the whole picture would be needed is refused alike.
    EXPECT_THROW(document.SetFraming(Framing{}), UserError);
    EXPECT_EQ(document.CurrentFraming().preset, ScalePreset::Fit);
}

// A 2000 x 2000 picture needs 12 MB of RGB; the allocator refuses 8 MB.
TEST(IntakeAllocation, LoadWithoutEnoughMemoryReportsItAndChangesNothing) {
    constexpr std::size_t Cap = 8 * 1024 * 1024;
    const std::vector<std::uint8_t> oneBitRows(2000 * 252, 0x5A);  // 2000 bits padded to 252 bytes per row
    const testing::ScratchFile jpeg("morvalen_memory.jpg",
                                    testing::EncodeJpeg({.width = 2000, .height = 2000, .flat = true}));
    const testing::ScratchFile bmp("morvalen_memory.bmp",
                                   testing::BitmapFile(2000, 2000, 1, testing::BitmapRgb, oneBitRows));

    Picture loaded;
    const auto source = std::make_unique<PreviewSurface>();
    const auto ws = NewWorkspace();
    testing::RecordingObserver observer;
    ASSERT_TRUE(OpenImage(testing::DataPath("photos/coffee.jpg"), loaded, *source, *ws, observer));
    const Picture before = loaded;
    const auto preview = source->pixels;
    for (const std::string& path : {jpeg.path(), bmp.path()}) {
        SCOPED_TRACE(path);
        std::string message;
        {
            const testing::AllocationCap cap(Cap);
            try {
                OpenImage(path, loaded, *source, *ws, observer);
            } catch (const UserError& e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message, "Not enough memory to open " + path);
        EXPECT_TRUE(loaded.rgb == before.rgb);
        EXPECT_TRUE(source->pixels == preview);
    }
}

}  // namespace
}  // namespace morvalen
