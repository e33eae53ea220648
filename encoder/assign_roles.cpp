#include "encoder/assign_roles.h"

#include <array>
#include <cstdint>

#include "core/palette.h"

namespace morvalen {

void AssignRoles(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer) {
    std::array<std::uint32_t, 3> slotColor{};
    for (int k = 0; k < 3; ++k) slotColor[k] = ws.Palette[ws.SelectedColors[k]];

    // A pixel equal to two slots (two slots holding one colour) counts for both.
    std::array<std::uint32_t, 3> count{};
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const std::uint32_t p = ws.GetWorkPixel(x, y);
            for (int k = 0; k < 3; ++k) count[k] += p == slotColor[k] ? 1 : 0;
        }
    }

    // Strict comparisons: on equal counts the lower slot keeps the sprite role.
    int sprite = 0;
    std::uint32_t best = count[0];
    if (count[0] < count[1]) {
        sprite = 1;
        best = count[1];
    }
    if (best < count[2]) sprite = 2;

    int ink = (sprite + 1) % 3;
    int paper = (sprite + 2) % 3;
    if (swapInkPaper) std::swap(ink, paper);

    const auto role = [&](int slot) {
        const std::int32_t index = ws.SelectedColors[slot];
        return ColorRole{ws.Palette[index], index};
    };
    ws.SpriteColor = role(sprite);
    ws.InkColor = role(ink);
    ws.PaperColor = role(paper);

    observer.Roles(ColorNames[ws.InkColor.index], ColorNames[ws.PaperColor.index],
                   ColorNames[ws.SpriteColor.index]);
}

}  // namespace morvalen
