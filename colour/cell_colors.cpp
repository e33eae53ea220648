#include "colour/cell_colors.h"

#include "colour/mix_cost.h"
#include "colour/vector_clones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace morvalen {

namespace {

constexpr int PairsPerCell = CellSize * CellSize / 2;
// Unordered pairs of palette colours, equal ones included.
constexpr int ColorPairCount = PaletteSize * (PaletteSize + 1) / 2;

// The place of the unordered pair {a, b} among ColorPairCount.
constexpr std::array<std::array<int, PaletteSize>, PaletteSize> ColorPairIndex = [] {
    std::array<std::array<int, PaletteSize>, PaletteSize> index{};
    int n = 0;
    for (int a = 0; a < PaletteSize; ++a)
        for (int b = a; b < PaletteSize; ++b) index[a][b] = index[b][a] = n++;
    return index;
}();

// One cell's pixel pairs on the opponent axes, axis by axis, so that the loops
// over them run in vector registers. The picture is blurred first, so the two
// pixels of a pair hardly differ and each pair is taken at its mean, at half
// the cost.
struct CellPairs {
    std::array<float, PairsPerCell> l;
    std::array<float, PairsPerCell> a;
    std::array<float, PairsPerCell> b;
    std::array<float, PairsPerCell> visibility;  // VisibilityAt the pair's luminance, for both pixels
};

CellPairs PairsOfCell(const LinearPicture& picture, int cell) {
    CellPairs pairs{};
    const int left = (cell % CellsAcross) * CellSize;
    const int top = (cell / CellsAcross) * CellSize;
    for (int dy = 0; dy < CellSize; ++dy) {
        for (int dx = 0; dx < CellSize; dx += 2) {
            const int i = PixelIndex(left + dx, top + dy);
            const LinearRgb mean = (picture[i] + picture[i + 1]) * 0.5F;
            const Opponent o = ToOpponent(mean);
            const int k = (dy * CellSize + dx) / 2;
            pairs.l[k] = o.l;
            pairs.a[k] = o.a;
            pairs.b[k] = o.b;
            pairs.visibility[k] = 2 * VisibilityAt(Luminance(mean));
        }
    }
    return pairs;
}

// [colour pair][pixel pair]: how far both pixels of a pair lie from the segment of two colours.
using PairCosts = std::array<std::array<float, PairsPerCell>, ColorPairCount>;

MORVALEN_VECTOR_CLONES void CostsOfCell(const CellPairs& pairs, const LinearPalette& palette, PairCosts& costs) {
    for (int a = 0; a < PaletteSize; ++a) {
        for (int b = a; b < PaletteSize; ++b) {
            // Mix::Cost for every pixel, written out on the opponent axes so
            // that the loop runs in vector registers.
            const Mix mix(palette[a], palette[b]);
            const Opponent from = mix.start;
            const Opponent span = mix.span;
            const float inverse = mix.inverse;
            const float grain = GrainShare * mix.length2;
            auto& pairCosts = costs[ColorPairIndex[a][b]];
            for (int k = 0; k < PairsPerCell; ++k) {
                const float dl = pairs.l[k] - from.l;
                const float da = pairs.a[k] - from.a;
                const float db = pairs.b[k] - from.b;
                float t = (dl * span.l + da * span.a + db * span.b) * inverse;
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                const float el = dl - t * span.l;
                const float ea = da - t * span.a;
                const float eb = db - t * span.b;
                pairCosts[k] = pairs.visibility[k] * (el * el + ea * ea + eb * eb + grain * t * (1 - t));
            }
        }
    }
}

struct CellChoice {
    CellColors colors;
    float cost;
};

// For each ink, the least cost of each pixel pair over all papers. With the
// costs of the sprite colour's encoding it bounds from below what every pair
// of that ink can cost, so that most inks are passed over without trying
// their sixteen papers.
using InkFloors = std::array<std::array<float, PairsPerCell>, PaletteSize>;

MORVALEN_VECTOR_CLONES void FloorsOfCell(const PairCosts& costs, InkFloors& floors) {
    for (int ink = 0; ink < PaletteSize; ++ink) {
        floors[ink] = costs[ColorPairIndex[ink][0]];
        for (int paper = 1; paper < PaletteSize; ++paper) {
            const auto& withPaper = costs[ColorPairIndex[ink][paper]];
            for (int k = 0; k < PairsPerCell; ++k)
                floors[ink][k] = withPaper[k] < floors[ink][k] ? withPaper[k] : floors[ink][k];
        }
    }
}

// The ink and paper of lowest cost under this sprite colour, each pixel pair
// taking whichever of its two encodings costs less; on equal costs the lower
// ink, then the lower paper.
MORVALEN_VECTOR_CLONES CellChoice BestPairOfCell(const PairCosts& costs, const InkFloors& floors, int sprite) {
    CellChoice best{{0, 0}, std::numeric_limits<float>::infinity()};
    const auto cost = [](const std::array<float, PairsPerCell>& withPaper, const std::array<float, PairsPerCell>& withSprite) {
        float sum = 0;
        for (int k = 0; k < PairsPerCell; ++k) sum += withPaper[k] < withSprite[k] ? withPaper[k] : withSprite[k];
        return sum;
    };
    for (int ink = 0; ink < PaletteSize; ++ink) {
        const auto& withSprite = costs[ColorPairIndex[ink][sprite]];
        // Strictly above: a pair of this ink could still equal the best, and the lower ink keeps it anyway.
        if (cost(floors[ink], withSprite) > best.cost) continue;
        for (int paper = 0; paper < PaletteSize; ++paper) {
            const float sum = cost(costs[ColorPairIndex[ink][paper]], withSprite);
            if (sum < best.cost) best = {{ink, paper}, sum};
        }
    }
    return best;
}

void EstimateCells(const LinearPicture& picture, std::span<const std::int32_t> sprites, const LinearPalette& palette,
                   std::vector<CellPlanEstimate>& estimates, std::vector<std::vector<float>>& cellCosts, int first,
                   int last) {
    PairCosts costs;
    InkFloors floors;
    for (int cell = first; cell < last; ++cell) {
        CostsOfCell(PairsOfCell(picture, cell), palette, costs);
        FloorsOfCell(costs, floors);
        for (std::size_t s = 0; s < sprites.size(); ++s) {
            const CellChoice best = BestPairOfCell(costs, floors, sprites[s]);
            estimates[s].plan.cells[cell] = best.colors;
            cellCosts[s][cell] = best.cost;
        }
    }
}

// The blur of BlurredAsSeen: a Gaussian of sigma 1 pixel, taps -3..3.
constexpr int SeenBlurReach = 3;

const std::array<float, 2 * SeenBlurReach + 1>& SeenBlurWeights() {
    static const std::array<float, 2 * SeenBlurReach + 1> weights = [] {
        std::array<float, 2 * SeenBlurReach + 1> w{};
        float sum = 0;
        for (int k = -SeenBlurReach; k <= SeenBlurReach; ++k)
            sum += w[k + SeenBlurReach] = std::exp(-0.5F * static_cast<float>(k * k));
        for (float& v : w) v /= sum;
        return w;
    }();
    return weights;
}

}  // namespace

