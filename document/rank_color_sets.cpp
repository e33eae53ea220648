#include "document/rank_color_sets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "colour/score.h"
#include "colour/vector_clones.h"
#include "core/palette.h"

namespace morvalen {

namespace {

// The window is reduced to blocks of 4 x 4 pixels, each the mean of its
// pixels in linear light, in CIELAB: about the detail the score's blur keeps.
constexpr int BlockSize = 4;
constexpr int BlocksAcross = PictureWidth / BlockSize;
constexpr int BlocksDown = PictureHeight / BlockSize;
constexpr int BlockCount = BlocksAcross * BlocksDown;
constexpr int PairCount = PaletteSize * (PaletteSize - 1) / 2;
constexpr int Lanes = 8;
static_assert(BlockCount % Lanes == 0);

// A block's estimate is a blend of its distance to the nearest of the three
// colours (what plain quantising shows) and its distance to the triangle they
// span in CIELAB (what dithering can mix from them, if it mixed perfectly).
// Measured on 22 photo windows against the exact score in every dithering
// mode, the even blend put a set within 2 % of the best among its first
// fourteen; either distance alone needed up to a hundred.
constexpr double NearestWeight = 0.5;

// Below this share of its two edges' product, a triangle's area counts as
// nothing: its colours lie on one line and only its edges are left.
constexpr double FlatTriangle = 1e-9;

struct Vec3 {
    double x;
    double y;
    double z;
};

constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
constexpr double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

Vec3 ToVec(LabColor c) { return {c.L, c.a, c.b}; }

std::vector<Vec3> BlockColors(const PackedPicture& adjusted) {
    std::vector<Vec3> blocks(BlockCount);
    constexpr double PixelsPerBlock = BlockSize * BlockSize;
    for (int by = 0; by < BlocksDown; ++by) {
        for (int bx = 0; bx < BlocksAcross; ++bx) {
            double r = 0;
            double g = 0;
            double b = 0;
            for (int y = by * BlockSize; y < (by + 1) * BlockSize; ++y) {
                for (int x = bx * BlockSize; x < (bx + 1) * BlockSize; ++x) {
                    const std::uint32_t p = adjusted[PixelIndex(x, y)];
                    r += ChannelToLinear(static_cast<int>((p >> 16) & 0xFF));
                    g += ChannelToLinear(static_cast<int>((p >> 8) & 0xFF));
                    b += ChannelToLinear(static_cast<int>(p & 0xFF));
                }
            }
            blocks[by * BlocksAcross + bx] = ToVec(LinearToLab(r / PixelsPerBlock, g / PixelsPerBlock, b / PixelsPerBlock));
        }
    }
    return blocks;
}

Vec3 PackedToLab(std::uint32_t c) {
    return ToVec(LinearToLab(ChannelToLinear(static_cast<int>((c >> 16) & 0xFF)),
                             ChannelToLinear(static_cast<int>((c >> 8) & 0xFF)),
                             ChannelToLinear(static_cast<int>(c & 0xFF))));
}

std::array<Vec3, PaletteSize> PaletteLab(const PaletteColors& paletteColors) {
    std::array<Vec3, PaletteSize> lab{};
    for (int i = 0; i < PaletteSize; ++i) lab[i] = PackedToLab(paletteColors[i]);
    return lab;
}

// Index of the pair (i, j), i < j, among all pairs in order.
constexpr int PairIndex(int i, int j) { return i * (2 * PaletteSize - i - 1) / 2 + (j - i - 1); }

double SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const double t = std::clamp(Dot(p - a, d) / Dot(d, d), 0.0, 1.0);
    return Length(p - (a + t * d));
}

// The rows of the tables one set reads.
struct SetTables {
    const float* toA;
    const float* toB;
    const float* toC;
    const float* toAB;
    const float* toBC;
    const float* toAC;
    const float* L;
    const float* a;
    const float* b;
};

// The three colours' triangle, prepared to find a point's barycentric
// coordinates on the triangle's plane (to see whether its nearest point there
// lies inside) and its distance from that plane: corner a, edges e0 = b - a and
// e1 = c - a, the unit normal, the edges' dot products divided by the area term.
struct TriangleTerms {
    float ax, ay, az, e0x, e0y, e0z, e1x, e1y, e1z, nx, ny, nz;
    float d00, d01, d11;
    float outside;  // -1 for a flat triangle, so that no point falls inside it
};

TriangleTerms PrepareTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e0 = b - a;
    const Vec3 e1 = c - a;
    const double d00 = Dot(e0, e0);
    const double d01 = Dot(e0, e1);
    const double d11 = Dot(e1, e1);
    const double area = d00 * d11 - d01 * d01;
    const auto f = [](double v) { return static_cast<float>(v); };
    TriangleTerms t = {f(a.x), f(a.y), f(a.z), f(e0.x), f(e0.y), f(e0.z), f(e1.x), f(e1.y), f(e1.z), 0, 0, 0, 0, 0, 0, -1};
    if (area <= FlatTriangle * d00 * d11) return t;
    const Vec3 n = Cross(e0, e1);
    const Vec3 unit = (1 / Length(n)) * n;
    t.nx = f(unit.x);
    t.ny = f(unit.y);
    t.nz = f(unit.z);
    t.d00 = f(d00 / area);
    t.d01 = f(d01 / area);
    t.d11 = f(d11 / area);
    t.outside = 0;
    return t;
}

