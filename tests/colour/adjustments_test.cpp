#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "output/viewer/viewer_program.h"
#include "colour/adjustments.h"

namespace morvalen {
namespace {

TEST(AdjustChannel, WorkedExamples) {
    struct Case {
        int c, offset, brightness, contrast, expected;
    };
    const Case cases[] = {
        // Division truncates toward zero: negative distances round up toward grey.
        {125, 0, 0, -50, 127},
        {127, 0, 0, -50, 128},
        {129, 0, 0, -50, 128},
        {131, 0, 0, -50, 129},
        {1, 0, 0, -50, 65},  // -6,350 / 100 = -63, not -64
        {127, 0, 0, 100, 126},
        // No clamp before the end: 222 * 50 / 100 + 128, not 255 scaled.
        {250, 0, 100, -50, 239},
        // Contrast +100 doubles the distance from 128.
        {200, 0, 0, 100, 255},
        {100, 0, 0, 100, 72},
        {128, 0, 0, 100, 128},
        {0, 0, 0, 100, 0},
        // Contrast -100 flattens everything to mid-grey, whatever the offsets.
        {0, 0, 0, -100, 128},
        {255, 255, 255, -100, 128},
        {0, -255, -255, -100, 128},
        // Offsets and brightness shift before scaling.
        {0, 0, 255, 0, 255},
        {255, -255, 0, 0, 0},
        {40, 100, -100, 0, 40},
        {40, 0, -100, 0, 0},
        {90, 0, -100, 0, 0},
        {90, 0, -60, 0, 30},
        {10, 30, 20, 50, 26},  // -68 * 150 / 100 = -102
        {255, 255, 255, 100, 255},
        {0, -255, -255, 100, 0},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(AdjustChannel(t.c, t.offset, t.brightness, t.contrast), t.expected)
            << "c " << t.c << " offset " << t.offset << " brightness " << t.brightness << " contrast " << t.contrast;
    }
}

struct AdjustmentsFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    void SetUp() override {
        for (int i = 0; i < PixelCount; ++i) ws->SourcePixels[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF;
    }
};

TEST_F(AdjustmentsFixture, NeutralSettingsCopyEachComponentIntoItsPlane) {
    ApplyAdjustments(*ws, ConversionSettings{});
    for (int i = 0; i < PixelCount; ++i) {
        const std::uint32_t p = ws->SourcePixels[i];
        ASSERT_EQ(ws->WorkPlanes[RedPlane][i], static_cast<int>((p >> 16) & 0xFF)) << i;
        ASSERT_EQ(ws->WorkPlanes[GreenPlane][i], static_cast<int>((p >> 8) & 0xFF)) << i;
        ASSERT_EQ(ws->WorkPlanes[BluePlane][i], static_cast<int>(p & 0xFF)) << i;
    }
}

TEST_F(AdjustmentsFixture, EveryPixelGetsTheChannelRuleUnderAnySettings) {
    const ConversionSettings settings[] = {
        {255, -255, 17, -3, -100, DitherMode::Custom, false},
        {-40, 60, 0, 25, -37, DitherMode::Custom, false},
        {0, 0, -255, 255, 100, DitherMode::Custom, false},
        {5, -5, 9, -120, 63, DitherMode::Custom, false},
    };
    for (const auto& s : settings) {
        ApplyAdjustments(*ws, s);
        for (int i = 0; i < PixelCount; ++i) {
            const auto p = static_cast<int>(ws->SourcePixels[i]);
            ASSERT_EQ(ws->WorkPlanes[RedPlane][i], AdjustChannel((p >> 16) & 0xFF, s.red, s.brightness, s.contrast)) << i;
            ASSERT_EQ(ws->WorkPlanes[GreenPlane][i], AdjustChannel((p >> 8) & 0xFF, s.green, s.brightness, s.contrast)) << i;
            ASSERT_EQ(ws->WorkPlanes[BluePlane][i], AdjustChannel(p & 0xFF, s.blue, s.brightness, s.contrast)) << i;
        }
    }
}

TEST_F(AdjustmentsFixture, EachChannelTakesItsOwnOffsetAndTheSpillAreaIsLeftAlone) {
    constexpr int Sentinel = 0x5A5A;
    for (auto& plane : ws->WorkPlanes) std::fill(plane.begin() + PixelCount, plane.end(), Sentinel);
    const int last = PixelIndex(319, 199);
    ws->SourcePixels[last] = 0x406080;
    ConversionSettings s;
    s.red = 100;
    s.green = 90;
    s.blue = 120;
    s.brightness = -100;
    s.contrast = 20;
    ApplyAdjustments(*ws, s);
    EXPECT_EQ(ws->WorkPlanes[RedPlane][last], 52);     // -64 * 120 / 100 = -76
    EXPECT_EQ(ws->WorkPlanes[GreenPlane][last], 78);   // -42 * 120 / 100 = -50
    EXPECT_EQ(ws->WorkPlanes[BluePlane][last], 152);   //  20 * 120 / 100 = 24
    for (const auto& plane : ws->WorkPlanes)
        EXPECT_TRUE(std::all_of(plane.begin() + PixelCount, plane.end(), [](int v) { return v == Sentinel; }));
}

}  // namespace
}  // namespace morvalen
