// Changes by hand to a finished picture in a workspace: a pixel set to its
// cell's ink, paper or the sprite colour, a cell given other colours, a cell's
// ink and paper swapped. Each keeps the image one the encoder could have made:
// the sprite layer is on or off for both pixels of a pair, and a pair under it
// shows ink or the sprite colour only. Where a change asks for a look the
// format cannot show, the pixels it cannot have take the nearest colour they
// can show (ink wins a tie, as in the encoder) and the result says so. The
// memory image, the sprite marks and WorkPlanes are updated together.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/color_plan.h"
#include "core/workspace.h"
#include "encoder/encode_pixel_pair.h"
#include "encoder/read_image.h"

namespace morvalen {

struct TouchUp {
    bool changed = false;
    std::string_view note;  // empty: exactly as asked
};

// Gives pixel (x, y) the role. A paper pixel turns the sprite layer off at its
// pair and a sprite pixel turns it on, so that the pixel beside it may take
// another colour than it had.
TouchUp PaintPixel(ConversionWorkspace& ws, int x, int y, PixelRole role);

// Gives the cell (0..999) this ink and paper; its pixels keep their roles.
TouchUp SetCellColors(ConversionWorkspace& ws, int cell, CellColors colors);

// Exchanges the cell's ink and paper and turns its pixels over, so that they
// look as before where the sprite layer is off. Under the sprite layer a pixel
// that showed ink shows the new ink or the sprite colour, whichever is nearer.
TouchUp SwapCellColors(ConversionWorkspace& ws, int cell);

// The colour number shown at pixel (x, y).
std::int32_t ColorNumberAt(const ConversionWorkspace& ws, int x, int y);

}  // namespace morvalen
