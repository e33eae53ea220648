#include "colour/cell_colors.h"

#include "colour/mix_cost.h"
#include "colour/vector_clones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <memory>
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
            const float grain = GrainShare * GrainSpread2(mix.span);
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

// A cell's cost, given its pixel pairs' costs with the ink and paper and with
// the ink and sprite colour: each pair takes whichever encoding costs less.
inline float CostOfEncodings(const std::array<float, PairsPerCell>& withPaper,
                             const std::array<float, PairsPerCell>& withSprite) {
    float sum = 0;
    for (int k = 0; k < PairsPerCell; ++k) sum += withPaper[k] < withSprite[k] ? withPaper[k] : withSprite[k];
    return sum;
}

// The ink and paper of lowest cost under this sprite colour; on equal costs
// the lower ink, then the lower paper.
MORVALEN_VECTOR_CLONES CellChoice BestPairOfCell(const PairCosts& costs, const InkFloors& floors, int sprite) {
    CellChoice best{{0, 0}, std::numeric_limits<float>::infinity()};
    for (int ink = 0; ink < PaletteSize; ++ink) {
        const auto& withSprite = costs[ColorPairIndex[ink][sprite]];
        // Strictly above: a pair of this ink could still equal the best, and the lower ink keeps it anyway.
        if (CostOfEncodings(floors[ink], withSprite) > best.cost) continue;
        for (int paper = 0; paper < PaletteSize; ++paper) {
            const float sum = CostOfEncodings(costs[ColorPairIndex[ink][paper]], withSprite);
            if (sum < best.cost) best = {{ink, paper}, sum};
        }
    }
    return best;
}

// The sum over the sampled cells from first to last of each sprite colour's
// least cell cost: every spacing-th cell of each row, each row shifted by
// half the spacing from the one above.
void SpriteCostsOfCells(const LinearPicture& picture, std::span<const std::int32_t> sprites, int spacing,
                        const LinearPalette& palette, std::vector<double>& sums, int first, int last) {
    PairCosts costs;
    InkFloors floors;
    for (int cell = first; cell < last; ++cell) {
        if ((cell % CellsAcross + (cell / CellsAcross) * (spacing / 2)) % spacing != 0) continue;
        CostsOfCell(PairsOfCell(picture, cell), palette, costs);
        FloorsOfCell(costs, floors);
        for (std::size_t s = 0; s < sprites.size(); ++s) sums[s] += BestPairOfCell(costs, floors, sprites[s]).cost;
    }
}

// How many pairs of lowest cost each cell may choose among when it agrees
// with its neighbours, how many sweeps settle the choice, how much a miss
// that changes at an edge weighs against the cells' own costs, and how much
// a change of colours does where the picture is smooth across the edge:
// measured on photo windows by the seen difference, clash and two outside
// judges of picture quality.
constexpr int LowestPerCell = 8;
// Besides them, the cell's picks given (both ways round: the ink is the
// colour that may sit beside the sprite colour).
constexpr int PickedPerCell = 2;
constexpr int CandidatesPerCell = LowestPerCell + PickedPerCell;
constexpr int AgreementSweeps = 8;
constexpr int AgreementRounds = 3;
constexpr float EdgeMismatchWeight = 20.0F;
constexpr float ColourChangeWeight = 0.01F;
// How far apart (on the opponent axes, visibility-weighted) the picture's two
// sides of an edge are where a change of colours there weighs half.
constexpr float SmoothEdgeReach = 0.01F;

// The pixel pairs next to each edge of a cell: a column of eight along the
// left and right edges, a row of four along the top and bottom.
constexpr int PairsAcross = CellSize / 2;

// Means along each of a cell's edges, over the pixel pairs next to it, on the
// opponent axes, weighted by the root of the visibility as the cost weighs
// them: of what a pair of colours misses (the nearest mix of each pixel
// pair's encoding less the pixels), or of the picture itself.
struct EdgeMeans {
    Opponent left;
    Opponent right;
    Opponent top;
    Opponent bottom;
};

struct Candidate {
    CellColors colors;
    float cost;
    EdgeMeans misses;
};

