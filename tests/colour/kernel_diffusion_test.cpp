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
#include "colour/linear_diffusion.h"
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
};

// The diffusion written plainly, on the whole picture with bounds checks: each
// pixel in scan order, its value kept to 0..1, the nearest selected colour in
// linear light (lower slot on ties), every share inside the picture added.
void PlainLinearDiffusion(ConversionWorkspace& ws, const KernelCase& k, bool serpentine) {
    const auto& palette = ToLinearPalette(PaletteRGB);
    std::vector<LinearRgb> light(PixelCount);
    for (int i = 0; i < PixelCount; ++i) light[i] = ToLinear(ws.GetWorkPixel(i % PictureWidth, i / PictureWidth));
    for (int y = 0; y < PictureHeight; ++y) {
        const bool rightToLeft = serpentine && y % 2 == 1;
        for (int n = 0; n < PictureWidth; ++n) {
            const int x = rightToLeft ? PictureWidth - 1 - n : n;
            const LinearRgb value = Clamped(light[PixelIndex(x, y)]);
            int best = ws.SelectedColors[0];
            for (int slot = 1; slot < 3; ++slot)
                if (WeightedDistance2(value, palette[ws.SelectedColors[slot]]) < WeightedDistance2(value, palette[best]))
                    best = ws.SelectedColors[slot];
            ws.PutWorkPixel(x, y, PaletteRGB[best]);
            const LinearRgb error = value - palette[best];
            for (const Share& s : k.shares) {
                const int nx = x + (rightToLeft ? -s.dx : s.dx);
                const int ny = y + s.dy;
                if (nx < 0 || nx >= PictureWidth || ny >= PictureHeight) continue;
                LinearRgb& target = light[PixelIndex(nx, ny)];
                target = target + error * (static_cast<float>(s.weight) / static_cast<float>(k.divisor));
            }
        }
    }
}

// One pixel's error spread either way, away from the edges and at each of
// them: every share lands where the published kernel (mirrored right to left)
// puts it; shares beyond the row's ends fall into the margins rather than
// wrapping to the other end; nothing else inside the picture changes.
TEST_F(KernelFixture, EachKernelPassesItsSharesToTheNeighboursInsideThePicture) {
    constexpr LinearRgb Error = {0.5F, -0.25F, 0.125F};
    for (const auto& k : Kernels()) {
        for (const int x : {0, 1, 100, 318, 319}) {
            for (const int direction : {1, -1}) {
                SCOPED_TRACE(std::string(k.status) + ", x " + std::to_string(x) + (direction < 0 ? ", right to left" : ""));
                FillPlanes(0);
                DiffusionRows rows(*ws);
                VisitKernel(k.mode, [&](auto kernel) { rows.Spread<decltype(kernel)>(x, direction, Error); });
                for (int dy = 0; dy < 3; ++dy) {
                    for (int nx = 0; nx < PictureWidth; ++nx) {
                        float weight = 0;
                        for (const Share& s : k.shares)
                            if (s.dy == dy && x + direction * s.dx == nx) weight = static_cast<float>(s.weight) / static_cast<float>(k.divisor);
                        const LinearRgb got = rows.At(dy, nx);
                        ASSERT_FLOAT_EQ(got.r, Error.r * weight) << dy << "," << nx;
                        ASSERT_FLOAT_EQ(got.g, Error.g * weight) << dy << "," << nx;
                        ASSERT_FLOAT_EQ(got.b, Error.b * weight) << dy << "," << nx;
                    }
                }
            }
        }
    }
}

// The point of diffusing in linear light: a flat mid-grey (sRGB 188, half the
// light of white) dithered to black and white comes out half white. Diffusing
// the 8-bit values would make 188 / 255 of it white, a visibly lighter grey.
TEST_F(KernelFixture, AFlatAreaKeepsItsLight) {
    for (const auto& k : Kernels()) {
        SCOPED_TRACE(k.status);
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) ws->PutWorkPixel(x, y, 0xBCBCBC);
        ws->SelectedColors = {0, 1, 0};
        NullObserver observer;
        ApplyDither(*ws, k.mode, false, observer);
        int white = 0;
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) white += ws->GetWorkPixel(x, y) == PaletteRGB[1] ? 1 : 0;
        const double lightOf188 = 0.5029;  // (188 / 255) in linear light
        // Atkinson passes on three quarters of the error only, which loses some light.
        EXPECT_NEAR(white / static_cast<double>(PixelCount), lightOf188, k.mode == DitherMode::Atkinson ? 0.05 : 0.01);
    }
}

// A whole pass is the plain per-pixel definition in scan order, odd rows right
// to left when serpentine: compared on noise, where any other order, direction
// or share changes the result.
TEST_F(KernelFixture, PassesAreThePlainDiffusionInScanOrder) {
    for (const auto& k : Kernels()) {
        for (bool serpentine : {false, true}) {
            SCOPED_TRACE(std::string(k.status) + (serpentine ? ", serpentine" : ""));
            FillNoise();
            auto reference = NewWorkspace();
            reference->WorkPlanes = ws->WorkPlanes;
            reference->SelectedColors = ws->SelectedColors;
            PlainLinearDiffusion(*reference, k, serpentine);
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
