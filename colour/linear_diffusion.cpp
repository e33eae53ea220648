/*
 * Fills and rotates the ring of rows that carries diffused error downwards.
 */
#include "colour/linear_diffusion.h"

namespace morvalen {

DiffusionRows::DiffusionRows(const ConversionWorkspace& ws) {
    for (int dy = 0; dy < Depth; ++dy) Load(ws, dy, rows_[dy]);
}

void DiffusionRows::Load(const ConversionWorkspace& ws, int y, Row& row) {
    // The row is reused, so this also clears old error from the margins.
    row.fill({});
    if (y >= PictureHeight) return;
    for (int x = 0; x < PictureWidth; ++x) row[x + Margin] = ToLinear(ws.GetWorkPixel(x, y));
}

void DiffusionRows::Advance(const ConversionWorkspace& ws) {
    // With current_ at 0, row 3 replaces finished row 0; incrementing first would overwrite the
    // new current row.
    Load(ws, current_ + Depth, rows_[current_ % Depth]);
    ++current_;
}

}  // namespace morvalen
