#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "encoder/memory_image.h"

namespace morvalen {
namespace {

// Offset and mask of the only set bit of the image, or -1 if there is not exactly one.
std::pair<int, int> OnlySetBit(const ConversionWorkspace& ws) {
    int offset = -1;
    for (int i = 0; i < MemoryImageSize; ++i) {
        if (ws.MemoryImage[i] == 0) continue;
        if (offset >= 0) return {-1, 0};
        offset = i;
    }
    return {offset, offset < 0 ? 0 : ws.MemoryImage[offset]};
}

struct Position {
    int x, y, offset, bit;
};

TEST(SetBitmapBit, PixelPositions) {
    const Position cases[] = {
        {0, 0, 0x2000, 7}, {9, 10, 0x214A, 6}, {319, 199, 0x3F3F, 0}, {7, 7, 0x2007, 0}, {8, 0, 0x2008, 7}, {0, 8, 0x2140, 7},
    };
    for (const auto& c : cases) {
        const auto ws = NewWorkspace();
        SetBitmapBit(*ws, c.x, c.y);
        EXPECT_EQ(OnlySetBit(*ws), std::make_pair(c.offset, 1 << c.bit)) << c.x << "," << c.y;
    }
}

TEST(SetSpriteBit, PairPositions) {
    const Position cases[] = {
        {0, 0, 0x0800, 7},    {46, 0, 0x0802, 0},    {48, 0, 0x0840, 7},  {0, 21, 0x0A00, 7},
        {318, 199, 0x1B9F, 0}, {16, 0, 0x0801, 7},  {0, 20, 0x083C, 7},   {288, 188, 0x19BC, 7}, // band 8, block 6, line 20
    };
    for (const auto& c : cases) {
        const auto ws = NewWorkspace();
        SetSpriteBit(*ws, c.x, c.y);
        EXPECT_EQ(OnlySetBit(*ws), std::make_pair(c.offset, 1 << c.bit)) << c.x << "," << c.y;
    }
}

TEST(BuildSpriteLayer, WidensAMarkOnEitherPixelToTheWholePair) {
    for (const int marked : {46, 47}) {
        const auto ws = NewWorkspace();
        ws->SpritePairMap[PixelIndex(marked, 3)] = 1;
        BuildSpriteLayer(*ws);
        EXPECT_EQ(ws->SpritePairMap[PixelIndex(46, 3)], 1);
        EXPECT_EQ(ws->SpritePairMap[PixelIndex(47, 3)], 1);
        EXPECT_EQ(std::count(ws->SpritePairMap.begin(), ws->SpritePairMap.end(), 1), 2);
        EXPECT_EQ(OnlySetBit(*ws), std::make_pair(0x0800 + 3 * 3 + 2, 1)) << marked;
    }
}

}  // namespace
}  // namespace morvalen
