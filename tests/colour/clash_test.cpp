#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "colour/clash.h"
#include "core/color_plan.h"
#include "support/drawn_picture.h"

namespace morvalen {
namespace {

using testing::Drawn;

// Cells of different flat colours: hard edges on every cell boundary.
std::uint32_t CellColour(int x, int y) {
    const auto cell = static_cast<std::uint32_t>(CellIndexOf(x, y));
    return (cell * 0x9E3779B1U) & 0xFFFFFF;
}

constexpr std::uint32_t Grey = 0x808080;

TEST(Clash, EdgesThePictureHasAreNoClash) {
    const auto picture = Drawn(CellColour);
    EXPECT_EQ(Clash(*picture, *picture), 0);
}

TEST(Clash, BlocksOnAFlatPictureAreClash) {
    const auto flat = Drawn([](int, int) { return Grey; });
    const auto blocks = Drawn([](int x, int y) {
        return (x / CellSize + y / CellSize) % 2 == 0 ? std::uint32_t{0x909090} : std::uint32_t{0x707070};
    });
    EXPECT_GT(Clash(*flat, *blocks), 2.0);
}

// Two dithers of the same grey, alternating by cell: their mean light is the
// same, so only their differing grain could show at the cell edges, and the
// middles of the cells show as much.
TEST(Clash, DitherGrainAloneIsNoClash) {
    const auto flat = Drawn([](int, int) { return Grey; });
    const auto grain = Drawn([](int x, int y) {
        const bool fine = (x / CellSize + y / CellSize) % 2 == 0;
        const bool on = fine ? (x + y) % 2 == 0 : (x / 2 + y / 2) % 2 == 0;
        return on ? std::uint32_t{0xFFFFFF} : std::uint32_t{0x000000};
    });
    const double dithered = Clash(*flat, *grain);
    const auto blocks = Drawn([](int x, int y) {
        return (x / CellSize + y / CellSize) % 2 == 0 ? std::uint32_t{0xB0B0B0} : std::uint32_t{0x505050};
    });
    EXPECT_LT(std::abs(dithered), 0.2 * Clash(*flat, *blocks));
}

}  // namespace
}  // namespace morvalen