// The share of p's ink and paper that q does not have: 0 for the same
// colours, 1 for none in common.
float ColourChange(const CellColors& p, const CellColors& q) {
    const auto has = [&](int colour) { return colour == q.ink || colour == q.paper ? 1.0F : 0.0F; };
    return 1.0F - (has(p.ink) + has(p.paper)) / 2;
}

using CellCandidates = std::array<Candidate, CandidatesPerCell>;

// The CandidatesPerCell pairs of lowest cost under this sprite colour,
// lowest first; on equal costs the lower ink, then the lower paper.
using LowestPairs = std::array<CellChoice, LowestPerCell>;

MORVALEN_VECTOR_CLONES void LowestPairsOfCell(const PairCosts& costs, const InkFloors& floors, int sprite,
                                               LowestPairs& lowest) {
    lowest.fill({{0, 0}, std::numeric_limits<float>::infinity()});
    for (int ink = 0; ink < PaletteSize; ++ink) {
        const auto& withSprite = costs[ColorPairIndex[ink][sprite]];
        if (CostOfEncodings(floors[ink], withSprite) >= lowest.back().cost) continue;
        for (int paper = 0; paper < PaletteSize; ++paper) {
            const float sum = CostOfEncodings(costs[ColorPairIndex[ink][paper]], withSprite);
            if (sum >= lowest.back().cost) continue;
            int at = LowestPerCell - 1;
            for (; at > 0 && lowest[at - 1].cost > sum; --at) lowest[at] = lowest[at - 1];
            lowest[at] = {{ink, paper}, sum};
        }
    }
}

// The means along each edge of value(row, across), a pixel pair's Opponent.
template <typename Value>
EdgeMeans AlongEdges(Value&& value) {
    EdgeMeans means{};
    const auto add = [](Opponent& sum, Opponent o, float share) {
        sum = {sum.l + o.l * share, sum.a + o.a * share, sum.b + o.b * share};
    };
    for (int row = 0; row < CellSize; ++row) {
        add(means.left, value(row, 0), 1.0F / CellSize);
        add(means.right, value(row, PairsAcross - 1), 1.0F / CellSize);
    }
    for (int across = 0; across < PairsAcross; ++across) {
        add(means.top, value(0, across), 1.0F / PairsAcross);
        add(means.bottom, value(CellSize - 1, across), 1.0F / PairsAcross);
    }
    return means;
}

// The candidates of the lowest pairs and of the cell's picks, with their misses along the cell's
// edges: each pixel pair takes the encoding of lower cost, as the cost counts it.
void CandidatesOfCell(const CellPairs& pairs, const PairCosts& costs, const LinearPalette& palette, int sprite,
                      const LowestPairs& lowest, const std::array<std::uint8_t, 2>& pick, CellCandidates& candidates) {
    std::array<CellChoice, CandidatesPerCell> offered{};
    std::copy(lowest.begin(), lowest.end(), offered.begin());
    const std::array<CellColors, PickedPerCell> picked = {CellColors{pick[0], pick[1]}, CellColors{pick[1], pick[0]}};
    for (int n = 0; n < PickedPerCell; ++n) {
        const CellColors& colors = picked[n];
        offered[LowestPerCell + n] = {colors, CostOfEncodings(costs[ColorPairIndex[colors.ink][colors.paper]],
                                                              costs[ColorPairIndex[colors.ink][sprite]])};
    }
    for (int n = 0; n < CandidatesPerCell; ++n) {
        Candidate& c = candidates[n];
        c.colors = offered[n].colors;
        c.cost = offered[n].cost;
        const Mix withPaper(palette[c.colors.ink], palette[c.colors.paper]);
        const Mix withSprite(palette[c.colors.ink], palette[sprite]);
        const auto& paperCosts = costs[ColorPairIndex[c.colors.ink][c.colors.paper]];
        const auto& spriteCosts = costs[ColorPairIndex[c.colors.ink][sprite]];
        const auto miss = [&](int row, int across) {
            const int k = row * PairsAcross + across;
            const Mix& mix = paperCosts[k] <= spriteCosts[k] ? withPaper : withSprite;
            const float dl = pairs.l[k] - mix.start.l;
            const float da = pairs.a[k] - mix.start.a;
            const float db = pairs.b[k] - mix.start.b;
            float t = (dl * mix.span.l + da * mix.span.a + db * mix.span.b) * mix.inverse;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const float weight = std::sqrt(pairs.visibility[k]);
            return Opponent{(t * mix.span.l - dl) * weight, (t * mix.span.a - da) * weight,
                            (t * mix.span.b - db) * weight};
        };
        c.misses = AlongEdges(miss);
    }
}

