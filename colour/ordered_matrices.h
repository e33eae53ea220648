// The Bayer index matrices of ordered dithering.
#pragma once

#include <array>

namespace morvalen {

// Bayer index matrix plus one, 1..16.
inline constexpr std::array<std::array<int, 4>, 4> Dither4x4 = {{
    {1, 9, 3, 11},
    {13, 5, 15, 7},
    {4, 12, 2, 10},
    {16, 8, 14, 6},
}};

// Bayer index matrix, 0..63.
inline constexpr std::array<std::array<int, 8>, 8> Dither8x8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

}  // namespace morvalen
