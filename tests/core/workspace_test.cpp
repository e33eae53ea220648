/*
 * Checks what a new workspace holds, how large its buffers are and how a packed colour is split
 * over three planes and put together again. Each test makes its own workspace, so values written
 * by one test cannot reach another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "core/workspace.h"

namespace morvalen {
namespace {

TEST(Workspace, StartsZeroFilledButForTheViewerProgram) {
    const auto ws = NewWorkspace();
    // Takes any container of numbers. The work planes are an array of arrays, so they are passed
    // in one plane at a time.
    const auto zero = [](const auto& a) { return std::all_of(a.begin(), a.end(), [](auto v) { return v == 0; }); };
    EXPECT_TRUE(zero(ws->SourcePixels));
    for (const auto& plane : ws->WorkPlanes) EXPECT_TRUE(zero(plane));
    EXPECT_TRUE(zero(ws->SpritePairMap));
    EXPECT_TRUE(zero(ws->MemoryImage));
    EXPECT_TRUE(zero(ws->SelectedColors));
    EXPECT_EQ(ws->Converted, 0);
    EXPECT_EQ(ws->SpriteColor.rgb, 0u);
    EXPECT_EQ(ws->InkColor.index, 0);
    EXPECT_EQ(ws->PaperColor.index, 0);
    EXPECT_EQ(ws->ViewerProgram[0], 0x00);
    EXPECT_EQ(ws->ViewerProgram[1], 0x08);
    // The viewer program brings a sprite colour of its own, 12, although the workspace's chosen
    // sprite colour is still zero.
    EXPECT_EQ(ws->ViewerProgram[ViewerSpriteColorOffset], 12);
}

TEST(Workspace, BuffersHaveTheirFixedSizes) {
    EXPECT_EQ(sizeof(ConversionWorkspace::SourcePixels), 256000u);
    EXPECT_EQ(sizeof(ConversionWorkspace::WorkPlanes), 786432u);
    EXPECT_EQ(sizeof(ConversionWorkspace::SpritePairMap), 64000u);
    EXPECT_EQ(sizeof(ConversionWorkspace::MemoryImage), 16384u);
    EXPECT_EQ(sizeof(ConversionWorkspace::ViewerProgram), 1538u);
}

TEST(Workspace, PutThenGetReturnsTheColourWithoutItsTopByte) {
    const auto ws = NewWorkspace();
    struct Case { int x, y; std::uint32_t put, got; };
    const Case cases[] = {
        {0, 0, 0x00123456, 0x123456},
        {319, 199, 0xFFABCDEF, 0xABCDEF},  // top byte ignored
        {17, 3, 0x00FFFFFF, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        ws->PutWorkPixel(c.x, c.y, c.put);
        EXPECT_EQ(ws->GetWorkPixel(c.x, c.y), c.got);
    }
    // The planes are laid out row after row, red plane first.
    EXPECT_EQ(ws->WorkPlanes[RedPlane][3 * 320 + 17], 0xFF);
    // Index 199 * 320 + 319 = 63999 is the last pixel of the picture, and 0xEF is the low byte of
    // 0xFFABCDEF.
    EXPECT_EQ(ws->WorkPlanes[BluePlane][199 * 320 + 319], 0xEF);
}

TEST(Workspace, GetUsesOnlyTheLowEightBitsOfEachPlane) {
    const auto ws = NewWorkspace();
    ws->WorkPlanes[RedPlane][5] = 256;   // reads as 0
    // 0x1FF & 0xFF is 0xFF. Without the masking, the ninth bit would spill into the red byte of
    // the packed colour.
    ws->WorkPlanes[GreenPlane][5] = 0x1FF;
    ws->WorkPlanes[BluePlane][5] = -1;   // all bits set, reads as 0xFF
    EXPECT_EQ(ws->GetWorkPixel(5, 0), 0x00FFFFu);
}

}  // namespace
}  // namespace morvalen
