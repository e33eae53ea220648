// The error-diffusion kernels: where a pixel's error goes and how much of it.
// Each share is error * weight / divisor, offsets going left to right (a row
// run right to left mirrors dx).
//
//   Floyd-Steinberg:      (here)  7          all /16
//                      3    5     1
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "core/conversion_settings.h"

namespace morvalen {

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

// How far a kernel reaches, sideways or down.
template <typename Kernel>
constexpr int Reach() {
    int reach = 0;
    for (const KernelShare& share : Kernel::Shares) reach = std::max({reach, share.dx, -share.dx, share.dy});
    return reach;
}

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

}  // namespace morvalen