// The picture itself along the cell's edges.
EdgeMeans PictureAlongEdges(const CellPairs& pairs) {
    return AlongEdges([&](int row, int across) {
        const int k = row * PairsAcross + across;
        const float weight = std::sqrt(pairs.visibility[k]);
        return Opponent{pairs.l[k] * weight, pairs.a[k] * weight, pairs.b[k] * weight};
    });
}

// How far two cells' misses differ along their shared edge, over the
// length of the edge in pixel pairs.
float Mismatch(Opponent p, Opponent q, int length) {
    const float dl = p.l - q.l;
    const float da = p.a - q.a;
    const float db = p.b - q.b;
    return static_cast<float>(length) * (dl * dl + da * da + db * db);
}

// The choice of one candidate per cell that agrees with its neighbours.
// Re-choosing one cell at a time given its neighbours settles quickly but
// leaves whole regions of another pair standing, each cell of which agrees
// with the others; so regions of cells that share a pair are also offered,
// as one, the pair of each region beside them, where every cell of the region
// has it among its candidates.
// How smooth the picture is across each cell's right and lower edge, 1 where
// both sides are alike and toward 0 as they differ: where a change of the
// cells' colours weighs.
using EdgeSmoothness = std::vector<std::array<float, 2>>;

EdgeSmoothness SmoothnessOf(const std::vector<EdgeMeans>& picture) {
    EdgeSmoothness smoothness(CellCount, {0, 0});
    const auto smooth = [](Opponent p, Opponent q) {
        return 1 / (1 + Mismatch(p, q, 1) / (SmoothEdgeReach * SmoothEdgeReach));
    };
    for (int cell = 0; cell < CellCount; ++cell) {
        if (cell % CellsAcross + 1 < CellsAcross) smoothness[cell][0] = smooth(picture[cell].right, picture[cell + 1].left);
        if (cell / CellsAcross + 1 < CellsDown)
            smoothness[cell][1] = smooth(picture[cell].bottom, picture[cell + CellsAcross].top);
    }
    return smoothness;
}

class Agreement {
public:
    Agreement(const CellCandidates* candidates, const EdgeSmoothness& smoothness)
        : candidates_(candidates), smoothness_(smoothness), chosen_(CellCount, 0), unsettled_(CellCount, true) {}

    std::vector<int> Settle() {
        for (int round = 0; round < AgreementRounds; ++round) {
            for (int sweep = 0; sweep < AgreementSweeps && Sweep(); ++sweep) {
            }
            if (!MoveRegions()) break;
        }
        return chosen_;
    }

private:
    // The mismatch of cell a taking candidate ka beside cell b taking kb; b
    // lies right of a or below it.
    // Besides, a change of colours weighs where the picture is smooth across the edge.
    float EdgeMismatch(int a, int ka, int b, int kb) const {
        const EdgeMeans& first = candidates_[a][ka].misses;
        const EdgeMeans& second = candidates_[b][kb].misses;
        const bool across = b == a + 1;
        const int length = across ? CellSize : PairsAcross;
        const float change = ColourChangeWeight * static_cast<float>(length) * smoothness_[a][across ? 0 : 1] *
                             ColourChange(candidates_[a][ka].colors, candidates_[b][kb].colors);
        return change + EdgeMismatchWeight * (across ? Mismatch(first.right, second.left, length)
                                                     : Mismatch(first.bottom, second.top, length));
    }

