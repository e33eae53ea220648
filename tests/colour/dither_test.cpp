/*
 * Runs ApplyDither over a whole workspace picture and checks the reported events, the colours left
 * behind and where the rounding error goes; OrderedOffset and DiffuseError are also called
 * directly for exact values. ApplyDither overwrites the picture, so tests that compare with the
 * input copy it out first and then work out the expected colour from slots built on the same
 * selection. Pixels are addressed by x and y or by a linear index into the planes, and the error
 * tests need the second form to reach neighbours across row ends and below the last row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "colour/dither.h"
#include "core/palette.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::NullObserver;
using testing::RecordingObserver;

// Nothing ties this list to the enum: a mode added to DitherMode stays out of the slot colour test
// until it is listed here and the array size raised.
constexpr std::array<DitherMode, 9> AllModes = {
    DitherMode::None,           DitherMode::Ordered4x4, DitherMode::Ordered8x8,        DitherMode::Custom,
    DitherMode::FloydSteinberg, DitherMode::Atkinson,   DitherMode::JarvisJudiceNinke, DitherMode::Stucki,
    DitherMode::Sierra};

// gtest builds a new fixture for each test, so a changed selection or picture never reaches the
// next one. Within a test the workspace carries over from one loop pass to the next.
struct DitherFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    void SetUp() override { ws->SelectedColors = {6, 14, 3}; }

    // Every channel varies from pixel to pixel, over the full 0..255 range.
    void FillNoise() {
        // The product wraps modulo 2^32 and the shift keeps its upper 24 bits as 0xRRGGBB: index 1
        // gives 0x9E3779B1, stored as 0x9E3779. The noise is the same on every run, so a failing
        // position can be reproduced.
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                ws->PutWorkPixel(x, y, (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 8);
    }
    void Fill(std::uint32_t color) {
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, color);
    }
    // Takes a linear plane index, so i + 320 is the pixel below and i + 319 the one below-left.
    void SetChannels(int i, int value) {
        for (auto& plane : ws->WorkPlanes) plane[i] = value;
    }
};

// The order of events counts as well as their content: the status first, then the row progress.
// The picture is not refilled between modes because only events are compared.
TEST_F(DitherFixture, EachModeAnnouncesItselfAndReportsEveryRow) {
    const std::pair<DitherMode, std::string> cases[] = {
        {DitherMode::None, "quantizing using selected colors"},
        {DitherMode::Custom, "custom dither using selected colors"},
        {DitherMode::Ordered4x4, "Ordered dither using selected colors"},
        {DitherMode::Ordered8x8, "Ordered dither using selected colors"},
        {DitherMode::FloydSteinberg, "Floyd-Steinberg dither using selected colors"},
        {DitherMode::Atkinson, "Atkinson dither using selected colors"},
        {DitherMode::JarvisJudiceNinke, "Jarvis-Judice-Ninke dither using selected colors"},
        {DitherMode::Stucki, "Stucki dither using selected colors"},
        {DitherMode::Sierra, "Sierra dither using selected colors"},
    };
    for (const auto& [mode, status] : cases) {
        RecordingObserver observer;
        ApplyDither(*ws, mode, observer);
        std::vector<std::string> expected = {testing::StatusEvent(status)};
        const auto rows = testing::RowProgressEvents();
        expected.insert(expected.end(), rows.begin(), rows.end());
        EXPECT_EQ(observer.events, expected) << status;
    }
}

TEST_F(DitherFixture, EveryModeLeavesOnlyTheThreeSlotColours) {
    const std::array<std::uint32_t, 3> slots = {PaletteRGB[6], PaletteRGB[14], PaletteRGB[3]};
    for (DitherMode mode : AllModes) {
        // The previous mode left only slot colours, so the noise is written again to give the next
        // one something to reduce.
        FillNoise();
        NullObserver observer;
        ApplyDither(*ws, mode, observer);
        std::array<int, 3> seen{};
        for (int y = 0; y < PictureHeight; ++y) {
            for (int x = 0; x < PictureWidth; ++x) {
                const std::uint32_t c = ws->GetWorkPixel(x, y);
                const auto it = std::find(slots.begin(), slots.end(), c);
                // This has to stop the test: with end() the index computed below would lie outside
                // seen.
                ASSERT_NE(it, slots.end()) << "mode " << static_cast<int>(mode) << " at " << x << "," << y;
                ++seen[it - slots.begin()];
            }
        }
        // Catches a mode that passes the check above by painting the whole picture in one slot
        // colour.
        for (int n : seen) EXPECT_GT(n, 0) << "mode " << static_cast<int>(mode);
    }
}

TEST_F(DitherFixture, PlainModeQuantisesEachPixelOnItsOwn) {
    FillNoise();
    std::vector<std::uint32_t> before(PixelCount);
    // Index 321 becomes (1, 1): 321 % 320 = 1 and 321 / 320 = 1.
    for (int i = 0; i < PixelCount; ++i) before[i] = ws->GetWorkPixel(i % PictureWidth, i / PictureWidth);
    NullObserver observer;
    ApplyDither(*ws, DitherMode::None, observer);
    const SelectedSlots slots = PrepareSlots(ws->SelectedColors, PaletteRGB);
    // No error is passed on in this mode, so each result must follow from the pixel's own earlier
    // colour alone.
    for (int i = 0; i < PixelCount; ++i)
        ASSERT_EQ(ws->GetWorkPixel(i % PictureWidth, i / PictureWidth), NearestSelectedColor(slots, before[i])) << i;
}

TEST_F(DitherFixture, OrderedModesQuantiseTheDarkenedColourOfEachPosition) {
    for (DitherMode mode : {DitherMode::Ordered4x4, DitherMode::Ordered8x8}) {
        FillNoise();
        std::vector<std::uint32_t> before(PixelCount);
        for (int i = 0; i < PixelCount; ++i) before[i] = ws->GetWorkPixel(i % PictureWidth, i / PictureWidth);
        NullObserver observer;
        ApplyDither(*ws, mode, observer);
        const SelectedSlots slots = PrepareSlots(ws->SelectedColors, PaletteRGB);
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                ASSERT_EQ(ws->GetWorkPixel(x, y),
                          NearestSelectedColor(slots, OrderedOffset(x, y, before[PixelIndex(x, y)], mode)))
                    << x << "," << y;
    }
}

TEST(OrderedOffset, ThresholdPositions) {
    // Mid-grey darkened by t shows t in every channel.
    struct Case {
        DitherMode mode;
        int x, y, t;
    };
    // (1, 0) and (0, 1) have different thresholds, which exposes swapped coordinates. For the
    // repeats, 317 % 4 = 1 and 196 % 4 = 0 lead back to the 26 of (1, 0).
    const Case cases[] = {
        {DitherMode::Ordered4x4, 0, 0, 2},   {DitherMode::Ordered4x4, 1, 0, 26},
        {DitherMode::Ordered4x4, 0, 1, 18},  {DitherMode::Ordered4x4, 3, 3, 12},
        {DitherMode::Ordered4x4, 3, 0, 32},  {DitherMode::Ordered4x4, 0, 3, 22},
        {DitherMode::Ordered4x4, 4, 0, 2},   {DitherMode::Ordered4x4, 317, 196, 26},  // repeats every 4
        {DitherMode::Ordered8x8, 0, 0, 0},   {DitherMode::Ordered8x8, 7, 0, 63},
        {DitherMode::Ordered8x8, 0, 7, 42},  {DitherMode::Ordered8x8, 1, 0, 48},
        {DitherMode::Ordered8x8, 0, 1, 32},  {DitherMode::Ordered8x8, 319, 199, 21},  // repeats every 8
    };
    for (const auto& c : cases) {
        const std::uint32_t out = OrderedOffset(c.x, c.y, 0x808080, c.mode);
        // The largest t here is 63, so 128 - t stays at 65 or more and the stop at zero plays no
        // part. For t = 26 the channel is 102 and the colour 0x666666.
        const auto v = static_cast<std::uint32_t>(128 - c.t);
        EXPECT_EQ(out, (v << 16) | (v << 8) | v) << "mode " << static_cast<int>(c.mode) << " at " << c.x << "," << c.y;
    }
}

TEST(OrderedOffset, ComponentsStopAtZeroAndAreNeverRaised) {
    // t = 63 at (7, 0) of the 8x8 matrix; 26 at (1, 0) of the 4x4 one.
    EXPECT_EQ(OrderedOffset(7, 0, 0x3F0A50, DitherMode::Ordered8x8), 0x000011u);
    // Channels stop separately, without borrowing from each other: 0xFF - 26 = 0xE5, 0x19 = 25
    // would fall below zero, and 0x1A = 26 reaches it exactly.
    EXPECT_EQ(OrderedOffset(1, 0, 0xFF191A, DitherMode::Ordered4x4), 0xE50000u);
    EXPECT_EQ(OrderedOffset(0, 0, 0xFF123456, DitherMode::Ordered8x8), 0x123456u);  // t = 0
    // Steps of 0x111111 visit the 16 greys from black to white, while x covers one full row of the
    // matrix.
    for (std::uint32_t c = 0; c <= 0xFFFFFF; c += 0x010101 * 17) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t o = OrderedOffset(x, 5, c, DitherMode::Ordered8x8);
            for (int shift : {0, 8, 16}) EXPECT_LE((o >> shift) & 0xFF, (c >> shift) & 0xFF);
        }
    }
}

TEST_F(DitherFixture, ErrorSharesTruncateEachQuarter) {
    // Channel difference before - quantised -> shares right, below, below-left.
    struct Case {
        int quantised, before, right, below;
    };
    // The difference is divided by four towards zero and the right share is twice that quarter,
    // not half the difference: 7 gives a quarter of 1 and a right share of 2. For -5 the quarter
    // is -1; rounding down would make it -2.
    const Case cases[] = {
        {100, 103, 0, 0},   {100, 97, 0, 0},    {100, 105, 2, 1},
        {100, 95, -2, -1},  {0, 255, 126, 63},  {255, 0, -126, -63},
        {100, 107, 2, 1},   {100, 108, 4, 2},
    };
    // No share exceeds 126 either way, so starting from 128 keeps every sum within 2..254, clear
    // of the clamping.
    constexpr int Base = 128;
    const int i = PixelIndex(5, 5);
    for (const auto& c : cases) {
        // Shares are added to what a neighbour already holds, so all three are reset for each
        // case.
        for (int n : {i + 1, i + 320, i + 319}) SetChannels(n, Base);
        const auto q = static_cast<std::uint32_t>(c.quantised) * 0x010101u;
        const auto p = static_cast<std::uint32_t>(c.before) * 0x010101u;
        DiffuseError(*ws, 5, 5, q, p);
        for (int plane = RedPlane; plane <= BluePlane; ++plane) {
            const auto& P = ws->WorkPlanes[plane];
            // DiffuseError also stores the quantised colour in the pixel itself.
            EXPECT_EQ(P[i], c.quantised);
            EXPECT_EQ(P[i + 1], Base + c.right) << c.before << " -> " << c.quantised;
            EXPECT_EQ(P[i + 320], Base + c.below) << c.before << " -> " << c.quantised;
            EXPECT_EQ(P[i + 319], Base + c.below) << c.before << " -> " << c.quantised;
        }
    }
}

TEST_F(DitherFixture, ChannelsDiffuseIndependently) {
    const int i = PixelIndex(10, 0);
    for (int n : {i + 1, i + 320, i + 319}) SetChannels(n, 100);
    DiffuseError(*ws, 10, 0, 0x102030, 0x302010);  // differences +32, 0, -32
    EXPECT_EQ(ws->GetWorkPixel(10, 0), 0x102030u);
    EXPECT_EQ(ws->GetWorkPixel(11, 0), 0x746454u);  // 100 + 16, 100, 100 - 16
    EXPECT_EQ(ws->GetWorkPixel(10, 1), 0x6C645Cu);  // 100 + 8, 100, 100 - 8
    EXPECT_EQ(ws->GetWorkPixel(9, 1), 0x6C645Cu);
}

TEST_F(DitherFixture, EachShareIsClampedAsItArrives) {
    const int i = PixelIndex(4, 0);
    SetChannels(i + 1, 250);
    SetChannels(i + 320, 250);
    SetChannels(i + 319, 3);
    DiffuseError(*ws, 4, 0, 0x000000, 0x282828);  // +40: right +20, below +10
    EXPECT_EQ(ws->GetWorkPixel(5, 0), 0xFFFFFFu);
    EXPECT_EQ(ws->GetWorkPixel(4, 1), 0xFFFFFFu);  // 260 -> 255
    // The zero difference adds nothing to the neighbours, but the call still replaces the 13 (3 +
    // 10) collected in (3, 1) with its quantised 0.
    DiffuseError(*ws, 3, 1, 0x000000, 0x000000);   // leaves (4, 1) alone
    // (5, 0) now passes -10 below-left to (4, 1): 255 - 10, not 260 - 10.
    DiffuseError(*ws, 5, 0, 0xFFFFFF, 0xD7D7D7);
    EXPECT_EQ(ws->GetWorkPixel(4, 1), 0xF5F5F5u);
    // Tests the lower limit: (3, 2) has received no positive share, and -10 must not take it below
    // 0.
    DiffuseError(*ws, 4, 1, 0xFFFFFF, 0xD7D7D7);  // -10 below-left to (3, 2)
    EXPECT_EQ(ws->GetWorkPixel(3, 2), 0x000000u);
}

TEST_F(DitherFixture, SharesWrapAroundRowEndsByLinearIndex) {
    SetChannels(PixelIndex(0, 8), 0);
    SetChannels(PixelIndex(319, 7), 0);
    // Index 7 * 320 + 319 = 2559, so the right neighbour at 2560 is the first pixel of row 8.
    DiffuseError(*ws, 319, 7, 0x000000, 0x404040);  // right share +32
    EXPECT_EQ(ws->GetWorkPixel(0, 8), 0x202020u);
    // Index 2240 + 319 = 2559 is the far end of the same row, where the call above left 0. This
    // call also adds a below share to (0, 8), so that pixel has to be checked before it.
    DiffuseError(*ws, 0, 7, 0x000000, 0x404040);  // below-left share +16
    EXPECT_EQ(ws->GetWorkPixel(319, 7), 0x101010u);
}

TEST_F(DitherFixture, LastRowSpillsOnlyIntoTheSpillArea) {
    // Lies far above 255, so a write clamped to a channel's range could not leave it unchanged.
    constexpr int Sentinel = 0x5A5A5A;
    // One extra row is enough: the shares of the last row reach index PixelCount + 319 at most,
    // and the right share of the very last pixel lands on PixelCount.
    constexpr int SpillEnd = PixelCount + PictureWidth;
    for (auto& plane : ws->WorkPlanes) {
        std::fill(plane.begin() + PixelCount, plane.begin() + SpillEnd, 0);
        std::fill(plane.begin() + SpillEnd, plane.end(), Sentinel);
    }
    Fill(0xFFFFFF);
    ws->SelectedColors = {0, 0, 0};  // everything turns black, every error is +255
    NullObserver observer;
    ApplyDither(*ws, DitherMode::Custom, observer);
    for (const auto& plane : ws->WorkPlanes) {
        EXPECT_TRUE(std::all_of(plane.begin() + PixelCount, plane.begin() + SpillEnd, [](int v) { return v > 0; }));
        EXPECT_TRUE(std::all_of(plane.begin() + SpillEnd, plane.end(), [](int v) { return v == Sentinel; }));
    }
}

TEST_F(DitherFixture, ErrorDiffusionKeepsAPictureOfSlotColours) {
    // As 7 % 3 = 1, the slot changes with each step right or down, so misplaced error would meet a
    // different colour. Every pixel already matches a slot exactly, which leaves no error to pass
    // on.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, PaletteRGB[ws->SelectedColors[(x * 7 + y) % 3]]);
    std::vector<std::uint32_t> before(PixelCount);
    for (int i = 0; i < PixelCount; ++i) before[i] = ws->GetWorkPixel(i % PictureWidth, i / PictureWidth);
    NullObserver observer;
    ApplyDither(*ws, DitherMode::Custom, observer);
    for (int i = 0; i < PixelCount; ++i) ASSERT_EQ(ws->GetWorkPixel(i % PictureWidth, i / PictureWidth), before[i]) << i;
}

}  // namespace
}  // namespace morvalen
