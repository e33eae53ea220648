// Dithering: reduces WorkPlanes in place to the three selected colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "colour/nearest_color.h"
#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

// Announces the mode, then quantises row by row with the progress protocol.
// With serpentine the kernel modes run odd rows right to left; the first four
// modes do not look at it.
void ApplyDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine, ConversionObserver& observer);

// The same, every row left to right.
void ApplyDither(ConversionWorkspace& ws, DitherMode mode, ConversionObserver& observer);

// What the status line says while the mode runs.
std::string_view DitherStatus(DitherMode mode);

// The colour darkened by the ordered-dither threshold at (x, y): the matrix
// row comes from the column x, the entry from the row y. Never below 0.
std::uint32_t OrderedOffset(int x, int y, std::uint32_t color, DitherMode mode);

// Stores the quantised colour at (x, y) and passes a quarter of each channel's
// error below and below-left and twice that to the right, by linear index.
void DiffuseError(ConversionWorkspace& ws, int x, int y, std::uint32_t quantised, std::uint32_t before);

}  // namespace morvalen