struct DistanceSums {
    double nearest;
    double mixed;
};

// Sums over all blocks the distance to the nearest colour and to the triangle.
MORVALEN_VECTOR_CLONES DistanceSums SumDistances(const SetTables& t, const TriangleTerms& tri) {
    // Summed in Lanes separate partial sums, which vector registers hold.
    std::array<float, Lanes> nearest{};
    std::array<float, Lanes> mixed{};
    for (int k0 = 0; k0 < BlockCount; k0 += Lanes) {
        for (int lane = 0; lane < Lanes; ++lane) {
            const int k = k0 + lane;
            nearest[lane] += std::min(std::min(t.toA[k], t.toB[k]), t.toC[k]);
            const float vx = t.L[k] - tri.ax, vy = t.a[k] - tri.ay, vz = t.b[k] - tri.az;
            const float d20 = vx * tri.e0x + vy * tri.e0y + vz * tri.e0z;
            const float d21 = vx * tri.e1x + vy * tri.e1y + vz * tri.e1z;
            const float u = tri.d11 * d20 - tri.d01 * d21 + tri.outside;
            const float w = tri.d00 * d21 - tri.d01 * d20;
            const float toPlane = std::abs(vx * tri.nx + vy * tri.ny + vz * tri.nz);
            const float toEdges = std::min(std::min(t.toAB[k], t.toBC[k]), t.toAC[k]);
            mixed[lane] += u >= 0 && w >= 0 && u + w <= 1 ? toPlane : toEdges;
        }
    }
    DistanceSums sums{0, 0};
    for (int lane = 0; lane < Lanes; ++lane) {
        sums.nearest += nearest[lane];
        sums.mixed += mixed[lane];
    }
    return sums;
}

// The sets in order of their estimates, lowest first, equal ones in their given order.
std::vector<ColorSet> SortedByEstimate(const std::vector<ColorSet>& sets, const std::vector<double>& estimate) {
    std::vector<int> order(sets.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return estimate[x] < estimate[y]; });
    std::vector<ColorSet> ranked;
    ranked.reserve(sets.size());
    for (int s : order) ranked.push_back(sets[s]);
    return ranked;
}

}  // namespace

std::vector<ColorSet> AllColorSets() {
    std::vector<ColorSet> sets;
    sets.reserve(ColorSetCount);
    for (int a = 0; a < PaletteSize; ++a)
        for (int b = a + 1; b < PaletteSize; ++b)
            for (int c = b + 1; c < PaletteSize; ++c) sets.push_back({a, b, c});
    return sets;
}

