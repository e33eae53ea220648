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

// How far a kernel reaches: pixels at least this far from the left, right and
// bottom edges pass on every share without a bounds check.
template <typename Kernel>
constexpr int Reach() {
    int reach = 0;
    for (const KernelShare& share : Kernel::Shares) reach = std::max({reach, share.dx, -share.dx, share.dy});
    return reach;
}

template <typename Kernel, bool Checked>
void DiffuseStep(ConversionWorkspace& ws, int x, int y, int direction, std::uint32_t quantised,
                 std::uint32_t before) {
    constexpr int count = static_cast<int>(Kernel::Shares.size());
    const int i = PixelIndex(x, y);
    std::array<int, count> target{};
    std::array<bool, count> inside{};
    for (int n = 0; n < count; ++n) {
        const int nx = x + direction * Kernel::Shares[n].dx;
        const int ny = y + Kernel::Shares[n].dy;
        inside[n] = !Checked || (nx >= 0 && nx < PictureWidth && ny < PictureHeight);
        target[n] = inside[n] ? PixelIndex(nx, ny) : i;
    }

    // Every neighbour is read before anything is written: the planes lie a
    // power of two apart, and a store to one plane followed by a load from the
    // next at the same offset stalls on a false dependence.
    std::array<std::array<int, count>, 3> value{};  // [plane][neighbour]
    for (int plane = RedPlane; plane <= BluePlane; ++plane)
        for (int n = 0; n < count; ++n) value[plane][n] = ws.WorkPlanes[plane][target[n]];

    for (int plane = RedPlane; plane <= BluePlane; ++plane) {
        auto& p = ws.WorkPlanes[plane];
        const int q = static_cast<int>((quantised >> ChannelShift[plane]) & 0xFF);
        const int e = static_cast<int>((before >> ChannelShift[plane]) & 0xFF) - q;
        p[i] = q;
        for (int n = 0; n < count; ++n)
            if (inside[n]) p[target[n]] = std::clamp(value[plane][n] + e * Kernel::Shares[n].weight / Kernel::Divisor, 0, 255);
    }
}

template <typename Kernel>
void Diffuse(ConversionWorkspace& ws, int x, int y, int direction, std::uint32_t quantised, std::uint32_t before) {
    constexpr int reach = Reach<Kernel>();
    const bool inside = x >= reach && x < PictureWidth - reach && y < PictureHeight - reach;
    if (inside)
        DiffuseStep<Kernel, false>(ws, x, y, direction, quantised, before);
    else
        DiffuseStep<Kernel, true>(ws, x, y, direction, quantised, before);
}

template <typename Kernel>
[[gnu::flatten]] void KernelPass(ConversionWorkspace& ws, bool serpentine, const SelectedSlots& slots,
                                 ConversionObserver& observer) {
    observer.Status(Kernel::Status);
    const auto step = [&](int x, int y, int direction) {
        const std::uint32_t p = ws.GetWorkPixel(x, y);
        Diffuse<Kernel>(ws, x, y, direction, NearestSelectedColor(slots, p), p);
    };
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        if (serpentine && y % 2 == 1) {
            for (int x = PictureWidth - 1; x >= 0; --x) step(x, y, -1);
        } else {
            for (int x = 0; x < PictureWidth; ++x) step(x, y, 1);
        }
    }
    observer.Progress(0);
}

}  // namespace

bool IsKernelMode(DitherMode mode) {
    bool kernel = false;
    VisitKernel(mode, [&](auto) { kernel = true; });
    return kernel;
}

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
