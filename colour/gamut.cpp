#include "colour/gamut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include "colour/cie94.h"
#include "colour/cielab.h"

namespace morvalen {

namespace {

// How far off a plane a colour may lie and still count as on it (linear
// light), and how nearly three colours may lie on a line and still make a
// plane.
constexpr float FacetTolerance = 1e-5F;
constexpr float LineTolerance = 1e-6F;

LinearRgb Cross(LinearRgb p, LinearRgb q) { return {p.g * q.b - p.b * q.g, p.b * q.r - p.r * q.b, p.r * q.g - p.g * q.r}; }
float Dot(LinearRgb p, LinearRgb q) { return p.r * q.r + p.g * q.g + p.b * q.b; }

// Small double-precision vectors and matrices for the search of the nearest point.
using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 Sub(const Vec3& p, const Vec3& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }
Vec3 Add(const Vec3& p, const Vec3& q) { return {p[0] + q[0], p[1] + q[1], p[2] + q[2]}; }
Vec3 Scale(const Vec3& p, double k) { return {p[0] * k, p[1] * k, p[2] * k}; }
double Dot3(const Vec3& p, const Vec3& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
Vec3 Apply(const Mat3& m, const Vec3& v) { return {Dot3(m[0], v), Dot3(m[1], v), Dot3(m[2], v)}; }
Vec3 ToVec(LinearRgb c) { return {c.r, c.g, c.b}; }
Vec3 ToVec(const LabColor& c) { return {c.L, c.a, c.b}; }

// How CIELAB changes with linear light near c.
Mat3 LabJacobian(const Vec3& c) {
    // dL = 116 df(y), da = 500 (df(x) - df(y)), db = 200 (df(y) - df(z)).
    constexpr Mat3 FromF = {{{0, LightnessScale, 0}, {AScale, -AScale, 0}, {0, BScale, -BScale}}};
    const Vec3 xyz = Apply(SrgbToXyz, c);
    Mat3 dF{};  // df(X / Xn) / d(linear rgb), by axis
    for (int axis = 0; axis < 3; ++axis) {
        const double slope = LabFSlope(xyz[axis] / WhitePoint[axis]) / WhitePoint[axis];
        dF[axis] = Scale(SrgbToXyz[axis], slope);
    }
    Mat3 j{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            j[row][col] = FromF[row][0] * dF[0][col] + FromF[row][1] * dF[1][col] + FromF[row][2] * dF[2][col];
    return j;
}

// The barycentric weights of the point of triangle abc nearest to p, by the
// region of the triangle's plane that p projects into.
Vec3 NearestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = Sub(b, a);
    const Vec3 ac = Sub(c, a);
    const Vec3 ap = Sub(p, a);
    const double d1 = Dot3(ab, ap);
    const double d2 = Dot3(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    const Vec3 bp = Sub(p, b);
    const double d3 = Dot3(ab, bp);
    const double d4 = Dot3(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vec3 cp = Sub(p, c);
    const double d5 = Dot3(ab, cp);
    const double d6 = Dot3(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const double denominator = 1 / (va + vb + vc);
    const double v = vb * denominator;
    const double w = vc * denominator;
    return {1 - v - w, v, w};
}

// Gauss-Newton steps: each takes CIELAB as linear near the point found so
// far and moves to the boundary point nearest the colour under that map.
// The map bends little over the distances involved; a few steps settle.
constexpr int NearestSteps = 6;
constexpr std::size_t DescentStarts = 2;

// The lattice of sRGB values on which ToGamutPicture works out nearest
// points: 16 values per channel, 0 to 255 in steps of 17.
constexpr int LatticeStep = 17;
constexpr int LatticeSize = 255 / LatticeStep + 1;

constexpr std::array<int, 3> ChannelShift = {16, 8, 0};  // red, green, blue

// The 8-bit sRGB value whose linear light lies nearest to v.
std::uint32_t EncodeChannel(float v) {
    const auto& table = LinearChannelTable();
    const auto above = std::lower_bound(table.begin(), table.end(), v);
    if (above == table.begin()) return 0;
    if (above == table.end()) return 255;
    const auto high = static_cast<std::uint32_t>(above - table.begin());
    return v - *(above - 1) < *above - v ? high - 1 : high;
}

std::uint32_t ToPacked(LinearRgb c) {
    return EncodeChannel(c.r) << ChannelShift[0] | EncodeChannel(c.g) << ChannelShift[1] | EncodeChannel(c.b);
}

}  // namespace

std::vector<GamutFacet> GamutFacets(const LinearPalette& palette) {
    std::vector<GamutFacet> facets;
    for (int i = 0; i < PaletteSize; ++i)
        for (int j = i + 1; j < PaletteSize; ++j)
            for (int k = j + 1; k < PaletteSize; ++k) {
                LinearRgb normal = Cross(palette[j] - palette[i], palette[k] - palette[i]);
                const float length2 = Dot(normal, normal);
                if (length2 < LineTolerance) continue;  // the three lie on a line
                // A unit normal, so that the tolerance is a distance in linear light.
                normal = normal * (1 / std::sqrt(length2));
                float offset = Dot(normal, palette[i]);
                int above = 0;
                int below = 0;
                for (const LinearRgb& c : palette) {
                    const float side = Dot(normal, c) - offset;
                    above += side > FacetTolerance;
                    below += side < -FacetTolerance;
                }
                if (above > 0 && below > 0) continue;  // a plane through the inside
                if (above > 0) {
                    normal = normal * -1;
                    offset = -offset;
                }
                facets.push_back({{palette[i], palette[j], palette[k]}, normal, offset});
            }
    return facets;
}

bool InGamut(const std::vector<GamutFacet>& facets, LinearRgb colour) {
    return std::all_of(facets.begin(), facets.end(),
                       [&](const GamutFacet& f) { return Dot(f.normal, colour) <= f.offset + FacetTolerance; });
}

namespace {

// Gauss-Newton steps from a point of the boundary toward the boundary point
// nearest to target in CIELAB.
Vec3 DescendToNearest(const std::vector<GamutFacet>& facets, const Vec3& target, Vec3 at) {
    Vec3 atLab = ToVec(LinearToLab(at[0], at[1], at[2]));
    for (int step = 0; step < NearestSteps; ++step) {
        // Near at, CIELAB is atLab + J (x - at): the point x of the boundary
        // nearest to target is the one whose J x is nearest to aim.
        const Mat3 j = LabJacobian(at);
        const Vec3 aim = Add(Sub(target, atLab), Apply(j, at));
        double best = std::numeric_limits<double>::infinity();
        Vec3 nearest = at;
        for (const GamutFacet& f : facets) {
            const Vec3 a = ToVec(f.corners[0]);
            const Vec3 b = ToVec(f.corners[1]);
            const Vec3 c = ToVec(f.corners[2]);
            const Vec3 w = NearestOnTriangle(aim, Apply(j, a), Apply(j, b), Apply(j, c));
            const Vec3 x = Add(Add(Scale(a, w[0]), Scale(b, w[1])), Scale(c, w[2]));
            const Vec3 miss = Sub(Apply(j, x), aim);
            const double distance2 = Dot3(miss, miss);
            if (distance2 < best) {
                best = distance2;
                nearest = x;
            }
        }
        at = nearest;
        atLab = ToVec(LinearToLab(at[0], at[1], at[2]));
    }
    return at;
}

}  // namespace

LinearRgb NearestInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour) {
    if (InGamut(facets, colour)) return colour;
    const Vec3 target = ToVec(LinearToLab(colour.r, colour.g, colour.b));
    const auto distance2 = [&](const Vec3& c) {
        const Vec3 miss = Sub(ToVec(LinearToLab(c[0], c[1], c[2])), target);
        return Dot3(miss, miss);
    };
    // The distance to the boundary in CIELAB may have more than one valley:
    // the descent starts from each of the palette colours nearest to the
    // colour, and the nearest point it reaches is kept.
    std::vector<Vec3> corners;
    for (const GamutFacet& f : facets)
        for (const LinearRgb& corner : f.corners)
            if (std::find(corners.begin(), corners.end(), ToVec(corner)) == corners.end()) corners.push_back(ToVec(corner));
    const auto starts = std::min(corners.size(), DescentStarts);
    std::partial_sort(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(starts), corners.end(),
                      [&](const Vec3& p, const Vec3& q) { return distance2(p) < distance2(q); });
    Vec3 best = corners.front();
    double bestDistance2 = distance2(best);
    for (std::size_t k = 0; k < starts; ++k) {
        const Vec3 reached = DescendToNearest(facets, target, corners[k]);
        if (distance2(reached) < bestDistance2) {
            bestDistance2 = distance2(reached);
            best = reached;
        }
    }
    return {static_cast<float>(best[0]), static_cast<float>(best[1]), static_cast<float>(best[2])};
}

namespace {

// A colour out of reach moves in a straight line toward the grey of its own
// lightness, to where the line meets the gamut: only chroma gives way, and
// nearby colours move to nearby points (the lattice below interpolates the
// moves). Moving toward a darker or lighter grey instead, to keep more
// chroma, measured worse on photo windows. The meeting point is found by halving.
constexpr int LineHalvings = 20;

}  // namespace

LinearRgb HueKeptInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour) {
    if (InGamut(facets, colour)) return colour;
    const LabColor lab = LinearToLab(colour.r, colour.g, colour.b);
    const auto along = [&](double t) {
        const Vec3 rgb = LabToLinear(lab.L, lab.a * t, lab.b * t);
        return LinearRgb{static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2])};
    };
    double inside = 0;
    double outside = 1;
    for (int k = 0; k < LineHalvings; ++k) {
        const double mid = (inside + outside) / 2;
        (InGamut(facets, along(mid)) ? inside : outside) = mid;
    }
    return along(inside);
}

namespace {

// Where the two points are seen about as near, SeenNearestInGamut blends
// them, so that neighbouring colours move to neighbouring points.
constexpr double EvenRatio = 1.0;
constexpr double BlendWidth = 0.4;

double Cie94(LinearRgb reference, LinearRgb p) {
    const LabColor a = LinearToLab(reference.r, reference.g, reference.b);
    const LabColor b = LinearToLab(p.r, p.g, p.b);
    return Cie94Difference(a.L, a.a, a.b, b.L, b.a, b.b);
}

}  // namespace

LinearRgb SeenNearestInGamut(const std::vector<GamutFacet>& facets, LinearRgb colour) {
    if (InGamut(facets, colour)) return colour;
    const LinearRgb kept = HueKeptInGamut(facets, colour);
    const LinearRgb nearest = NearestInGamut(facets, colour);
    const double nearestDistance = Cie94(colour, nearest);
    if (nearestDistance <= 0) return nearest;
    const double ratio = Cie94(colour, kept) / nearestDistance;
    const auto share = static_cast<float>(std::clamp((ratio - EvenRatio) / BlendWidth + 0.5, 0.0, 1.0));
    return kept * (1 - share) + nearest * share;
}

namespace {

// What MapToGamut learns of a palette's gamut, kept from picture to picture:
// how far each lattice colour moves to the gamut and whether each cube
// between lattice colours lies inside it, each worked out when a picture first
// needs it. Conversions on other threads take turns.
struct GamutLattice {
    enum class Cube : std::uint8_t { Unknown, Inside, Crossed };
    static constexpr int CubesAcross = LatticeSize - 1;

