#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/viewer/viewer_program.h"
#include "colour/dither.h"
#include "colour/kernel_diffusion.h"
#include "core/palette.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::NullObserver;

struct Share {
    int dx, dy, weight;
};

// The published kernels, going left to right.
struct KernelCase {
    DitherMode mode;
    const char* status;
    int divisor;
    std::vector<Share> shares;
};

const std::vector<KernelCase>& Kernels() {
    static const std::vector<KernelCase> kernels = {
        {DitherMode::FloydSteinberg, "Floyd-Steinberg dither using selected colors", 16,
         {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}},
        {DitherMode::Atkinson, "Atkinson dither using selected colors", 8,
         {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}},
        {DitherMode::JarvisJudiceNinke, "Jarvis-Judice-Ninke dither using selected colors", 48,
         {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
          {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
        {DitherMode::Stucki, "Stucki dither using selected colors", 42,
         {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
          {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
        {DitherMode::Sierra, "Sierra dither using selected colors", 32,
         {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
          {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}},
    };
    return kernels;
}

constexpr int Base = 128;
constexpr int Sentinel = 0x5A5A5A;

struct KernelFixture : ::testing::Test {
    std::unique_ptr<ConversionWorkspace> ws = NewWorkspace();
    void SetUp() override { ws->SelectedColors = {6, 14, 3}; }

    // Every entry of every plane, spill area included.
    void FillPlanes(int value) {
        for (auto& plane : ws->WorkPlanes) plane.fill(value);
    }
    void FillNoise() {
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                ws->PutWorkPixel(x, y, (static_cast<std::uint32_t>(PixelIndex(x, y)) * 2654435761u) >> 8);
    }
    // What every entry of the planes must hold after DiffuseKernelError at
    // (x, y) with Quantised and Before on planes filled with Base.
    static std::array<std::vector<int>, 3> Expected(const KernelCase& k, int x, int y, bool rightToLeft) {
        std::array<std::vector<int>, 3> planes;
        for (int c = 0; c < 3; ++c) {
            planes[c].assign(PlaneSize, Base);
            planes[c][PixelIndex(x, y)] = QuantisedChannels[c];
            for (const Share& s : k.shares) {
                const int nx = x + (rightToLeft ? -s.dx : s.dx);
                const int ny = y + s.dy;
                if (nx < 0 || nx >= PictureWidth || ny >= PictureHeight) continue;
                planes[c][PixelIndex(nx, ny)] = Base + Errors[c] * s.weight / k.divisor;  // toward zero
            }
        }
        return planes;
    }
    void ExpectPlanes(const std::array<std::vector<int>, 3>& expected) const {
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < PlaneSize; ++i)
                ASSERT_EQ(ws->WorkPlanes[c][i], expected[c][i])
                    << "plane " << c << " at " << i % PictureWidth << "," << i / PictureWidth;
    }

    // Errors (before - quantised) of red, green, blue: +100, -100, +37.
    static constexpr std::array<int, 3> QuantisedChannels = {60, 200, 60};
    static constexpr std::array<int, 3> Errors = {100, -100, 37};
    static constexpr std::uint32_t Quantised = 0x3CC83C;
    static constexpr std::uint32_t Before = 0xA06461;
};

// One pixel's error going either way, away from the edges and at each of
// them: every share lands where the kernel (mirrored right to left) puts it,
// truncated toward zero; shares beyond the row's ends or the last row are
// dropped rather than wrapped or spilled; nothing else changes.
TEST_F(KernelFixture, EachKernelPassesItsSharesToTheNeighboursInsideThePicture) {
    struct Position {
        const char* name;
        int x, y;
    };
    const Position positions[] = {
        {"inside", 100, 50}, {"first column", 0, 50},   {"second column", 1, 50}, {"last column", 319, 50},
        {"next to last column", 318, 50}, {"next to last row", 150, 198}, {"last row", 150, 199},
        {"bottom right corner", 319, 199},
    };
    for (const auto& k : Kernels()) {
        for (const auto& at : positions) {
            for (bool rightToLeft : {false, true}) {
                SCOPED_TRACE(std::string(k.status) + ", " + at.name + (rightToLeft ? ", right to left" : ""));
                FillPlanes(Base);
                DiffuseKernelError(*ws, k.mode, at.x, at.y, rightToLeft, Quantised, Before);
                ExpectPlanes(Expected(k, at.x, at.y, rightToLeft));
            }
        }
    }
}

TEST_F(KernelFixture, EachShareIsClampedAsItArrives) {
    // Floyd-Steinberg, red: (10, 10) passes +100 * 7 / 16 = +43 to (11, 10) at 250.
    FillPlanes(Base);
    ws->WorkPlanes[RedPlane][PixelIndex(11, 10)] = 250;
    DiffuseKernelError(*ws, DitherMode::FloydSteinberg, 10, 10, false, 0x000000, 0x640000);  // +100 red
    EXPECT_EQ(ws->WorkPlanes[RedPlane][PixelIndex(11, 10)], 255);
    // (11, 9) passes -64 * 5 / 16 = -20 straight down to (11, 10): 255 - 20, not 293 - 20.
    DiffuseKernelError(*ws, DitherMode::FloydSteinberg, 11, 9, false, 0xC00000, 0x800000);
    EXPECT_EQ(ws->WorkPlanes[RedPlane][PixelIndex(11, 10)], 235);
    // And at the bottom: -128 * 7 / 16 = -56 to a neighbour at 20 gives 0.
    ws->WorkPlanes[GreenPlane][PixelIndex(41, 40)] = 20;
    DiffuseKernelError(*ws, DitherMode::FloydSteinberg, 40, 40, false, 0x00FF00, 0x007F00);
    EXPECT_EQ(ws->WorkPlanes[GreenPlane][PixelIndex(41, 40)], 0);
}

// A whole pass is the per-pixel step in scan order, odd rows right to left when
// serpentine: compared with that order written out, on noise, where any other
// order or direction changes the result.
TEST_F(KernelFixture, PassesVisitRowsInOrderAndOddRowsBackwardsWhenSerpentine) {
    for (const auto& k : Kernels()) {
        for (bool serpentine : {false, true}) {
            SCOPED_TRACE(std::string(k.status) + (serpentine ? ", serpentine" : ""));
            FillNoise();
            auto reference = NewWorkspace();
            reference->WorkPlanes = ws->WorkPlanes;
            const SelectedSlots slots = PrepareSlots(ws->SelectedColors);
            for (int y = 0; y < PictureHeight; ++y) {
                const bool rightToLeft = serpentine && y % 2 == 1;
                for (int n = 0; n < PictureWidth; ++n) {
                    const int x = rightToLeft ? PictureWidth - 1 - n : n;
                    const std::uint32_t p = reference->GetWorkPixel(x, y);
                    DiffuseKernelError(*reference, k.mode, x, y, rightToLeft, NearestSelectedColor(slots, p), p);
                }
            }
            NullObserver observer;
            ApplyDither(*ws, k.mode, serpentine, observer);
            ASSERT_EQ(ws->WorkPlanes, reference->WorkPlanes);
        }
    }
}

TEST_F(KernelFixture, SerpentineChangesTheKernelModesOnly) {
    const auto run = [&](DitherMode mode, bool serpentine) {
        FillPlanes(0);  // the older diffusion writes into the spill area
        FillNoise();
        NullObserver observer;
        ApplyDither(*ws, mode, serpentine, observer);
        return ws->WorkPlanes;
    };
    for (DitherMode mode : {DitherMode::None, DitherMode::Ordered4x4, DitherMode::Ordered8x8, DitherMode::Custom})
        EXPECT_EQ(run(mode, true), run(mode, false)) << "mode " << static_cast<int>(mode);
    for (const auto& k : Kernels()) EXPECT_NE(run(k.mode, true), run(k.mode, false)) << k.status;
}

// Nothing below the last row is touched, not even the spill area the older
// diffusion writes into: a white picture reduced to black sends the largest
// errors there.
TEST_F(KernelFixture, PassesNeverWriteBelowThePicture) {
    for (const auto& k : Kernels()) {
        for (bool serpentine : {false, true}) {
            FillPlanes(Sentinel);
            for (int y = 0; y < PictureHeight; ++y)
                for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, 0xFFFFFF);
            ws->SelectedColors = {0, 0, 0};
            NullObserver observer;
            ApplyDither(*ws, k.mode, serpentine, observer);
            for (const auto& plane : ws->WorkPlanes) {
                EXPECT_TRUE(std::all_of(plane.begin(), plane.begin() + PixelCount, [](int v) { return v == 0; }))
                    << k.status;
                EXPECT_TRUE(std::all_of(plane.begin() + PixelCount, plane.end(), [](int v) { return v == Sentinel; }))
                    << k.status;
            }
        }
    }
}

TEST(IsKernelMode, OnlyTheFiveKernelModes) {
    for (DitherMode mode : {DitherMode::None, DitherMode::Ordered4x4, DitherMode::Ordered8x8, DitherMode::Custom})
        EXPECT_FALSE(IsKernelMode(mode)) << static_cast<int>(mode);
    for (const auto& k : Kernels()) EXPECT_TRUE(IsKernelMode(k.mode)) << k.status;
}

}  // namespace
}  // namespace morvalen
