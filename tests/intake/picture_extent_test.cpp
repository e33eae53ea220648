#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "intake/picture_extent.h"
#include "support/jpeg_fixtures.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

// Reach as ReadWhole asks for it: the same first bytes each time, a piece more
// each call.
std::size_t ReachInPieces(const std::vector<std::uint8_t>& bytes, std::size_t piece) {
    PictureExtent extent(PictureKind::Jpeg);
    std::size_t reach = NoKnownEnd;
    for (std::size_t held = std::min(piece, bytes.size());; held = std::min(held + piece, bytes.size())) {
        reach = extent.Reach(std::span(bytes).first(held));
        if (held == bytes.size() || reach <= held) break;
    }
    return reach;
}

// The first `at` bytes, `inserted`, then the rest.
std::vector<std::uint8_t> Inserted(std::vector<std::uint8_t> bytes, std::size_t at, const std::vector<std::uint8_t>& inserted) {
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    return bytes;
}

// Where the first stuffed zero of the scan data stands (its 0xFF).
std::size_t FirstStuffedByte(const std::vector<std::uint8_t>& bytes) {
    const std::size_t scan = testing::MarkerPositions(bytes, testing::StartOfScan).front();
    for (std::size_t i = scan + 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0x00) return i;
    ADD_FAILURE() << "no stuffed zero";
    return scan;
}

// What libjpeg passes over, the bound passes over too: a damaged file is read
// to its end-of-image marker, so that libjpeg decodes what it would decode of
// the whole file.
TEST(PictureExtent, JpegIsReadAsFarAsLibjpegReadsIt) {
    const auto photo = testing::ReadBytes(testing::DataPath("jpeg/jfif_colour_420.jpg"));
    const std::size_t afterApp0 = testing::MarkerPositions(photo, 0xE0).front() + 2 + (photo[6] << 8 | photo[7]);
    const std::size_t stuffed = FirstStuffedByte(photo);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"photo", photo},
        {"FF 00 00 00 between segments", Inserted(photo, afterApp0, {0xFF, 0x00, 0x00, 0x00})},
        {"fill bytes before a stuffed zero in scan data", Inserted(photo, stuffed, {0xFF, 0xFF})},
        {"fill bytes before the end marker", Inserted(photo, photo.size() - 2, {0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, c.bytes.size()}) {
            const std::size_t reach = ReachInPieces(c.bytes, piece);
            EXPECT_EQ(reach, c.bytes.size()) << "read in pieces of " << piece;
        }
    }
}

// Scan data that repeats one byte is what a flat picture's best codes make, up
// to a few bits a block; far more of it (a sparse file's hole, endless zeros)
// is no photo's data and ends the reading.
TEST(PictureExtent, LongRunsOfOneByteEndTheScanData) {
    const auto small = testing::EncodeJpeg({.width = 64, .height = 64});
    const std::size_t scan = testing::MarkerPositions(small, testing::StartOfScan).front();
    auto head = testing::WithFrameSize(std::vector<std::uint8_t>(small.begin(), small.begin() + scan + 40), 11000, 11000);
    auto zeros = head;
    zeros.resize(head.size() + (std::size_t{64} << 20));
    // 4:2:0 blocks of the frame, a byte each, and 256 KB of slack.
    constexpr std::size_t MostRead = 1376 * 1376 + 2 * 688 * 688 + 256 * 1024 + 1024;
    EXPECT_LE(ReachInPieces(zeros, std::size_t{1} << 20), MostRead);
    EXPECT_GE(ReachInPieces(zeros, std::size_t{1} << 20), head.size() + 1376 * 1376);

    // A flat 4096 x 4096 picture with codes chosen for it: its scan data is
    // all zeros, read to the end.
    const auto flat = testing::WriteJpeg(
        4096, 4096, 3, JCS_RGB, [](jpeg_compress_struct& cinfo) { cinfo.optimize_coding = TRUE; },
        [](unsigned, JSAMPLE* row) { std::fill_n(row, 4096 * 3, JSAMPLE{90}); });
    const std::size_t flatScan = testing::MarkerPositions(flat, testing::StartOfScan).front();
    ASSERT_GT(std::count(flat.begin() + static_cast<std::ptrdiff_t>(flatScan), flat.end(), 0), 90000);
    EXPECT_EQ(ReachInPieces(flat, std::size_t{1} << 16), flat.size());
}

}  // namespace
}  // namespace morvalen
