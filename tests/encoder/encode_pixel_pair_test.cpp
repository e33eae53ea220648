#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "core/palette.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/memory_image.h"

namespace morvalen {
namespace {

constexpr int Black = 0, White = 1, Red = 2, LGrey = 15;

// What one pixel of a pair became.
enum class Shown { Ink, Paper, Sprite };

struct PairFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();

    void SetRoles(int ink, int paper, int sprite) {
        ws->InkColor = {PaletteRGB[ink], ink};
        ws->PaperColor = {PaletteRGB[paper], paper};
        ws->SpriteColor = {PaletteRGB[sprite], sprite};
    }

    // Encodes the pair at (x, y) on a cleared image and reports each pixel's colour and marks.
    std::array<Shown, 2> Encode(int x, int y, std::uint32_t left, std::uint32_t right) {
        ws->MemoryImage.fill(0);
        ws->SpritePairMap.fill(0);
        ws->PutWorkPixel(x, y, left);
        ws->PutWorkPixel(x + 1, y, right);
        EncodePixelPair(*ws, {ws->InkColor.rgb, ws->PaperColor.rgb, ws->SpriteColor.rgb}, x, y);
        std::array<Shown, 2> shown{};
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t c = ws->GetWorkPixel(x + i, y);
            const bool bit = (ws->MemoryImage[BitmapByteOffset(x + i, y)] & BitmapBitMask(x + i)) != 0;
            const bool mark = ws->SpritePairMap[PixelIndex(x + i, y)] == 1;
            if (bit) {
                EXPECT_EQ(c, ws->InkColor.rgb);
                EXPECT_FALSE(mark);
                shown[i] = Shown::Ink;
            } else if (mark) {
                EXPECT_EQ(c, ws->SpriteColor.rgb);
                shown[i] = Shown::Sprite;
            } else {
                EXPECT_EQ(c, ws->PaperColor.rgb);
                shown[i] = Shown::Paper;
            }
        }
        return shown;
    }
};

TEST_F(PairFixture, WorkedExamples) {
    struct Case {
        int ink, paper, sprite;
        int left, right;  // palette indices of the pair's pixels
        Shown shownLeft, shownRight;
    };
    const Case cases[] = {
        // A = 404, B = 0.
        {White, Black, Red, Red, Red, Shown::Sprite, Shown::Sprite},
        // A = 202, B = 0.
        {White, Black, Red, White, Red, Shown::Ink, Shown::Sprite},
        {White, Black, Red, Red, White, Shown::Sprite, Shown::Ink},
        // A = B = 202: paper/ink, and the red pixel turns black.
        {White, Black, Red, Black, Red, Shown::Paper, Shown::Paper},
        {White, Black, Red, Black, White, Shown::Paper, Shown::Ink},
        {White, Black, Red, White, White, Shown::Ink, Shown::Ink},
        // A = 447, B = 318: L Grey's sprite distance 447 is not below its ink distance 318.
        {White, LGrey, Black, LGrey, Black, Shown::Ink, Shown::Sprite},
        // Ink equal to the sprite colour: the sprite layer is never used.
        {Red, Black, Red, Red, Red, Shown::Ink, Shown::Ink},
        {Red, Black, Red, White, White, Shown::Ink, Shown::Ink},
        // Paper equal to the sprite colour: always paper/ink.
        {White, Red, Red, Red, Red, Shown::Paper, Shown::Paper},
        {White, Red, Red, Black, Red, Shown::Paper, Shown::Paper},
        // Ink equal to paper: ink wins the tie.
        {White, White, Black, White, LGrey, Shown::Ink, Shown::Ink},
        {Black, Black, Red, Red, Black, Shown::Sprite, Shown::Ink},
    };
    for (const auto& c : cases) {
        SetRoles(c.ink, c.paper, c.sprite);
        for (const int x : {0, 158, 318}) {
            const auto shown = Encode(x, 37, PaletteRGB[c.left], PaletteRGB[c.right]);
            EXPECT_EQ(shown[0], c.shownLeft) << ColorNames[c.left] << "/" << ColorNames[c.right] << " at " << x;
            EXPECT_EQ(shown[1], c.shownRight) << ColorNames[c.left] << "/" << ColorNames[c.right] << " at " << x;
        }
    }
}

TEST_F(PairFixture, DegenerateRolesOverEveryPairOfPaletteColours) {
    struct Roles {
        int ink, paper, sprite;
    };
    for (const Roles r : {Roles{Red, Black, Red}, Roles{White, Red, Red}, Roles{White, White, Red}}) {
        SetRoles(r.ink, r.paper, r.sprite);
        for (int left = 0; left < PaletteSize; ++left) {
            for (int right = 0; right < PaletteSize; ++right) {
                const auto shown = Encode(100, 5, PaletteRGB[left], PaletteRGB[right]);
                for (const Shown s : shown) {
                    if (r.ink == r.paper) EXPECT_NE(s, Shown::Paper) << left << "/" << right;
                    else EXPECT_NE(s, Shown::Sprite) << left << "/" << right;
                }
            }
        }
    }
}

TEST_F(PairFixture, SpriteInkPairsAlwaysShowTheSpriteColour) {
    SetRoles(White, Black, Red);
    for (int left = 0; left < PaletteSize; ++left) {
        for (int right = 0; right < PaletteSize; ++right) {
            const auto shown = Encode(2, 2, PaletteRGB[left], PaletteRGB[right]);
            const bool usesSprite = shown[0] == Shown::Sprite || shown[1] == Shown::Sprite;
            const bool usesPaper = shown[0] == Shown::Paper || shown[1] == Shown::Paper;
            EXPECT_FALSE(usesSprite && usesPaper) << left << "/" << right;
        }
    }
}

}  // namespace
}  // namespace morvalen
