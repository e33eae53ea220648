#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "output/viewer/viewer_program.h"
#include "core/palette.h"
#include "core/user_error.h"
#include "intake/jpeg_decoder.h"
#include "intake/open_image.h"
#include "support/recording_observer.h"
#include "support/test_data.h"

namespace morvalen {
namespace {

using testing::DataPath;
using testing::ScratchFile;

std::uint32_t DisplayOf(const Picture& picture, int x, int y) {
    const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// Everything a load may change, held the way the front ends hold it.
struct LoadState {
    Picture loaded;
    std::unique_ptr<PreviewSurface> source = std::make_unique<PreviewSurface>();
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    testing::RecordingObserver observer;

    std::optional<PanRange> Open(const std::string& path) { return OpenImage(path, loaded, *source, *ws, observer); }
};

std::vector<std::string> LoadEvents(const std::string& path) {
    std::vector<std::string> events{testing::ProgressEvent(0)};
    const auto rows = testing::RowProgressEvents();
    events.insert(events.end(), rows.begin(), rows.end());
    std::string status = "Loaded ";
    status += path;
    events.push_back(testing::StatusEvent(status));
    return events;
}

TEST(OpenImage, LoadDrawsCapturesAndReports) {
    LoadState state;
    state.ws->Converted = 1;
    const std::string path = DataPath("photos/coffee.jpg");
    const auto range = state.Open(path);

    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->minX, 320 - 600);
    EXPECT_EQ(range->minY, 200 - 400);
    const Picture expected = DecodeJpeg(testing::ReadBytes(path));
    EXPECT_EQ(state.loaded.width, 600);
    EXPECT_TRUE(state.loaded.rgb == expected.rgb);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(state.source->Pixel(x, y), DisplayOf(expected, x, y));
            ASSERT_EQ(state.ws->SourcePixels[PixelIndex(x, y)], SwapRedBlue(DisplayOf(expected, x, y)));
        }
    EXPECT_EQ(state.observer.events, LoadEvents(path));
    EXPECT_EQ(state.ws->Converted, 1) << "a load leaves the last conversion in place";
}

TEST(OpenImage, BitmapGoesThroughTheSameFlow) {
    LoadState state;
    const std::string path = DataPath("photos/chelsea_small_200x133.bmp");
    const auto range = state.Open(path);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(state.loaded.width, 200);
    EXPECT_EQ(state.source->Pixel(199, 132), DisplayOf(state.loaded, 199, 132));
    EXPECT_EQ(state.source->Pixel(200, 133), 0u) << "black where the picture does not reach";
    EXPECT_EQ(state.observer.events, LoadEvents(path));
}

// A mended fault: the preview used to keep the earlier picture around a
// smaller one, and the capture converted those remains into the new result.
TEST(OpenImage, SmallerPictureIsDrawnOnBlackAndOnlyItIsCaptured) {
    LoadState state;
    state.Open(DataPath("photos/coffee.jpg"));
    const auto range = state.Open(DataPath("photos/chelsea_small_200x133.jpg"));

    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->minX, 0);
    EXPECT_EQ(range->minY, 0);
    ASSERT_EQ(state.loaded.width, 200);
    ASSERT_EQ(state.loaded.height, 133);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint32_t shown = x < 200 && y < 133 ? DisplayOf(state.loaded, x, y) : BlackDisplay;
            ASSERT_EQ(state.source->Pixel(x, y), shown) << x << "," << y;
            ASSERT_EQ(state.ws->SourcePixels[PixelIndex(x, y)], SwapRedBlue(shown)) << x << "," << y;
        }
}

TEST(OpenImage, ExifFirstJpegAndPngAreLoadedUpright) {
    LoadState state;
    const std::string camera = DataPath("jpeg/exif_only_camera_like.jpg");
    ASSERT_TRUE(state.Open(camera).has_value());
    EXPECT_TRUE(state.loaded.rgb == DecodeJpeg(testing::ReadBytes(camera)).rgb);
    EXPECT_EQ(state.observer.events, LoadEvents(camera));

    const std::string png = DataPath("orientation/png_exif_orientation_8.png");
    ASSERT_TRUE(state.Open(png).has_value());
    EXPECT_EQ(state.loaded.width, 16) << "turned a quarter: 24 x 16 becomes 16 x 24";
    EXPECT_EQ(state.loaded.height, 24);
    EXPECT_EQ(state.source->Pixel(16, 0), BlackDisplay);
}

