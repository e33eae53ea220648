#include <gtest/gtest.h>

#include <memory>

#include "intake/open_image.h"

namespace morvalen {
namespace {

// A picture whose every pixel tells its own coordinates: R = x, G = y, B = tag.
Picture Numbered(int width, int height, std::uint8_t tag) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = tag;
        }
    return picture;
}

// The display colour (0x00BBGGRR) that picture pixel (x, y) of Numbered() has.
std::uint32_t NumberedDisplay(int x, int y, std::uint8_t tag) {
    return (std::uint32_t{tag} << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | static_cast<std::uint32_t>(x & 0xFF);
}

struct PanCase {
    int width, height, minX, minY;
};

TEST(PanRange, MinimaFollowThePictureSize) {
    const PanCase cases[] = {
        {320, 200, 0, 0},    // fills the preview exactly
        {640, 400, -320, -200},
        {1000, 150, -680, 0},  // too low to pan vertically
        {100, 100, 0, 0},
        {321, 199, -1, 0},
        {0, 0, 0, 0},  // nothing loaded yet
    };
    for (const PanCase& c : cases) {
        const PanRange range = PanRangeFor(Picture{c.width, c.height, {}});
        EXPECT_EQ(range.minX, c.minX) << c.width << "x" << c.height;
        EXPECT_EQ(range.minY, c.minY) << c.width << "x" << c.height;
    }
}

TEST(DrawPicture, AtTheLowestPanPositionShowsTheBottomRightCorner) {
    const Picture picture = Numbered(640, 400, 1);
    auto preview = std::make_unique<PreviewSurface>();
    DrawPicture(picture, *preview, -320, -200);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ASSERT_EQ(preview->Pixel(x, y), NumberedDisplay(x + 320, y + 200, 1));
}

TEST(DrawPicture, RowsBelowALowPictureKeepTheirContentAtEveryPosition) {
    const Picture picture = Numbered(1000, 150, 2);
    auto preview = std::make_unique<PreviewSurface>();
    preview->pixels.fill(0x00ABCDEF);
    for (int left : {0, -1, -340, -680}) {
        DrawPicture(picture, *preview, left, 0);
        for (int x = 0; x < PictureWidth; ++x) {
            ASSERT_EQ(preview->Pixel(x, 149), NumberedDisplay(x - left, 149, 2)) << left;
            for (int y = 150; y < PictureHeight; ++y) ASSERT_EQ(preview->Pixel(x, y), 0x00ABCDEFu) << left;
        }
    }
}

TEST(DrawPicture, SmallPictureOverALargerOneKeepsTheRemainsAround) {
    auto preview = std::make_unique<PreviewSurface>();
    DrawPicture(Numbered(640, 400, 1), *preview, 0, 0);
    DrawPicture(Numbered(100, 100, 2), *preview, 0, 0);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            ASSERT_EQ(preview->Pixel(x, y), NumberedDisplay(x, y, x < 100 && y < 100 ? 2 : 1)) << x << "," << y;
}

TEST(DrawPicture, EmptyPictureDrawsNothing) {
    auto preview = std::make_unique<PreviewSurface>();
    preview->pixels.fill(7);
    DrawPicture(Picture{}, *preview, 0, 0);
    for (std::uint32_t p : preview->pixels) ASSERT_EQ(p, 7u);
}

}  // namespace
}  // namespace morvalen