    explicit GamutLattice(const LinearPalette& colours)
        : palette(colours), facets(GamutFacets(colours)), moves(LatticeSize * LatticeSize * LatticeSize),
          known(moves.size()), cubes(CubesAcross * CubesAcross * CubesAcross, Cube::Unknown) {}

    LinearPalette palette;
    std::vector<GamutFacet> facets;
    std::vector<LinearRgb> moves;
    std::vector<bool> known;
    std::vector<Cube> cubes;
    std::mutex busy;
};

// The lattice of palette, made on its first use. Few palettes are ever used
// in one run, so they are simply kept.
GamutLattice& LatticeOf(const LinearPalette& palette) {
    static std::mutex guard;
    static std::vector<std::unique_ptr<GamutLattice>> lattices;
    const std::lock_guard lock(guard);
    const auto same = [&](const std::unique_ptr<GamutLattice>& l) {
        return std::equal(palette.begin(), palette.end(), l->palette.begin(), [](LinearRgb p, LinearRgb q) {
            return p.r == q.r && p.g == q.g && p.b == q.b;
        });
    };
    const auto found = std::find_if(lattices.begin(), lattices.end(), same);
    if (found != lattices.end()) return **found;
    return *lattices.emplace_back(std::make_unique<GamutLattice>(palette));
}

}  // namespace

void MapToGamut(PackedPicture& picture, const LinearPalette& palette) {
    GamutLattice& lattice = LatticeOf(palette);
    const std::lock_guard lock(lattice.busy);
    const std::vector<GamutFacet>& facets = lattice.facets;
    const auto& linear = LinearChannelTable();
    const auto move = [&](int r, int g, int b) {
        const int at = (r * LatticeSize + g) * LatticeSize + b;
        if (!lattice.known[at]) {
            const LinearRgb c{linear[r * LatticeStep], linear[g * LatticeStep], linear[b * LatticeStep]};
            lattice.moves[at] = SeenNearestInGamut(facets, c) - c;
            lattice.known[at] = true;
        }
        return lattice.moves[at];
    };
    // A cube lies inside the gamut when its eight corners do (the gamut is
    // convex): most pixels then need no test of their own.
    using Cube = GamutLattice::Cube;
    constexpr int CubesAcross = GamutLattice::CubesAcross;
    const auto cubeInside = [&](const std::array<int, 3>& low) {
        Cube& cube = lattice.cubes[(low[0] * CubesAcross + low[1]) * CubesAcross + low[2]];
        if (cube == Cube::Unknown) {
            cube = Cube::Inside;
            for (int corner = 0; corner < 8; ++corner) {
                const auto value = [&](int c) { return linear[(low[c] + ((corner >> c) & 1)) * LatticeStep]; };
                if (!InGamut(facets, {value(0), value(1), value(2)})) cube = Cube::Crossed;
            }
        }
        return cube == Cube::Inside;
    };
    // The colour of packed moved to the gamut: the move interpolated between
    // the eight lattice colours around it.
    const auto mapped = [&](std::uint32_t packed) {
        std::array<int, 3> low{};
        std::array<float, 3> part{};
        for (int c = 0; c < 3; ++c) {
            const int value = static_cast<int>((packed >> ChannelShift[c]) & 0xFF);
            low[c] = std::min(value / LatticeStep, LatticeSize - 2);
            part[c] = static_cast<float>(value - low[c] * LatticeStep) / LatticeStep;
        }
        if (cubeInside(low)) return packed;
        const LinearRgb colour = ToLinear(packed);
        if (InGamut(facets, colour)) return packed;
        LinearRgb sum;
        for (int corner = 0; corner < 8; ++corner) {
            float weight = 1;
            std::array<int, 3> at{};
            for (int c = 0; c < 3; ++c) {
                const bool high = (corner >> c) & 1;
                at[c] = low[c] + (high ? 1 : 0);
                weight *= high ? part[c] : 1 - part[c];
            }
            if (weight > 0) sum = sum + move(at[0], at[1], at[2]) * weight;
        }
        return ToPacked(colour + sum);
    };

    std::uint32_t last = ~0U;
    std::uint32_t lastMapped = 0;
    for (std::uint32_t& pixel : picture) {
        if (pixel != last) {
            last = pixel;
            lastMapped = mapped(pixel);
        }
        pixel = lastMapped;
    }
}

}  // namespace morvalen
