// The colours of a conversion: one sprite colour for the whole picture, and an
// ink and a paper colour for every 8 x 8 cell (palette indices). A plan whose
// cells are all alike is the three-colour mode and converts byte for byte as
// that mode always has.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/picture_geometry.h"

namespace morvalen {

inline constexpr int CellSize = 8;
inline constexpr int CellsAcross = PictureWidth / CellSize;  // 40
inline constexpr int CellsDown = PictureHeight / CellSize;   // 25
inline constexpr int CellCount = CellsAcross * CellsDown;    // 1,000

// Index of the cell holding pixel (x, y), rows of cells top first.
constexpr int CellIndexOf(int x, int y) { return (y / CellSize) * CellsAcross + x / CellSize; }

struct CellColors {
    std::int32_t ink = 0;    // bitmap bit set: the screen byte's high nibble
    std::int32_t paper = 0;  // bitmap bit clear, no sprite: the low nibble
    friend bool operator==(const CellColors&, const CellColors&) = default;
};

struct ColorPlan {
    std::int32_t sprite = 0;
    std::array<CellColors, CellCount> cells{};

    static ColorPlan Uniform(std::int32_t sprite, CellColors all) {
        ColorPlan plan;
        plan.sprite = sprite;
        plan.cells.fill(all);
        return plan;
    }

    const CellColors& CellAt(int x, int y) const { return cells[CellIndexOf(x, y)]; }

    // The screen byte of a cell: ink in the high nibble, paper in the low one.
    std::uint8_t ScreenByte(int cell) const {
        return static_cast<std::uint8_t>(((cells[cell].ink & 0xF) << 4) | (cells[cell].paper & 0xF));
    }
};

}  // namespace morvalen