    // The neighbours of cell, -1 beyond the picture's edge: left, right, above, below.
    static std::array<int, 4> Neighbours(int cell) {
        const int across = cell % CellsAcross;
        const int down = cell / CellsAcross;
        return {across > 0 ? cell - 1 : -1, across + 1 < CellsAcross ? cell + 1 : -1,
                down > 0 ? cell - CellsAcross : -1, down + 1 < CellsDown ? cell + CellsAcross : -1};
    }

    // Cell's own cost with candidate k and its mismatches with the neighbours'
    // choices; choice gives the candidate of every other cell.
    template <typename Choice>
    float Energy(int cell, int k, Choice&& choice) const {
        float energy = candidates_[cell][k].cost;
        for (const int n : Neighbours(cell)) {
            if (n < 0) continue;
            energy += n > cell ? EdgeMismatch(cell, k, n, choice(n)) : EdgeMismatch(n, choice(n), cell, k);
        }
        return energy;
    }

    // Re-chooses every cell whose neighbours changed since it was last
    // chosen, given their choices; whether any changed.
    bool Sweep() {
        bool changed = false;
        const auto current = [&](int n) { return chosen_[n]; };
        for (int cell = 0; cell < CellCount; ++cell) {
            if (!unsettled_[cell]) continue;
            unsettled_[cell] = false;
            int best = chosen_[cell];
            float bestEnergy = Energy(cell, best, current);
            for (int k = 0; k < CandidatesPerCell; ++k) {
                const float energy = Energy(cell, k, current);
                if (energy < bestEnergy) {
                    bestEnergy = energy;
                    best = k;
                }
            }
            if (best != chosen_[cell]) {
                Choose(cell, best);
                changed = true;
            }
        }
        return changed;
    }

    // Gives cell candidate k, and its neighbours a new look at their choices.
    void Choose(int cell, int k) {
        chosen_[cell] = k;
        for (const int n : Neighbours(cell))
            if (n >= 0) unsettled_[n] = true;
    }

    const CellColors& PairOf(int cell) const { return candidates_[cell][chosen_[cell]].colors; }

    // The place of colors among the candidates of cell, or -1.
    int PlaceOf(int cell, const CellColors& colors) const {
        for (int k = 0; k < CandidatesPerCell; ++k)
            if (candidates_[cell][k].colors == colors) return k;
        return -1;
    }

    // Offers each region of cells that share a pair the pair of each region
    // beside it; takes the offer that lowers the energy most. Whether any was taken.
    bool MoveRegions() {
        bool moved = false;
        std::vector<int> region(CellCount, -1);  // the region of each cell, once found
        std::vector<int> proposed(CellCount, -1);
        std::vector<int> members;
        std::vector<CellColors> offers;
        for (int start = 0; start < CellCount; ++start) {
            if (region[start] >= 0) continue;
            // The region of start: the cells reached through neighbours of the same pair.
            members.assign(1, start);
            region[start] = start;
            for (std::size_t m = 0; m < members.size(); ++m)
                for (const int n : Neighbours(members[m]))
                    if (n >= 0 && region[n] < 0 && PairOf(n) == PairOf(start)) {
                        region[n] = start;
                        members.push_back(n);
                    }
            offers.clear();
            for (const int cell : members)
                for (const int n : Neighbours(cell))
                    if (n >= 0 && PairOf(n) != PairOf(start) &&
                        std::find(offers.begin(), offers.end(), PairOf(n)) == offers.end())
                        offers.push_back(PairOf(n));

            const auto choiceWith = [&](int n) { return proposed[n] >= 0 ? proposed[n] : chosen_[n]; };
            const auto regionEnergy = [&]() {
                float energy = 0;
                for (const int cell : members) {
                    energy += candidates_[cell][choiceWith(cell)].cost;
                    for (const int n : Neighbours(cell)) {
                        if (n < 0 || (region[n] == start && n < cell)) continue;  // an inner edge, counted once
                        energy += n > cell ? EdgeMismatch(cell, choiceWith(cell), n, choiceWith(n))
                                           : EdgeMismatch(n, choiceWith(n), cell, choiceWith(cell));
                    }
                }
                return energy;
            };
            const float before = regionEnergy();
            float best = before;
            std::vector<int> bestChoice;
            for (const CellColors& offer : offers) {
                bool everyCell = true;
                for (const int cell : members) {
                    proposed[cell] = PlaceOf(cell, offer);
                    everyCell &= proposed[cell] >= 0;
                }
                if (everyCell) {
                    const float energy = regionEnergy();
                    if (energy < best) {
                        best = energy;
                        bestChoice.clear();
                        for (const int cell : members) bestChoice.push_back(proposed[cell]);
                    }
                }
                for (const int cell : members) proposed[cell] = -1;
            }
            if (!bestChoice.empty()) {
                for (std::size_t m = 0; m < members.size(); ++m) Choose(members[m], bestChoice[m]);
                moved = true;
            }
        }
        return moved;
    }

