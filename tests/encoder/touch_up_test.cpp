#include "encoder/touch_up.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "core/palette.h"
#include "encoder/memory_image.h"
#include "encoder/read_image.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {
namespace {

constexpr std::int32_t Black = 0, White = 1, Red = 2, Green = 5, Blue = 6, Yellow = 7, LightRed = 10;
constexpr int ScreenMatrix1 = 0x400;
constexpr int FirstBitmapByte = 0x2000;
constexpr int FirstSpriteByte = 0x0800;

using Image = std::array<std::uint8_t, MemoryImageSize>;

// A picture of one colour byte everywhere, the pair at (0, 0) in the given
// roles, under sprite colour Red.
std::unique_ptr<ConversionWorkspace> PictureWithPair(CellColors cell, PixelRole left, PixelRole right) {
    auto ws = NewWorkspace();
    Image image{};
    const auto byte = static_cast<std::uint8_t>(cell.ink << 4 | cell.paper);
    std::fill_n(image.begin(), ScreenAreaSize, byte);
    if (left == PixelRole::Ink) image[FirstBitmapByte] |= 0x80;
    if (right == PixelRole::Ink) image[FirstBitmapByte] |= 0x40;
    if (left == PixelRole::Sprite || right == PixelRole::Sprite) image[FirstSpriteByte] |= 0x80;
    PutFinishedImage(image, Red, *ws);
    return ws;
}

std::uint32_t ColorOf(const ConversionWorkspace& ws, CellColors cell, PixelRole role) {
    switch (role) {
        case PixelRole::Ink: return ws.Palette[cell.ink];
        case PixelRole::Paper: return ws.Palette[cell.paper];
        case PixelRole::Sprite: break;
    }
    return ws.Palette[Red];
}

constexpr auto I = PixelRole::Ink;
constexpr auto P = PixelRole::Paper;
constexpr auto S = PixelRole::Sprite;

constexpr std::string_view Exact{};
constexpr std::string_view BesideInk = "The sprite layer covers pixel pairs: the pixel beside now shows ink";
constexpr std::string_view BesidePaper = "The sprite layer covers pixel pairs: the pixel beside now shows paper";
constexpr std::string_view BesideSprite = "The sprite layer covers pixel pairs: the pixel beside now shows the sprite colour";

struct Stroke {
    const char* name;
    CellColors cell;
    PixelRole left, right;  // before
    int x;                  // 0 or 1
    PixelRole paint;
    PixelRole leftAfter, rightAfter;
    std::uint8_t bitmap, sprite;  // bytes 0x2000 and 0x0800 afterwards
    std::string_view note;
};

TEST(PaintPixel, KeepsEveryPairLegalWithTheNearestLook) {
    const CellColors wb{White, Black};
    const Stroke strokes[] = {
        {"ink outside the sprite layer", wb, P, P, 0, I, I, P, 0x80, 0x00, Exact},
        {"ink inside the sprite layer", wb, S, S, 0, I, I, S, 0x80, 0x80, Exact},
        {"ink on a pair's last sprite pixel drops the unseen sprite", wb, I, S, 1, I, I, I, 0xC0, 0x00, Exact},
        {"paper outside the sprite layer", wb, I, P, 0, P, P, P, 0x00, 0x00, Exact},
        {"paper beside ink leaves the sprite layer", wb, S, I, 0, P, P, I, 0x40, 0x00, Exact},
        {"paper beside sprite: the pair leaves it, red is nearer black", wb, S, S, 0, P, P, P, 0x00, 0x00, BesidePaper},
        {"paper beside sprite: red is nearer light red ink", {LightRed, White}, S, S, 1, P, I, P, 0x80, 0x00, BesideInk},
        {"sprite beside paper: black is nearer red than white", wb, P, P, 0, S, S, S, 0x00, 0x80, BesideSprite},
        {"sprite beside paper: yellow paper is nearer white ink", {White, Yellow}, P, P, 1, S, I, S, 0x80, 0x80, BesideInk},
        {"sprite beside ink", wb, P, I, 0, S, S, I, 0x40, 0x80, Exact},
        {"sprite over ink beside sprite", wb, I, S, 0, S, S, S, 0x00, 0x80, Exact},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        const auto ws = PictureWithPair(s.cell, s.left, s.right);
        const TouchUp touched = PaintPixel(*ws, s.x, 0, s.paint);
        EXPECT_TRUE(touched.changed);
        EXPECT_EQ(touched.note, s.note);
        const MemoryImageBytes image(ws->MemoryImage);
        EXPECT_EQ(RoleAt(image, 0, 0), s.leftAfter);
        EXPECT_EQ(RoleAt(image, 1, 0), s.rightAfter);
        EXPECT_EQ(ws->MemoryImage[FirstBitmapByte], s.bitmap);
        EXPECT_EQ(ws->MemoryImage[FirstSpriteByte], s.sprite);
        // A pencil leaves the cell's colours as they were, in both screen matrices.
        const auto screen = static_cast<std::uint8_t>(s.cell.ink << 4 | s.cell.paper);
        EXPECT_EQ(ws->MemoryImage[0], screen);
        EXPECT_EQ(ws->MemoryImage[ScreenMatrix1], screen);
        EXPECT_EQ(ws->GetWorkPixel(0, 0), ColorOf(*ws, s.cell, s.leftAfter));
        EXPECT_EQ(ws->GetWorkPixel(1, 0), ColorOf(*ws, s.cell, s.rightAfter));
        EXPECT_EQ(ws->SpritePairMap[0], s.sprite != 0 ? 1 : 0);
        EXPECT_EQ(ws->SpritePairMap[1], ws->SpritePairMap[0]);
        EXPECT_FALSE(ImageLayoutProblem(image));
    }
}

TEST(PaintPixel, TheSameRoleAgainChangesNothing) {
    const auto ws = PictureWithPair({White, Black}, S, I);
    EXPECT_FALSE(PaintPixel(*ws, 1, 0, PixelRole::Ink).changed);
    EXPECT_FALSE(PaintPixel(*ws, 0, 0, PixelRole::Sprite).changed);
}

TEST(PaintPixel, ReachesTheLastPairOfThePicture) {
    const auto ws = PictureWithPair({White, Black}, P, P);
    PaintPixel(*ws, 319, 199, PixelRole::Sprite);
    EXPECT_EQ(ws->MemoryImage[0x1B9F], 0x01);  // band 9, block 6, line 10, second byte
    EXPECT_EQ(RoleAt(MemoryImageBytes(ws->MemoryImage), 318, 199), PixelRole::Sprite);
    EXPECT_FALSE(ImageLayoutProblem(MemoryImageBytes(ws->MemoryImage)));
}

TEST(SetCellColors, RecoloursOneCellAndKeepsItsPixelsRoles) {
    const auto ws = PictureWithPair({White, Black}, I, S);
    const TouchUp touched = SetCellColors(*ws, 41, {Green, Blue});
    EXPECT_TRUE(touched.changed);
    EXPECT_EQ(ws->MemoryImage[41], 0x56);
    EXPECT_EQ(ws->MemoryImage[ScreenMatrix1 + 41], 0x56);
    EXPECT_EQ(ws->MemoryImage[42], 0x10);
    EXPECT_EQ(ws->GetWorkPixel(8, 8), ws->Palette[Blue]);  // cell 41's top-left pixel was paper

    // The first cell's byte also fills the places after the 1,000 cells, as the encoder writes it.
    SetCellColors(*ws, 0, {Green, Blue});
    for (const int matrix : {0, ScreenMatrix1}) {
        EXPECT_EQ(ws->MemoryImage[matrix], 0x56);
        EXPECT_EQ(ws->MemoryImage[matrix + 1000], 0x56);
        EXPECT_EQ(ws->MemoryImage[matrix + 0x3FF], 0x56);
    }
    EXPECT_EQ(ws->GetWorkPixel(0, 0), ws->Palette[Green]);
    EXPECT_EQ(ws->GetWorkPixel(1, 0), ws->Palette[Red]);
    EXPECT_FALSE(ImageLayoutProblem(MemoryImageBytes(ws->MemoryImage)));
}

TEST(SwapCellColors, KeepsTheLookOutsideTheSpriteLayer) {
    const auto ws = PictureWithPair({White, Black}, I, P);
    const TouchUp touched = SwapCellColors(*ws, 0);
    EXPECT_EQ(touched.note, Exact);
    EXPECT_EQ(ws->MemoryImage[0], 0x01);
    EXPECT_EQ(ws->MemoryImage[FirstBitmapByte], 0x7F);  // every pixel of the row turned over
    EXPECT_EQ(ws->MemoryImage[FirstBitmapByte + 1], 0xFF);
    EXPECT_EQ(ws->GetWorkPixel(0, 0), ws->Palette[White]);
    EXPECT_EQ(ws->GetWorkPixel(1, 0), ws->Palette[Black]);
    EXPECT_EQ(ws->GetWorkPixel(5, 7), ws->Palette[Black]);
    SwapCellColors(*ws, 0);
    EXPECT_EQ(ws->MemoryImage[FirstBitmapByte], 0x80);
}

TEST(SwapCellColors, UnderTheSpriteLayerInkTakesTheNearerColour) {
    // White ink under the sprite: the new ink, black, is farther from it than red.
    const auto ws = PictureWithPair({White, Black}, I, S);
    const TouchUp touched = SwapCellColors(*ws, 0);
    EXPECT_EQ(touched.note, "Under the sprite layer a pixel shows ink or the sprite colour: the nearest was taken");
    const MemoryImageBytes image(ws->MemoryImage);
    EXPECT_EQ(RoleAt(image, 0, 0), PixelRole::Sprite);
    EXPECT_EQ(RoleAt(image, 1, 0), PixelRole::Sprite);
    EXPECT_EQ(ws->MemoryImage[FirstBitmapByte], 0x3F);
    EXPECT_EQ(ws->MemoryImage[FirstSpriteByte], 0x80);

    // Light red ink under a red sprite: red ink and the sprite are equally
    // near, and ink wins the tie.
    const auto near = PictureWithPair({LightRed, Red}, I, S);
    EXPECT_FALSE(SwapCellColors(*near, 0).note.empty());
    EXPECT_EQ(RoleAt(MemoryImageBytes(near->MemoryImage), 0, 0), PixelRole::Ink);
}

TEST(ColorNumberAt, NamesTheColourEachRoleShows) {
    const auto ws = PictureWithPair({White, Blue}, I, S);
    EXPECT_EQ(ColorNumberAt(*ws, 0, 0), White);
    EXPECT_EQ(ColorNumberAt(*ws, 1, 0), Red);
    EXPECT_EQ(ColorNumberAt(*ws, 2, 0), Blue);
}

}  // namespace
}  // namespace morvalen
