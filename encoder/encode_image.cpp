#include "encoder/encode_image.h"

#include <algorithm>
#include <cstdint>

#include "encoder/assign_roles.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/memory_image.h"

namespace morvalen {

void EncodeImage(ConversionWorkspace& ws, bool swapInkPaper, ConversionObserver& observer) {
    observer.Status("Converting to Morvalen Hires");
    ws.SpritePairMap.fill(0);
    ws.MemoryImage.fill(0);
    AssignRoles(ws, swapInkPaper, observer);

    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; x += 2) EncodePixelPair(ws, x, y);
    }
    observer.Progress(0);

    // Set bits show ink (high nibble), clear bits paper; both matrices alike,
    // sprite pointer places included, since the viewer shows either.
    const auto colorByte = static_cast<std::uint8_t>((ws.InkColor.index << 4) | ws.PaperColor.index);
    std::fill_n(ws.MemoryImage.begin() + ScreenAreaOffset, ScreenAreaSize, colorByte);

    BuildSpriteLayer(ws);
    ws.ViewerProgram[ViewerSpriteColorOffset] = static_cast<std::uint8_t>(ws.SpriteColor.index & 0xFF);
    observer.Status("Done");
}

}  // namespace morvalen
