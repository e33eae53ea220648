#include "colour/dither.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "colour/diffusion_kernels.h"
#include "colour/kernel_diffusion.h"
#include "colour/ordered_matrices.h"

namespace morvalen {

namespace {

constexpr std::string_view NoneStatus = "quantizing using selected colors";
constexpr std::string_view CustomStatus = "custom dither using selected colors";
constexpr std::string_view OrderedStatus = "Ordered dither using selected colors";

// Offsets of the neighbours that receive error, by linear index: the right one
// of the last column is the next row's first, the below-left one of column 0
// is the same row's last. Kept on purpose: this wrap at a row's end is part of
// how every existing Custom conversion looks; the kernel modes do not wrap.
constexpr int RightNeighbour = 1;
constexpr int BelowNeighbour = PictureWidth;
constexpr int BelowLeftNeighbour = PictureWidth - 1;

int ClampChannel(int v) { return std::clamp(v, 0, 255); }

// The frame every mode shares: status text, then the pixel step row by row.
template <typename PixelStep>
void RunPass(std::string_view status, ConversionObserver& observer, PixelStep step) {
    observer.Status(status);
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; ++x) step(x, y);
    }
    observer.Progress(0);
}

}  // namespace

std::uint32_t OrderedOffset(int x, int y, std::uint32_t color, DitherMode mode) {
    // Kept on purpose: the matrices are indexed [x][y], transposed from the
    // usual [row][column]; every existing ordered conversion depends on it.
    const int t = mode == DitherMode::Ordered4x4 ? 2 * Dither4x4[x % 4][y % 4] : Dither8x8[x % 8][y % 8];
    const int r = std::max(static_cast<int>((color >> 16) & 0xFF) - t, 0);
    const int g = std::max(static_cast<int>((color >> 8) & 0xFF) - t, 0);
    const int b = std::max(static_cast<int>(color & 0xFF) - t, 0);
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

void DiffuseError(ConversionWorkspace& ws, int x, int y, std::uint32_t quantised, std::uint32_t before) {
    const int i = PixelIndex(x, y);
    constexpr std::array<int, 3> ChannelShift = {16, 8, 0};  // red, green, blue plane
    constexpr std::array<int, 3> Neighbours = {RightNeighbour, BelowNeighbour, BelowLeftNeighbour};
    constexpr std::array<int, 3> Weights = {2, 1, 1};  // quarters of the error each receives

    // Every neighbour is read before anything is written: the planes lie a
    // power of two apart, and a store to one plane followed by a load from the
    // next at the same offset stalls on a false dependence.
    std::array<std::array<int, 3>, 3> value{};  // [plane][neighbour]
    for (int plane = RedPlane; plane <= BluePlane; ++plane)
        for (int n = 0; n < 3; ++n) value[plane][n] = ws.WorkPlanes[plane][i + Neighbours[n]];

    for (int plane = RedPlane; plane <= BluePlane; ++plane) {
        auto& p = ws.WorkPlanes[plane];
        const int q = static_cast<int>((quantised >> ChannelShift[plane]) & 0xFF);
        const int b = static_cast<int>((before >> ChannelShift[plane]) & 0xFF);
        const int e = (b - q) / 4;
        p[i] = q;
        for (int n = 0; n < 3; ++n) p[i + Neighbours[n]] = ClampChannel(value[plane][n] + Weights[n] * e);
    }
}

// Flattened: the per-pixel steps are inlined into the row loops, where the
// colours stay in registers instead of being packed for a call and unpacked.
[[gnu::flatten]] void ApplyDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine,
                                  ConversionObserver& observer) {
    const SelectedSlots slots = PrepareSlots(ws.SelectedColors, ws.Palette);
    switch (mode) {
        case DitherMode::None:
            RunPass(NoneStatus, observer, [&](int x, int y) {
                ws.PutWorkPixel(x, y, NearestSelectedColor(slots, ws.GetWorkPixel(x, y)));
            });
            break;
        case DitherMode::Custom:
            RunPass(CustomStatus, observer, [&](int x, int y) {
                const std::uint32_t p = ws.GetWorkPixel(x, y);
                DiffuseError(ws, x, y, NearestSelectedColor(slots, p), p);
            });
            break;
        case DitherMode::Ordered4x4:
        case DitherMode::Ordered8x8:
            RunPass(OrderedStatus, observer, [&](int x, int y) {
                const std::uint32_t o = OrderedOffset(x, y, ws.GetWorkPixel(x, y), mode);
                ws.PutWorkPixel(x, y, NearestSelectedColor(slots, o));
            });
            break;
        case DitherMode::FloydSteinberg:
        case DitherMode::Atkinson:
        case DitherMode::JarvisJudiceNinke:
        case DitherMode::Stucki:
        case DitherMode::Sierra: ApplyKernelDither(ws, mode, serpentine, observer); break;
    }
}

std::string_view DitherStatus(DitherMode mode) {
    switch (mode) {
        case DitherMode::None: return NoneStatus;
        case DitherMode::Custom: return CustomStatus;
        case DitherMode::Ordered4x4:
        case DitherMode::Ordered8x8: return OrderedStatus;
        case DitherMode::FloydSteinberg:
        case DitherMode::Atkinson:
        case DitherMode::JarvisJudiceNinke:
        case DitherMode::Stucki:
        case DitherMode::Sierra: break;
    }
    std::string_view status;
    VisitKernel(mode, [&](auto kernel) { status = decltype(kernel)::Status; });
    return status;
}

void ApplyDither(ConversionWorkspace& ws, DitherMode mode, ConversionObserver& observer) {
    ApplyDither(ws, mode, false, observer);
}

}  // namespace morvalen
