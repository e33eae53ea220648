// Error diffusion in linear light: each pixel, its error from the pixels
// before it included, becomes the colour a chooser picks, and the difference
// goes on to the neighbours ahead of it by the kernel's shares. Working in
// linear light keeps the mean light of an area, which 8-bit sRGB diffusion
// darkens in the mid-tones.
#pragma once

#include <array>
#include <cstdint>

#include "colour/diffusion_kernels.h"
#include "colour/linear_light.h"
#include "core/conversion_observer.h"
#include "core/workspace.h"

namespace morvalen {

// The current row and the rows below it that a kernel reaches, in linear
// light, with margins at both ends that take the shares falling outside the
// picture; the margins and rows below the last are never shown.
class DiffusionRows {
public:
    static constexpr int Margin = 2;
    static constexpr int Depth = Margin + 1;

    // Loads rows 0..Depth-1 of WorkPlanes (low 8 bits, sRGB) into linear light.
    explicit DiffusionRows(const ConversionWorkspace& ws);

    // Pixel x of row y + dy, while row y is the current one; x may lie in a margin.
    LinearRgb& At(int dy, int x) { return rows_[(current_ + dy) % Depth][x + Margin]; }

    // Makes row y + 1 current and loads the row that comes into reach.
    void Advance(const ConversionWorkspace& ws);

    // Adds error's shares to the neighbours of x, the kernel mirrored when direction is -1.
    template <typename Kernel>
    void Spread(int x, int direction, LinearRgb error) {
        static_assert(Reach<Kernel>() <= Margin);
        for (const KernelShare& share : Kernel::Shares)
            At(share.dy, x + direction * share.dx) = At(share.dy, x + direction * share.dx) +
                                                      error * (static_cast<float>(share.weight) / Kernel::Divisor);
    }

private:
    using Row = std::array<LinearRgb, PictureWidth + 2 * Margin>;
    void Load(const ConversionWorkspace& ws, int y, Row& row);

    std::array<Row, Depth> rows_{};
    int current_ = 0;  // the current row's place in rows_, which is its y
};

// A pixel's value as diffusion has made it, kept to the range of light.
constexpr LinearRgb Clamped(LinearRgb c) {
    const auto unit = [](float v) { return v < 0 ? 0.0F : (v > 1 ? 1.0F : v); };
    return {unit(c.r), unit(c.g), unit(c.b)};
}

// Runs the pass: rows top to bottom, odd rows right to left when serpentine.
// choose(x, y, value, partner) returns the palette index pixel (x, y) becomes;
// partner is the other pixel of its double-width pair as it stands now. The
// chosen colour is written to WorkPlanes, and the difference from value goes
// on as error; choose may change value to pass on less. Reports progress per
// row.
template <typename Kernel, typename Choose>
void DiffuseInLinearLight(ConversionWorkspace& ws, bool serpentine, Choose&& choose, ConversionObserver& observer) {
    DiffusionRows rows(ws);
    const LinearPalette palette = ToLinearPalette(ws.Palette);
    const PaletteColors colors = ws.Palette;  // held apart from the planes each pixel writes
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        const bool backwards = serpentine && y % 2 == 1;
        const int direction = backwards ? -1 : 1;
        for (int step = 0; step < PictureWidth; ++step) {
            const int x = backwards ? PictureWidth - 1 - step : step;
            LinearRgb value = Clamped(rows.At(0, x));
            const int index = choose(x, y, value, Clamped(rows.At(0, x ^ 1)));
            ws.PutWorkPixel(x, y, colors[index]);
            rows.template Spread<Kernel>(x, direction, value - palette[index]);
        }
        rows.Advance(ws);
    }
    observer.Progress(0);
}

}  // namespace morvalen
