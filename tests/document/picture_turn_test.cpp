// Rotate Left, Rotate Right and Flip turn the document's picture: which
// picture pixel the window shows afterwards, and what the framing does.
#include <gtest/gtest.h>

#include "document/picture_document.h"
#include "support/bmp_file.h"
#include "support/test_data.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::ScratchFile;

// Chosen so that the colours fit a byte without wrapping: x / 2 reaches 199 and y reaches 249. Two
// neighbouring columns share one red value.
constexpr int Width = 400;
constexpr int Height = 250;

// Pixel (x, y) of the picture as saved: R = x / 2, G = y, B = 9.
std::vector<std::uint8_t> NumberedBmp() {
    const std::string bmp = testing::Bmp24(Width, Height, [](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y), 9};
    });
    return {bmp.begin(), bmp.end()};
}

// The preview's display order is 0x00BBGGRR.
std::uint32_t Shown(int savedX, int savedY) {
    // Takes coordinates in the saved picture, not in the turned one. The top-right corner (399, 0)
    // gives 0x000900C7, as 399 / 2 is 199, or 0xC7.
    return (9u << 16) | (static_cast<std::uint32_t>(savedY) << 8) | static_cast<std::uint32_t>(savedX / 2);
}

// Every row opens the file afresh and applies its turns in order. A turn to the right makes 400 x
// 250 into 250 x 400 and brings saved pixel (0, 249) to the top-left corner.
TEST(PictureTurn, EachTurnShowsTheSavedPixelsWhereTheyBelong) {
    const struct {
        const char* name;
        std::vector<PictureTurn> turns;
        int width, height;  // the picture's size afterwards
        int savedX, savedY;  // the saved pixel now at the top-left corner
    } cases[] = {
        {"rotate right: the bottom-left corner comes up", {PictureTurn::Right}, Height, Width, 0, Height - 1},
        {"rotate left: the top-right corner comes over", {PictureTurn::Left}, Height, Width, Width - 1, 0},
        {"flip: mirrored left to right", {PictureTurn::Flip}, Width, Height, Width - 1, 0},
        {"right then left is the picture as saved", {PictureTurn::Right, PictureTurn::Left}, Width, Height, 0, 0},
        {"right twice is half round", {PictureTurn::Right, PictureTurn::Right}, Width, Height, Width - 1, Height - 1},
    };
    const ScratchFile file("document-turn.bmp", NumberedBmp());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureDocument document;
        testing::NullObserver observer;
        ASSERT_EQ(document.Open(file.path(), observer).outcome, OpenOutcome::Opened);
        // Moves the window first, so that the offset of (0, 0) expected below shows that turning
        // resets it.
        document.SetOffset({40, 30});
        for (const PictureTurn turn : c.turns) document.Turn(turn);
        EXPECT_EQ(document.FramedPictureSize().width, c.width);
        EXPECT_EQ(document.FramedPictureSize().height, c.height);
        EXPECT_EQ(document.Offset(), (PictureOffset{0, 0}));
        EXPECT_EQ(document.SourcePreview().Pixel(0, 0), Shown(c.savedX, c.savedY));
    }
}

// Two things have to be told apart here: the framing belongs to the document and lasts, while a
// turn belongs to the picture and ends with it.
TEST(PictureTurn, TheFramingIsKeptAndANewPictureIsNotTurned) {
    const ScratchFile file("document-turn-fit.bmp", NumberedBmp());
    PictureDocument document;
    testing::NullObserver observer;
    document.Open(file.path(), observer);
    document.SetFraming({ScalePreset::Fit});
    document.Turn(PictureTurn::Right);
    EXPECT_EQ(document.CurrentFraming().preset, ScalePreset::Fit);
    EXPECT_EQ(document.FramedPictureSize().height, 200);  // 250 x 400 fitted: 125 x 200
    EXPECT_EQ(document.FramedPictureSize().width, 125);

    document.Open(file.path(), observer);
    // The saved 400 x 250 fitted is 320 x 200. A width of 125 would mean that the turn had been
    // carried over, and 400 that the framing had been lost.
    EXPECT_EQ(document.FramedPictureSize().width, 320);
}

// Turning before anything is opened must do nothing: the document still has no picture and its
// preview stays black.
TEST(PictureTurn, WithoutAPictureNothingHappens) {
    PictureDocument document;
    document.Turn(PictureTurn::Left);
    EXPECT_FALSE(document.HasPicture());
    EXPECT_EQ(document.SourcePreview().Pixel(0, 0), 0u);
}

}  // namespace
}  // namespace morvalen