    const CellCandidates* candidates_;  // CellCount of them
    const EdgeSmoothness& smoothness_;
    std::vector<int> chosen_;
    std::vector<bool> unsettled_;  // whether a neighbour changed since the cell was last chosen
};

// Runs cellWork(first, last) over the top half of the cells on a second
// thread and the rest on this one.
template <typename CellWork>
void OnTwoThreads(CellWork&& cellWork) {
    constexpr int Half = CellCount / 2;
    std::jthread helper;
    int mine = 0;
    try {
        helper = std::jthread([&] { cellWork(0, Half); });
        mine = Half;
    } catch (const std::system_error&) {
        // No thread to be had: this one does all the cells, only slower.
    }
    cellWork(mine, CellCount);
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

LinearPicture ToLinearPicture(const PackedPicture& picture) {
    LinearPicture linear(PixelCount);
    std::transform(picture.begin(), picture.end(), linear.begin(), ToLinear);
    return linear;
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

std::vector<std::int32_t> RankSpriteColors(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                           int spacing, const LinearPalette& palette) {
    std::vector<double> top(sprites.size());
    std::vector<double> bottom(sprites.size());
    OnTwoThreads([&](int first, int last) {
        SpriteCostsOfCells(picture, sprites, spacing, palette, first == 0 ? top : bottom, first, last);
    });
    std::vector<std::size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return top[a] + bottom[a] < top[b] + bottom[b]; });
    std::vector<std::int32_t> ranked;
    for (const std::size_t s : order) ranked.push_back(sprites[s]);
    return ranked;
}

std::vector<CellPlanEstimate> AgreeingCellPlans(const LinearPicture& picture, std::span<const std::int32_t> sprites,
                                               const LinearPalette& palette, const CellPicks& picks) {
    // [sprite][cell]
    std::vector<std::unique_ptr<CellCandidates[]>> candidates;
    for (std::size_t s = 0; s < sprites.size(); ++s)
        candidates.push_back(std::unique_ptr<CellCandidates[]>(new CellCandidates[CellCount]));
    std::vector<EdgeMeans> alongEdges(CellCount);
    OnTwoThreads([&](int first, int last) {
        PairCosts costs;
        InkFloors floors;
        LowestPairs lowest;
        for (int cell = first; cell < last; ++cell) {
            const CellPairs pairs = PairsOfCell(picture, cell);
            alongEdges[cell] = PictureAlongEdges(pairs);
            CostsOfCell(pairs, palette, costs);
            FloorsOfCell(costs, floors);
            for (std::size_t s = 0; s < sprites.size(); ++s) {
                LowestPairsOfCell(costs, floors, sprites[s], lowest);
                CandidatesOfCell(pairs, costs, palette, sprites[s], lowest, picks[cell], candidates[s][cell]);
            }
        }
    });
    const EdgeSmoothness smoothness = SmoothnessOf(alongEdges);
    std::vector<CellPlanEstimate> plans(sprites.size());
    for (std::size_t s = 0; s < sprites.size(); ++s) {
        const std::vector<int> chosen = Agreement(candidates[s].get(), smoothness).Settle();
        plans[s].plan.sprite = sprites[s];
        for (int cell = 0; cell < CellCount; ++cell) {
            const Candidate& c = candidates[s][cell][chosen[cell]];
            plans[s].plan.cells[cell] = c.colors;
            plans[s].cost += c.cost;
        }
    }
    return plans;
}

}  // namespace morvalen