LinearPicture ToLinearPicture(const ConversionWorkspace& ws) {
    LinearPicture picture(PixelCount);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) picture[PixelIndex(x, y)] = ToLinear(ws.GetWorkPixel(x, y));
    return picture;
}

LinearPicture BlurredAsSeen(const LinearPicture& picture) {
    const auto& weights = SeenBlurWeights();
    const auto blurred = [&](const LinearPicture& from, int x, int y, int stepX, int stepY) {
        LinearRgb sum;
        for (int k = -SeenBlurReach; k <= SeenBlurReach; ++k) {
            const int nx = std::clamp(x + k * stepX, 0, PictureWidth - 1);
            const int ny = std::clamp(y + k * stepY, 0, PictureHeight - 1);
            sum = sum + from[PixelIndex(nx, ny)] * weights[k + SeenBlurReach];
        }
        return sum;
    };
    LinearPicture across(PixelCount);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) across[PixelIndex(x, y)] = blurred(picture, x, y, 1, 0);
    LinearPicture result(PixelCount);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) result[PixelIndex(x, y)] = blurred(across, x, y, 0, 1);
    return result;
}

std::vector<CellPlanEstimate> EstimateCellPlans(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                               const LinearPalette& palette) {
    std::vector<CellPlanEstimate> estimates(sprites.size());
    std::vector<std::vector<float>> cellCosts(sprites.size(), std::vector<float>(CellCount));
    for (std::size_t s = 0; s < sprites.size(); ++s) estimates[s].plan.sprite = sprites[s];

    // The top half of the cells on a second thread, the rest here.
    constexpr int Half = CellCount / 2;
    {
        std::jthread helper;
        int mine = 0;
        try {
            helper = std::jthread([&] { EstimateCells(picture, sprites, palette, estimates, cellCosts, 0, Half); });
            mine = Half;
        } catch (const std::system_error&) {
            // No thread to be had: this one does all the cells, only slower.
        }
        EstimateCells(picture, sprites, palette, estimates, cellCosts, mine, CellCount);
    }
    for (std::size_t s = 0; s < sprites.size(); ++s)
        for (const float cost : cellCosts[s]) estimates[s].cost += cost;
    return estimates;
}

}  // namespace morvalen
