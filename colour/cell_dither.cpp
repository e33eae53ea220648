#include "colour/cell_dither.h"

#include <array>
#include <utility>

#include "colour/dither.h"
#include "colour/linear_diffusion.h"
#include "colour/mix_cost.h"
#include "colour/ordered_matrices.h"

namespace morvalen {

namespace {

// The Custom mode's shares, without its wrap from one row's end to the next.
struct CustomShares {
    static constexpr std::array<KernelShare, 3> Shares = {{{1, 0, 2}, {0, 1, 1}, {-1, 1, 1}}};
    static constexpr int Divisor = 4;
};

// No diffusion: each pixel on its own.
struct NoShares {
    static constexpr std::array<KernelShare, 0> Shares = {};
    static constexpr int Divisor = 1;
};

// The two colours a pixel pair may show.
struct PairChoice {
    int a;           // ink
    int b;           // paper, or the sprite colour
    const Mix* mix;  // from a to b, held by the chooser for the pair's cell
};

// How well the colours of mix can show value: by mixing them when the error is
// diffused (mix_cost.h; both choices of a pair are weighed at the same pixels,
// so the visibility weight would not change the choice), else by the nearer
// of the two alone.
float Reach(LinearRgb value, const Mix& mix, bool mixing) {
    if (mixing) return mix.Cost(value);
    const float da = WeightedDistance2(value, mix.from);
    const float db = WeightedDistance2(value, mix.to);
    return da < db ? da : db;
}

// Chooses each pair's colours when its first pixel (in scan order) comes up,
// and remembers them for the second. Paper and ink win equal costs, as in the
// encoder.
class PairChooser {
public:
    PairChooser(const ColorPlan& plan, const LinearPalette& palette, bool mixing)
        : plan_(plan), palette_(palette), mixing_(mixing) {}

    PairChoice For(int x, int y, LinearRgb value, LinearRgb partner) {
        const int pair = PixelIndex(x, y) / 2;
        if (pair == pair_) return choice_;
        pair_ = pair;
        const int cell = CellIndexOf(x, y);
        if (cell != cell_) {
            const CellColors& colors = plan_.cells[cell];
            cell_ = cell;
            paper_ = Mix(palette_[colors.ink], palette_[colors.paper]);
            sprite_ = Mix(palette_[colors.ink], palette_[plan_.sprite]);
        }
        const float withPaper = Reach(value, paper_, mixing_) + Reach(partner, paper_, mixing_);
        const float withSprite = Reach(value, sprite_, mixing_) + Reach(partner, sprite_, mixing_);
        const CellColors& colors = plan_.cells[cell];
        choice_ = withSprite < withPaper ? PairChoice{colors.ink, plan_.sprite, &sprite_}
                                         : PairChoice{colors.ink, colors.paper, &paper_};
        return choice_;
    }

private:
    const ColorPlan& plan_;
    const LinearPalette& palette_;
    bool mixing_;
    int cell_ = -1;  // the cell whose mixes are held
    Mix paper_{{}, {}};
    Mix sprite_{{}, {}};
    int pair_ = -1;
    PairChoice choice_{};
};

// How much of the part of a pixel that its pair's two colours cannot reach
// by mixing (its distance from their segment) is passed on as error. Passing
// all of it on smears colours no mix can show into the cells around; passing
// none makes flat areas of such colours band. Half scored best on photo
// windows.
constexpr float UnreachableShare = 0.5F;

// value moved toward the nearest mix of the pair's colours by the share of it
// that is not passed on.
LinearRgb PartlyReachable(LinearRgb value, PairChoice choice) {
    return choice.mix->Nearest(value) * (1 - UnreachableShare) + value * UnreachableShare;
}

int Nearer(LinearRgb value, PairChoice choice, const LinearPalette& palette) {
    return WeightedDistance2(value, palette[choice.b]) < WeightedDistance2(value, palette[choice.a]) ? choice.b
                                                                                                      : choice.a;
}

template <typename Kernel>
void Diffuse(ConversionWorkspace& ws, const ColorPlan& plan, bool serpentine, bool mixing,
             ConversionObserver& observer) {
    const LinearPalette palette = ToLinearPalette(ws.Palette);
    PairChooser chooser(plan, palette, mixing);
    DiffuseInLinearLight<Kernel>(
        ws, serpentine,
        [&](int x, int y, LinearRgb& value, LinearRgb partner) {
            const PairChoice choice = chooser.For(x, y, value, partner);
            if (mixing) value = PartlyReachable(value, choice);
            return Nearer(value, choice, palette);
        },
        observer);
}

// The Bayer threshold at (x, y), strictly between 0 and 1.
float OrderedThreshold(int x, int y, DitherMode mode) {
    if (mode == DitherMode::Ordered4x4) return (static_cast<float>(Dither4x4[y % 4][x % 4]) - 0.5F) / 16;
    return (static_cast<float>(Dither8x8[y % 8][x % 8]) + 0.5F) / 64;
}

void Ordered(ConversionWorkspace& ws, const ColorPlan& plan, DitherMode mode, ConversionObserver& observer) {
    const LinearPalette palette = ToLinearPalette(ws.Palette);
    const PaletteColors colors = ws.Palette;  // held apart from the planes each pixel writes
    PairChooser chooser(plan, palette, true);
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; x += 2) {
            const LinearRgb left = ToLinear(ws.GetWorkPixel(x, y));
            const LinearRgb right = ToLinear(ws.GetWorkPixel(x + 1, y));
            const PairChoice choice = chooser.For(x, y, left, right);
            for (const auto& [px, value] : {std::pair{x, left}, std::pair{x + 1, right}}) {
                const float place = choice.mix->Place(value);
                ws.PutWorkPixel(px, y, colors[place > OrderedThreshold(px, y, mode) ? choice.b : choice.a]);
            }
        }
    }
    observer.Progress(0);
}

}  // namespace

void ApplyCellDither(ConversionWorkspace& ws, const ColorPlan& plan, DitherMode mode, bool serpentine,
                     ConversionObserver& observer) {
    observer.Status(DitherStatus(mode));
    switch (mode) {
        case DitherMode::None: Diffuse<NoShares>(ws, plan, false, false, observer); break;
        case DitherMode::Ordered4x4:
        case DitherMode::Ordered8x8: Ordered(ws, plan, mode, observer); break;
        case DitherMode::Custom: Diffuse<CustomShares>(ws, plan, false, true, observer); break;
        case DitherMode::FloydSteinberg:
        case DitherMode::Atkinson:
        case DitherMode::JarvisJudiceNinke:
        case DitherMode::Stucki:
        case DitherMode::Sierra:
            VisitKernel(mode, [&](auto kernel) { Diffuse<decltype(kernel)>(ws, plan, serpentine, true, observer); });
            break;
    }
}

}  // namespace morvalen
