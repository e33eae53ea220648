#include "encoder/encode_image.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "encoder/assign_roles.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/memory_image.h"

namespace morvalen {

namespace {

constexpr int RoleCount = 3;
constexpr int NoRole = -1;

int RoleOf(std::uint32_t color, const std::array<std::uint32_t, RoleCount>& roleColors) {
    for (int k = 0; k < RoleCount; ++k)
        if (color == roleColors[k]) return k;
    return NoRole;
}

// Encodes every pair, row by row. A dithered picture holds only the three role
// colours, so the encodings of the nine pairs of them are worked out once; a
// pair with any other colour goes through the full comparison.
void EncodeAllPairs(ConversionWorkspace& ws, ConversionObserver& observer) {
    const std::array<std::uint32_t, RoleCount> roleColors = {ws.InkColor.rgb, ws.PaperColor.rgb, ws.SpriteColor.rgb};
    std::array<std::array<PairEncoding, RoleCount>, RoleCount> known{};
    for (int a = 0; a < RoleCount; ++a)
        for (int b = 0; b < RoleCount; ++b) known[a][b] = ChoosePairEncoding(ws, roleColors[a], roleColors[b]);

    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; x += 2) {
            const int left = RoleOf(ws.GetWorkPixel(x, y), roleColors);
            const int right = RoleOf(ws.GetWorkPixel(x + 1, y), roleColors);
            if (left == NoRole || right == NoRole) {
                EncodePixelPair(ws, x, y);
                continue;
            }
            PlotRole(ws, known[left][right].left, x, y);
            PlotRole(ws, known[left][right].right, x + 1, y);
        }
    }
    observer.Progress(0);
}

}  // namespace

void EncodeImage(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer) {
    observer.Status("Converting to Morvalen Hires");
    ws.SpritePairMap.fill(0);
    ws.MemoryImage.fill(0);
    AssignRoles(ws, swapInkPaper, observer);

    EncodeAllPairs(ws, observer);

    // Set bits show ink (high nibble), clear bits paper; both matrices alike,
    // sprite pointer places included, since the viewer shows either.
    const auto colorByte = static_cast<std::uint8_t>((ws.InkColor.index << 4) | ws.PaperColor.index);
    std::fill_n(ws.MemoryImage.begin() + ScreenAreaOffset, ScreenAreaSize, colorByte);

    BuildSpriteLayer(ws);
    ws.ViewerProgram[ViewerSpriteColorOffset] = static_cast<std::uint8_t>(ws.SpriteColor.index & 0xFF);
    observer.Status("Done");
}

}  // namespace morvalen
