/*
 * Ties the two forms of the palette to each other and to a few fixed values, so a change made to
 * one table alone fails here.
 */
#include <gtest/gtest.h>

#include "core/palette.h"

namespace morvalen {
namespace {

TEST(Palette, DisplayIsRgbWithRedAndBlueExchanged) {
    for (int i = 0; i < PaletteSize; ++i) {
        const std::uint32_t rgb = PaletteRGB[i];
        // The low byte moves up, green stays and the top colour byte moves down: 0x68372B becomes
        // 0x2B3768.
        const std::uint32_t expected = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        EXPECT_EQ(PaletteDisplay[i], expected) << "index " << i;
        EXPECT_EQ(rgb >> 24, 0u) << "index " << i;
    }
}

TEST(Palette, GreysAreTheSameInBothForms) {
    // Greys have equal red and blue, so the exchange leaves them unchanged.
    for (int i : {0, 1, 11, 12, 15}) EXPECT_EQ(PaletteDisplay[i], PaletteRGB[i]) << "index " << i;
}

TEST(Palette, EntriesTheMachineFixes) {
    EXPECT_EQ(PaletteRGB[2], 0x68372Bu);  // red
    EXPECT_EQ(PaletteRGB[9], 0x433900u);  // brown has no blue at all
    EXPECT_EQ(PaletteRGB[14], 0x6C5EB5u);
}

TEST(Palette, NamesExactlyAsShownInTheRoleLabels) {
    constexpr std::array<std::string_view, PaletteSize> expected = {
        "Black",  "White", "Red",  "Cyan",   "Purple", "Green",   "Blue",   "Yellow",
        "Orange", "Brown", "Pink", "D Grey", "M Grey", "L Green", "L Blue", "L Grey",
    };
    EXPECT_EQ(ColorNames, expected);
}

}  // namespace
}  // namespace morvalen
