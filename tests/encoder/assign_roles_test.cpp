#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "output/viewer/viewer_program.h"
#include "core/palette.h"
#include "encoder/assign_roles.h"
#include "support/recording_observer.h"

namespace morvalen {
namespace {

using testing::RecordingObserver;

// Slots as 1..3 in the cases, as the window numbers them.
struct RoleCase {
    std::array<std::int32_t, 3> selection;
    std::array<int, 3> counts;  // pixels painted in slot 1, 2, 3 colour; the rest grey
    bool swap;
    int sprite, ink, paper;  // slot numbers
};

class AssignRolesTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(AssignRolesTest, ChoosesSpriteByCountAndInkPaperByCyclicOrder) {
    const RoleCase& c = GetParam();
    const auto ws = NewWorkspace();
    ws->SelectedColors = c.selection;
    constexpr std::uint32_t Unselected = 0x123456;  // in no palette slot
    int i = 0;
    for (int k = 0; k < 3; ++k)
        for (int n = 0; n < c.counts[k]; ++n, ++i) ws->PutWorkPixel(i % PictureWidth, i / PictureWidth, PaletteRGB[c.selection[k]]);
    for (; i < PixelCount; ++i) ws->PutWorkPixel(i % PictureWidth, i / PictureWidth, Unselected);

    RecordingObserver observer;
    AssignRoles(*ws, c.swap, observer);

    const auto check = [&](const ColorRole& role, int slot, const char* what) {
        const std::int32_t index = c.selection[slot - 1];
        EXPECT_EQ(role.index, index) << what;
        EXPECT_EQ(role.rgb, PaletteRGB[index]) << what;
    };
    check(ws->SpriteColor, c.sprite, "sprite");
    check(ws->InkColor, c.ink, "ink");
    check(ws->PaperColor, c.paper, "paper");
    const auto name = [&](int slot) { return ColorNames[c.selection[slot - 1]]; };
    EXPECT_EQ(observer.events, std::vector<std::string>{testing::RolesEvent(name(c.ink), name(c.paper), name(c.sprite))});
}

constexpr std::array<std::int32_t, 3> Distinct = {2, 5, 7};  // Red, Green, Yellow

INSTANTIATE_TEST_SUITE_P(
    Counts, AssignRolesTest,
    ::testing::Values(
        // Each slot most frequent, without and with swap.
        RoleCase{Distinct, {300, 200, 100}, false, 1, 2, 3}, RoleCase{Distinct, {300, 200, 100}, true, 1, 3, 2},
        RoleCase{Distinct, {100, 300, 200}, false, 2, 3, 1}, RoleCase{Distinct, {100, 300, 200}, true, 2, 1, 3},
        RoleCase{Distinct, {100, 200, 300}, false, 3, 1, 2}, RoleCase{Distinct, {100, 200, 300}, true, 3, 2, 1},
        // Ties go to the lower slot.
        RoleCase{Distinct, {500, 500, 500}, false, 1, 2, 3}, RoleCase{Distinct, {500, 500, 500}, true, 1, 3, 2},
        RoleCase{Distinct, {500, 500, 100}, false, 1, 2, 3}, RoleCase{Distinct, {100, 500, 500}, false, 2, 3, 1},
        RoleCase{Distinct, {500, 100, 500}, false, 1, 2, 3}, RoleCase{Distinct, {0, 0, 0}, false, 1, 2, 3},
        RoleCase{Distinct, {0, 0, 1}, false, 3, 1, 2}, RoleCase{Distinct, {21333, 21333, 21334}, false, 3, 1, 2},
        // Default selection with L Blue most frequent.
        RoleCase{{6, 14, 3}, {100, 900, 100}, false, 2, 3, 1}, RoleCase{{6, 14, 3}, {100, 900, 100}, true, 2, 1, 3},
        // Duplicate slots count the same pixels twice and tie.
        RoleCase{{5, 5, 2}, {300, 0, 100}, false, 1, 2, 3}, RoleCase{{5, 2, 5}, {300, 100, 0}, false, 1, 2, 3},
        RoleCase{{2, 5, 5}, {100, 300, 0}, false, 2, 3, 1}, RoleCase{{5, 5, 2}, {100, 0, 300}, false, 3, 1, 2},
        RoleCase{{5, 5, 5}, {64000, 0, 0}, true, 1, 3, 2}));

}  // namespace
}  // namespace morvalen
