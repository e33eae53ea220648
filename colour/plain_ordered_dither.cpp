#include "colour/plain_ordered_dither.h"

#include <limits>

#include "colour/linear_light.h"
#include "colour/ordered_matrices.h"

namespace morvalen {

namespace {

constexpr int BayerSize = 4;
constexpr double BayerLevels = BayerSize * BayerSize;
constexpr double ChannelSteps = 255;

using Point = std::array<double, 3>;

Point InSpace(std::uint32_t packed, DitherSpace space) {
    if (space == DitherSpace::Linear) {
        const LinearRgb c = ToLinear(packed);
        return {c.r, c.g, c.b};
    }
    return {static_cast<double>((packed >> 16) & 0xFF), static_cast<double>((packed >> 8) & 0xFF),
            static_cast<double>(packed & 0xFF)};
}

double Distance2(const Point& p, const Point& q) {
    const double r = p[0] - q[0];
    const double g = p[1] - q[1];
    const double b = p[2] - q[2];
    return r * r + g * g + b * b;
}

// Every pixel of the window with its threshold added, in the chosen space.
std::vector<Point> Thresholded(const PackedPicture& source, const OrderedThresholds& thresholds) {
    // In linear light the spread counts steps of 1/255, as in sRGB 8-bit steps.
    const double unit = thresholds.space == DitherSpace::Linear ? 1 / ChannelSteps : 1;
    std::vector<Point> targets(PixelCount);
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const int t = Dither4x4[y % BayerSize][x % BayerSize] - 1;
            const double offset = ((t + 0.5) / BayerLevels - 0.5) * thresholds.spread * unit;
            Point p = InSpace(source[PixelIndex(x, y)], thresholds.space);
            for (double& channel : p) channel += offset;
            targets[PixelIndex(x, y)] = p;
        }
    }
    return targets;
}

using SpacePalette = std::array<Point, PaletteSize>;

SpacePalette PaletteInSpace(const PaletteColors& palette, DitherSpace space) {
    SpacePalette points{};
    for (int c = 0; c < PaletteSize; ++c) points[c] = InSpace(palette[c], space);
    return points;
}

// The first dithering, over the whole palette, counted per cell; every tie
// goes to the lower colour number.
CellPicks PicksOf(const std::vector<Point>& targets, const SpacePalette& palette) {
    std::vector<std::array<int, PaletteSize>> uses(CellCount, std::array<int, PaletteSize>{});
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            const Point& p = targets[PixelIndex(x, y)];
            int nearest = 0;
            for (int c = 1; c < PaletteSize; ++c)
                if (Distance2(p, palette[c]) < Distance2(p, palette[nearest])) nearest = c;
            ++uses[CellIndexOf(x, y)][nearest];
        }
    }
    CellPicks picks{};
    for (int cell = 0; cell < CellCount; ++cell) {
        const auto& count = uses[cell];
        int first = 0;
        for (int c = 1; c < PaletteSize; ++c)
            if (count[c] > count[first]) first = c;
        int second = first;
        for (int c = 0; c < PaletteSize; ++c)
            if (c != first && count[c] > 0 && (second == first || count[c] > count[second])) second = c;
        picks[cell] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
    }
    return picks;
}

enum Role { Ink, Paper, Sprite };

// The seven looks a pixel pair may show: paper never beside the sprite colour.
constexpr std::array<std::array<Role, 2>, 7> Looks = {{
    {Ink, Ink}, {Ink, Paper}, {Paper, Ink}, {Paper, Paper}, {Ink, Sprite}, {Sprite, Ink}, {Sprite, Sprite}}};

// Calls pair(x, y, n) for the n-th pixel pair of the cell, rows top first.
template <typename PairCall>
void ForEachPair(int cell, PairCall pair) {
    const int left = cell % CellsAcross * CellSize;
    const int top = cell / CellsAcross * CellSize;
    int n = 0;
    for (int y = top; y < top + CellSize; ++y)
        for (int x = left; x < left + CellSize; x += 2) pair(x, y, n++);
}

struct CellDither {
    double error = 0;
    std::array<std::array<Role, 2>, CellSize * CellSize / 2> pairs{};  // pairs of the cell, rows top first
};

// The cell's pairs each in its nearest look under these roles.
CellDither DitherCell(const std::vector<Point>& targets, int cell, const std::array<Point, 3>& roles) {
    CellDither out;
    ForEachPair(cell, [&](int x, int y, int pair) {
        std::array<double, 3> d0{};
        std::array<double, 3> d1{};
        for (int r = 0; r < 3; ++r) {
            d0[r] = Distance2(targets[PixelIndex(x, y)], roles[r]);
            d1[r] = Distance2(targets[PixelIndex(x + 1, y)], roles[r]);
        }
        double best = std::numeric_limits<double>::infinity();
        for (const auto& look : Looks) {
            const double e = d0[look[0]] + d1[look[1]];
            if (e < best) {
                best = e;
                out.pairs[pair] = look;
            }
        }
        out.error += best;
    });
    return out;
}

}  // namespace

CellPicks MostUsedPerCell(const PackedPicture& source, const PaletteColors& palette,
                          const OrderedThresholds& thresholds) {
    return PicksOf(Thresholded(source, thresholds), PaletteInSpace(palette, thresholds.space));
}

PlainDither PlainOrderedDither(const PackedPicture& source, const PaletteColors& palette,
                               const OrderedThresholds& thresholds, std::int32_t sprite) {
    const std::vector<Point> targets = Thresholded(source, thresholds);
    const SpacePalette points = PaletteInSpace(palette, thresholds.space);
    const CellPicks picks = PicksOf(targets, points);
    PlainDither out{std::vector<std::uint8_t>(PixelCount), ColorPlan{}};
    out.plan.sprite = sprite;
    for (int cell = 0; cell < CellCount; ++cell) {
        const int a = picks[cell][0];
        const int b = picks[cell][1];
        // The more used colour is the ink unless the other way round is strictly better.
        CellColors colors{a, b};
        CellDither best = DitherCell(targets, cell, {points[a], points[b], points[sprite]});
        if (a != b) {
            CellDither swapped = DitherCell(targets, cell, {points[b], points[a], points[sprite]});
            if (swapped.error < best.error) {
                best = swapped;
                colors = {b, a};
            }
        }
        out.plan.cells[cell] = colors;
        const std::array<std::int32_t, 3> number = {colors.ink, colors.paper, sprite};
        ForEachPair(cell, [&](int x, int y, int pair) {
            out.shown[PixelIndex(x, y)] = static_cast<std::uint8_t>(number[best.pairs[pair][0]]);
            out.shown[PixelIndex(x + 1, y)] = static_cast<std::uint8_t>(number[best.pairs[pair][1]]);
        });
    }
    return out;
}

}  // namespace morvalen