std::vector<ColorSet> RankColorSets(const PackedPicture& adjusted, const PaletteColors& paletteColors) {
    const std::vector<Vec3> blocks = BlockColors(adjusted);
    const std::array<Vec3, PaletteSize> palette = PaletteLab(paletteColors);

    // Every table is one row of BlockCount floats, so that a set's loop over
    // the blocks runs in vector registers; single precision is plenty for an
    // estimate. The blocks' colours, each block's distance to every colour and
    // to every pair's edge: a set's distances are the least of three entries.
    const auto row = [](std::vector<float>& table, int r) {
        return table.data() + static_cast<std::ptrdiff_t>(r) * BlockCount;
    };
    std::vector<float> lab(3 * static_cast<std::size_t>(BlockCount));
    std::vector<float> toColor(static_cast<std::size_t>(PaletteSize) * BlockCount);
    std::vector<float> toEdge(static_cast<std::size_t>(PairCount) * BlockCount);
    for (int k = 0; k < BlockCount; ++k) {
        row(lab, 0)[k] = static_cast<float>(blocks[k].x);
        row(lab, 1)[k] = static_cast<float>(blocks[k].y);
        row(lab, 2)[k] = static_cast<float>(blocks[k].z);
        for (int i = 0; i < PaletteSize; ++i) row(toColor, i)[k] = static_cast<float>(Length(blocks[k] - palette[i]));
        for (int i = 0; i < PaletteSize; ++i)
            for (int j = i + 1; j < PaletteSize; ++j)
                row(toEdge, PairIndex(i, j))[k] = static_cast<float>(SegmentDistance(blocks[k], palette[i], palette[j]));
    }

    const std::vector<ColorSet> sets = AllColorSets();
    std::vector<double> estimate(sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const auto [a, b, c] = sets[s];
        const SetTables tables = {row(toColor, a), row(toColor, b),          row(toColor, c),
                                  row(toEdge, PairIndex(a, b)), row(toEdge, PairIndex(b, c)), row(toEdge, PairIndex(a, c)),
                                  row(lab, 0), row(lab, 1), row(lab, 2)};
        const auto [nearestSum, mixedSum] = SumDistances(tables, PrepareTriangle(palette[a], palette[b], palette[c]));
        estimate[s] = NearestWeight * nearestSum + (1 - NearestWeight) * mixedSum;
    }

    return SortedByEstimate(sets, estimate);
}

std::vector<ColorSet> RankFewColorSets(const PackedPicture& adjusted, const PaletteColors& paletteColors) {
    // The distinct colours and how many pixels have each; a run of one colour
    // is counted without a search.
    std::vector<std::uint32_t> colors;
    std::vector<int> counts;
    std::size_t last = 0;
    for (const std::uint32_t p : adjusted) {
        if (!colors.empty() && colors[last] == p) {
            ++counts[last];
            continue;
        }
        last = static_cast<std::size_t>(std::find(colors.begin(), colors.end(), p) - colors.begin());
        if (last == colors.size()) {
            if (colors.size() == FewColors) return {};
            colors.push_back(p);
            counts.push_back(0);
        }
        ++counts[last];
    }

    const std::array<Vec3, PaletteSize> palette = PaletteLab(paletteColors);
    std::vector<std::array<double, PaletteSize>> toColor(colors.size());
    for (std::size_t k = 0; k < colors.size(); ++k)
        for (int i = 0; i < PaletteSize; ++i) toColor[k][i] = counts[k] * Length(PackedToLab(colors[k]) - palette[i]);

    const std::vector<ColorSet> sets = AllColorSets();
    std::vector<double> estimate(sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const auto [a, b, c] = sets[s];
        for (const auto& d : toColor) estimate[s] += std::min({d[a], d[b], d[c]});
    }
    return SortedByEstimate(sets, estimate);
}

}  // namespace morvalen