TEST(OpenImage, UnrecognisedOrUnreadableFileChangesNothingSilently) {
    LoadState state;
    state.Open(DataPath("photos/coffee.jpg"));
    const Picture before = state.loaded;
    const auto preview = state.source->pixels;
    const auto captured = state.ws->SourcePixels;
    const ScratchFile text("morvalen_intake_text.txt", {'h', 'e', 'l', 'l', 'o'});
    const ScratchFile mangledPng("morvalen_intake_mangled.png", {0x89, 'P', 'N', 'G', '\n', 0x1A, '\n', 0});
    for (const std::string& path : {text.path(), mangledPng.path(), DataPath("no/such/file.jpg")}) {
        state.observer.events.clear();
        EXPECT_FALSE(state.Open(path).has_value()) << path;
        EXPECT_TRUE(state.observer.events.empty()) << path;
        EXPECT_TRUE(state.loaded.rgb == before.rgb) << path;
        EXPECT_TRUE(state.source->pixels == preview) << path;
        EXPECT_TRUE(state.ws->SourcePixels == captured) << path;
    }
}

// A FIFO without a writer would block the open for ever, a device may never
// end: neither is read at all.
TEST(OpenImage, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("morvalen_intake_fifo-" + std::to_string(::getpid()) + ".jpg")).string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    LoadState state;
    state.Open(DataPath("photos/coffee.jpg"));
    const Picture before = state.loaded;
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        state.observer.events.clear();
        try {
            state.Open(path);
            ADD_FAILURE() << path << ": no error";
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), "not a regular file") << path;
        }
        EXPECT_TRUE(state.observer.events.empty()) << path;
        EXPECT_TRUE(state.loaded.rgb == before.rgb) << path;
    }
    std::filesystem::remove(fifo);
}

struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
};

TEST(OpenImage, FailedLoadReportsTheMessageAndKeepsEveryPieceOfState) {
    const FailureCase cases[] = {
        {"truncated_jpeg_header", testing::ReadBytes(DataPath("jpeg/truncated_in_header.jpg")),
         "JPEG error #8: Bogus Huffman table definition"},
        {"b_then_j_is_tried_as_jpeg", {'B', 'M', 0, 0, 0, 0, 'J', 0, 0, 0},
         "JPEG error #" + std::to_string(JERR_NO_SOI) + ": Not a JPEG file: starts with 0x42 0x4d"},
        {"one_byte_b", {'B'}, "Stream read error"},
        {"six_bytes_bm", {'B', 'M', 1, 2, 3, 4}, "Stream read error"},
        {"b_without_m", {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Bitmap image is not valid"},
        {"png_signature_only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "PNG error: Read Error: file ends early"},
    };
    LoadState state;
    state.Open(DataPath("photos/coffee.jpg"));
    const Picture before = state.loaded;
    const auto preview = state.source->pixels;
    const auto captured = state.ws->SourcePixels;
    for (const FailureCase& c : cases) {
        const ScratchFile file(std::string("morvalen_intake_") + c.name, c.bytes);
        state.observer.events.clear();
        try {
            state.Open(file.path());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const UserError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
        EXPECT_EQ(state.observer.events, std::vector<std::string>{"P0"}) << c.name;
        EXPECT_EQ(state.loaded.width, before.width) << c.name;
        EXPECT_TRUE(state.loaded.rgb == before.rgb) << c.name;
        EXPECT_TRUE(state.source->pixels == preview) << c.name;
        EXPECT_TRUE(state.ws->SourcePixels == captured) << c.name;
    }
}

}  // namespace
}  // namespace morvalen
