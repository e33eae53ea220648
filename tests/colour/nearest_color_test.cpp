/*
 * Pins down the integer YCbCr conversion and the choice among three selected palette colours.
 * Fixed values check ToYCbCr; PrepareSlots then supplies the slot colours with their converted
 * forms, and NearestSelectedColor picks the one at the smallest squared distance. The last test
 * repeats that choice with a separate calculation that takes nothing but the palette from the
 * tested code.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "colour/nearest_color.h"
#include "core/palette.h"

namespace morvalen {
namespace {

constexpr std::array<std::int32_t, 3> DefaultSelection = {6, 14, 3};

TEST(ToYCbCr, IntegerFormValues) {
    struct Case {
        std::uint32_t rgb;
        int y, cb, cr;
    };
    // Greys give 128 for both cb and cr because the channel weights of each sum to zero. For
    // white, Y is (16000 + 859 * 255) / 1000 = 235.045, cut to 235.
    const Case cases[] = {
        {0x000000, 16, 128, 128},
        {0xFFFFFF, 235, 128, 128},
        {0x352879, 61, 161, 127},
        {0x6C5EB5, 108, 164, 127},
        {0x70A4B2, 144, 141, 104},
        {0x808080, 125, 128, 128},
        {0x585858, 91, 128, 128},
        // Pure red: truncating the signed part toward zero would give Cb 91.
        {0xFF0000, 81, 90, 239},
        {0x00FF00, 144, 53, 34},
        {0x0000FF, 40, 239, 109},
        // Exact whole values that binary64 arithmetic computes just below.
        {0x00F324, 142, 73, 36},   // Y 142,000 / 1000
        {0x021F03, 32, 120, 117},  // Cb 120,000 / 1000
        {0x005958, 69, 140, 89},   // Cr 89,000 / 1000
        {0x0102C1, 36, 211, 114},  // Cr 114,000 / 1000
    };
    for (const auto& t : cases) {
        const YCbCr c = ToYCbCr(t.rgb);
        EXPECT_EQ(c.y, t.y) << std::hex << t.rgb;
        EXPECT_EQ(c.cb, t.cb) << std::hex << t.rgb;
        EXPECT_EQ(c.cr, t.cr) << std::hex << t.rgb;
    }
}

TEST(ToYCbCr, IgnoresTheTopByte) {
    // Without a mask, red taken as c >> 16 would be 0xFFFF instead of 0xFF for the first colour.
    for (std::uint32_t c : {0x00FF0000u, 0x00123456u, 0x00FFFFFFu}) {
        const YCbCr a = ToYCbCr(c);
        const YCbCr b = ToYCbCr(c | 0xFF000000u);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.cb, b.cb);
        EXPECT_EQ(a.cr, b.cr);
    }
}

TEST(NearestSelectedColor, DefaultSelectionWithItsDistances) {
    const SelectedSlots slots = PrepareSlots(DefaultSelection, PaletteRGB);
    struct Case {
        std::uint32_t color;
        std::array<int, 3> distances;
        std::uint32_t expected;
    };
    // Black is (16, 128, 128) and 0x352879 is (61, 161, 127), so the first distance is 45 * 45 +
    // 33 * 33 + 1 = 3115. Checking all three distances also finds errors too small to change the
    // winner.
    const Case cases[] = {
        {0x000000, {3115, 9761, 17129}, 0x352879},
        {0xFFFFFF, {31366, 17426, 9026}, 0x70A4B2},
        {0x808080, {5186, 1586, 1106}, 0x70A4B2},
        {0xFF808080, {5186, 1586, 1106}, 0x70A4B2},  // top byte ignored
        {0x6C5EB5, {2218, 0, 2354}, 0x6C5EB5},
    };
    for (const auto& t : cases) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(YCbCrDistance(ToYCbCr(t.color), slots.ycc[k]), t.distances[k]) << std::hex << t.color << " slot " << k;
        EXPECT_EQ(NearestSelectedColor(slots, t.color), t.expected) << std::hex << t.color;
    }
}

TEST(NearestSelectedColor, EqualDistancesGoToTheLowerSlot) {
    struct Case {
        std::array<std::int32_t, 3> selection;
        std::uint32_t color;
        std::uint32_t expected;
    };
    // Lower means the position in the selection, not the palette index, so swapping 12 and 11
    // swaps the result. Greys differ in Y alone, and 17 * 17 = 289 on either side.
    const Case cases[] = {
        // 0x585858 (Y 91) lies 289 from both 0x6C6C6C (Y 108) and 0x444444 (Y 74).
        {{12, 11, 1}, 0x585858, 0x6C6C6C},
        {{11, 12, 1}, 0x585858, 0x444444},
        {{1, 12, 11}, 0x585858, 0x6C6C6C},
        {{1, 11, 12}, 0x585858, 0x444444},
        // Duplicate slots are harmless.
        {{5, 5, 5}, 0xABCDEF, 0x588D43},
        {{2, 0, 0}, 0x101010, 0x000000},
        {{0, 0, 2}, 0xFF0000, 0x68372B},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(NearestSelectedColor(PrepareSlots(t.selection, PaletteRGB), t.color), t.expected)
            << t.selection[0] << "," << t.selection[1] << "," << t.selection[2] << " " << std::hex << t.color;
    }
}

TEST(NearestSelectedColor, EverySlotColourMatchesItself) {
    for (int a = 0; a < PaletteSize; ++a) {
        // The offsets wrap around the palette, so every entry takes a turn in each slot. A
        // different colour with the same YCbCr value in a lower slot would win the tie and fail
        // the test.
        const SelectedSlots slots = PrepareSlots({a, (a + 5) % PaletteSize, (a + 11) % PaletteSize}, PaletteRGB);
        for (std::uint32_t c : slots.rgb) EXPECT_EQ(NearestSelectedColor(slots, c), c);
    }
}

// Straightforward restatement of the rule with 64-bit sums, to pin the
// quantiser down exactly over a spread of the colour cube.
std::array<long long, 3> ReferenceYCbCr(std::uint32_t c) {
    // The numerators never go negative: the smallest possible is 128000 - 439 * 255 = 16055.
    // Integer division therefore rounds down here, as the rule needs.
    const long long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return {(16000 + 257 * r + 504 * g + 98 * b) / 1000, (128000 - 148 * r - 291 * g + 439 * b) / 1000,
            (128000 + 439 * r - 368 * g - 71 * b) / 1000};
}

TEST(NearestSelectedColor, AgreesWithTheRuleOverTheColourCube) {
    // A step coprime to 256 reaches every value of every channel.
    constexpr std::uint32_t Step = 61;
    // The second selection holds the two greys that can tie, and the last one has a duplicate
    // slot.
    const std::array<std::int32_t, 3> selections[] = {DefaultSelection, {12, 11, 1}, {0, 2, 7}, {9, 9, 13}};
    for (const auto& selection : selections) {
        const SelectedSlots slots = PrepareSlots(selection, PaletteRGB);
        std::array<std::array<long long, 3>, 3> slotYcc{};
        // Converted by the reference rather than read from slots.ycc, so a wrong value from
        // PrepareSlots shows up as well.
        for (int k = 0; k < 3; ++k) slotYcc[k] = ReferenceYCbCr(PaletteRGB[selection[k]]);
        // Visits 275,037 colours for each selection, from 0 to 0xFFFFEC.
        for (std::uint32_t c = 0; c <= 0xFFFFFF; c += Step) {
            const auto in = ReferenceYCbCr(c);
            int best = 0;
            long long bestDistance = -1;
            for (int k = 0; k < 3; ++k) {
                long long d = 0;
                for (int j = 0; j < 3; ++j) d += (in[j] - slotYcc[k][j]) * (in[j] - slotYcc[k][j]);
                // A negative bestDistance means no slot has been tried yet. The strict comparison
                // keeps the earlier slot when distances are equal.
                if (bestDistance < 0 || d < bestDistance) {
                    best = k;
                    bestDistance = d;
                }
            }
            ASSERT_EQ(NearestSelectedColor(slots, c), PaletteRGB[selection[best]]) << std::hex << c;
        }
    }
}

}  // namespace
}  // namespace morvalen
