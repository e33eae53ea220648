/*
 * Picks each pixel's colour from the three selected slots and lets the shared linear-light pass
 * spread the error, with the kernel chosen from mode at run time.
 */
#include "colour/kernel_diffusion.h"

#include <array>

#include "colour/linear_diffusion.h"

namespace morvalen {

void ApplyKernelDither(ConversionWorkspace& ws, DitherMode mode, bool serpentine, ConversionObserver& observer) {
    const LinearPalette palette = ToLinearPalette(ws.Palette);
    const std::array<std::int32_t, 3> slots = ws.SelectedColors;
    // Position and pair partner play no part here, and value is left unchanged, so its whole
    // difference from the chosen colour is diffused.
    const auto nearest = [&](int, int, LinearRgb value, LinearRgb) {
        // Holds a palette index, not a slot number, because the pass looks up its colours with it.
        int best = slots[0];
        float bestDistance = WeightedDistance2(value, palette[slots[0]]);
        for (int k = 1; k < 3; ++k) {
            const float d = WeightedDistance2(value, palette[slots[k]]);
            if (d < bestDistance) {
                best = slots[k];
                bestDistance = d;
            }
        }
        return best;
    };
    VisitKernel(mode, [&](auto kernel) {
        using Kernel = decltype(kernel);
        observer.Status(Kernel::Status);
        DiffuseInLinearLight<Kernel>(ws, serpentine, nearest, observer);
    });
}

}  // namespace morvalen
