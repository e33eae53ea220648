#include "colour/kernel_diffusion.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morvalen {

namespace {

// One neighbour of a kernel: its offset from the pixel, going left to right,
// and its weight; a share is error * weight / divisor.
struct KernelShare {
    int dx;
    int dy;
    int weight;
};

struct FloydSteinberg {
    static constexpr std::array<KernelShare, 4> Shares = {{
        {1, 0, 7},
        {-1, 1, 3}, {0, 1, 5}, {1, 1, 1},
    }};
    static constexpr int Divisor = 16;
    static constexpr std::string_view Status = "Floyd-Steinberg dither using selected colors";
};

// Passes on only three quarters of the error, which keeps highlights and shadows clean.
struct Atkinson {
    static constexpr std::array<KernelShare, 6> Shares = {{
        {1, 0, 1}, {2, 0, 1},
        {-1, 1, 1}, {0, 1, 1}, {1, 1, 1},
        {0, 2, 1},
    }};
    static constexpr int Divisor = 8;
    static constexpr std::string_view Status = "Atkinson dither using selected colors";
};

struct JarvisJudiceNinke {
    static constexpr std::array<KernelShare, 12> Shares = {{
        {1, 0, 7}, {2, 0, 5},
        {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
        {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1},
    }};
    static constexpr int Divisor = 48;
    static constexpr std::string_view Status = "Jarvis-Judice-Ninke dither using selected colors";
};

struct Stucki {
    static constexpr std::array<KernelShare, 12> Shares = {{
        {1, 0, 8}, {2, 0, 4},
        {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
        {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1},
    }};
    static constexpr int Divisor = 42;
    static constexpr std::string_view Status = "Stucki dither using selected colors";
};

// The three-row Sierra kernel.
struct Sierra {
    static constexpr std::array<KernelShare, 10> Shares = {{
        {1, 0, 5}, {2, 0, 3},
        {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
        {-1, 2, 2}, {0, 2, 3}, {1, 2, 2},
    }};
    static constexpr int Divisor = 32;
    static constexpr std::string_view Status = "Sierra dither using selected colors";
};

// Calls visit with the kernel type of a kernel mode; does nothing for the others.
template <typename Visit>
void VisitKernel(DitherMode mode, Visit visit) {
    switch (mode) {
        case DitherMode::FloydSteinberg: visit(FloydSteinberg{}); break;
        case DitherMode::Atkinson: visit(Atkinson{}); break;
        case DitherMode::JarvisJudiceNinke: visit(JarvisJudiceNinke{}); break;
        case DitherMode::Stucki: visit(Stucki{}); break;
        case DitherMode::Sierra: visit(Sierra{}); break;
        case DitherMode::None:
        case DitherMode::Ordered4x4:
        case DitherMode::Ordered8x8:
        case DitherMode::Custom: break;
    }
}

constexpr std::array<int, 3> ChannelShift = {16, 8, 0};  // red, green, blue plane

// How far a kernel reaches, sideways or down.
template <typename Kernel>
constexpr int Reach() {
    int reach = 0;
    for (const KernelShare& share : Kernel::Shares) reach = std::max({reach, share.dx, -share.dx, share.dy});
    return reach;
}

// The definition of one step, plainly: what the pass below does at every pixel.
template <typename Kernel>
void Diffuse(ConversionWorkspace& ws, int x, int y, int direction, std::uint32_t quantised, std::uint32_t before) {
    const int i = PixelIndex(x, y);
    for (int plane = RedPlane; plane <= BluePlane; ++plane) {
        auto& p = ws.WorkPlanes[plane];
        const int q = static_cast<int>((quantised >> ChannelShift[plane]) & 0xFF);
        const int e = static_cast<int>((before >> ChannelShift[plane]) & 0xFF) - q;
        p[i] = q;
        for (const KernelShare& share : Kernel::Shares) {
            const int nx = x + direction * share.dx;
            const int ny = y + share.dy;
            if (nx < 0 || nx >= PictureWidth || ny >= PictureHeight) continue;
            const int n = PixelIndex(nx, ny);
            p[n] = std::clamp(p[n] + e * share.weight / Kernel::Divisor, 0, 255);
        }
    }
}

// The distinct weights of a kernel, and for each share the index of its weight
// among them: a pixel's share of each weight is worked out once.
template <typename Kernel>
constexpr std::size_t DistinctWeightCount() {
    std::size_t count = 0;
    for (std::size_t n = 0; n < Kernel::Shares.size(); ++n) {
        bool seen = false;
        for (std::size_t m = 0; m < n; ++m) seen = seen || Kernel::Shares[m].weight == Kernel::Shares[n].weight;
        count += seen ? 0 : 1;
    }
    return count;
}

template <typename Kernel>
constexpr auto Weights = [] {
    std::array<int, DistinctWeightCount<Kernel>()> weights{};
    std::size_t count = 0;
    for (const KernelShare& share : Kernel::Shares)
        if (std::find(weights.begin(), weights.begin() + count, share.weight) == weights.begin() + count)
            weights[count++] = share.weight;
    return weights;
}();

template <typename Kernel>
constexpr auto WeightIndex = [] {
    std::array<std::size_t, Kernel::Shares.size()> index{};
    for (std::size_t n = 0; n < index.size(); ++n)
        index[n] = static_cast<std::size_t>(
            std::find(Weights<Kernel>.begin(), Weights<Kernel>.end(), Kernel::Shares[n].weight) - Weights<Kernel>.begin());
    return index;
}();

// The rows a pass works on: the current row and the rows below it that the
// kernels reach, with a margin of KernelReach pixels at both ends. A pixel is
// a GCC/Clang vector of four ints, its three channels and one unused, so that
// its channels are added to and clamped in one register.
constexpr int KernelReach = 2;
constexpr int RowsReached = KernelReach + 1;
using Pixel = int __attribute__((vector_size(16)));
using RowBuffer = std::array<Pixel, PictureWidth + 2 * KernelReach>;

// Row y of WorkPlanes into its buffer; a row below the picture stays as it is.
void LoadRow(const ConversionWorkspace& ws, int y, RowBuffer& row) {
    if (y >= PictureHeight) return;
    for (int x = 0; x < PictureWidth; ++x)
        for (int plane = RedPlane; plane <= BluePlane; ++plane)
            row[x + KernelReach][plane] = ws.WorkPlanes[plane][PixelIndex(x, y)];
}

void StoreRow(const RowBuffer& row, int y, ConversionWorkspace& ws) {
    for (int plane = RedPlane; plane <= BluePlane; ++plane)
        for (int x = 0; x < PictureWidth; ++x) ws.WorkPlanes[plane][PixelIndex(x, y)] = row[x + KernelReach][plane];
}

// Does what Diffuse does at every pixel in turn (the tests hold it to that),
// on a copy of the rows the kernel reaches: there the channels of a pixel lie
// together, and the margins and the rows below the last take the shares that
// fall outside the picture without a bounds check; they are never stored back.
// Twice as fast as Diffuse on the planes, which the colour suggestion needs.
template <typename Kernel>
[[gnu::flatten]] void KernelPass(ConversionWorkspace& ws, bool serpentine, const SelectedSlots& slots,
                                 ConversionObserver& observer) {
    static_assert(Reach<Kernel>() <= KernelReach);
    observer.Status(Kernel::Status);
    std::array<RowBuffer, RowsReached> rows{};
    for (int dy = 0; dy < RowsReached; ++dy) LoadRow(ws, dy, rows[dy]);

    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        std::array<RowBuffer*, RowsReached> reached{};
        for (int dy = 0; dy < RowsReached; ++dy) reached[dy] = &rows[(y + dy) % RowsReached];
        const auto step = [&](int x, int direction) {
            Pixel& pixel = (*reached[0])[x + KernelReach];
            const Pixel value = pixel & 0xFF;
            const std::uint32_t quantised = NearestSelectedColor(
                slots, (static_cast<std::uint32_t>(value[0]) << 16) | (static_cast<std::uint32_t>(value[1]) << 8) |
                           static_cast<std::uint32_t>(value[2]));
            const Pixel q = {static_cast<int>((quantised >> 16) & 0xFF), static_cast<int>((quantised >> 8) & 0xFF),
                             static_cast<int>(quantised & 0xFF), 0};
            const Pixel error = value - q;
            // The share of each weight the kernel uses, all channels at once.
            std::array<Pixel, Weights<Kernel>.size()> shareOf{};
            for (std::size_t w = 0; w < Weights<Kernel>.size(); ++w)
                shareOf[w] = error * Weights<Kernel>[w] / Kernel::Divisor;
            pixel = q;
            for (std::size_t n = 0; n < Kernel::Shares.size(); ++n) {
                const KernelShare& share = Kernel::Shares[n];
                Pixel& target = (*reached[share.dy])[x + direction * share.dx + KernelReach];
                const Pixel sum = target + shareOf[WeightIndex<Kernel>[n]];
                target = sum < 0 ? 0 : (sum > 255 ? 255 : sum);
            }
        };
        if (serpentine && y % 2 == 1) {
            for (int x = PictureWidth - 1; x >= 0; --x) step(x, -1);
        } else {
            for (int x = 0; x < PictureWidth; ++x) step(x, 1);
        }
        StoreRow(*reached[0], y, ws);
        LoadRow(ws, y + RowsReached, *reached[0]);
    }
    observer.Progress(0);
}

}  // namespace


void DiffuseKernelError(ConversionWorkspace& ws, DitherMode mode, int x, int y, bool rightToLeft,
                        std::uint32_t quantised, std::uint32_t before) {
    VisitKernel(mode, [&](auto kernel) {
        Diffuse<decltype(kernel)>(ws, x, y, rightToLeft ? -1 : 1, quantised, before);
    });
}

void ApplyKernelDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine, const SelectedSlots& slots,
                       ConversionObserver& observer) {
    VisitKernel(mode, [&](auto kernel) { KernelPass<decltype(kernel)>(ws, serpentine, slots, observer); });
}

}  // namespace morvalen
