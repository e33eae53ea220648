#include "colour/clash.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "colour/cell_colors.h"
#include "colour/cielab.h"
#include "core/color_plan.h"

namespace morvalen {

namespace {

// A picture's pixels as the clash measure sees them.
std::vector<LabColor> SeenLab(const PackedPicture& picture) {
    const LinearPicture blurred = BlurredAsSeen(BlurredAsSeen(ToLinearPicture(picture)));
    std::vector<LabColor> lab(PixelCount);
    for (int i = 0; i < PixelCount; ++i) lab[i] = LinearToLab(blurred[i].r, blurred[i].g, blurred[i].b);
    return lab;
}

double Jump(const LabColor& p, const LabColor& q) { return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b); }

// Where a pair of neighbours from position n to n + 1 lies along a row or column.
constexpr int EdgeOffset = CellSize - 1;  // 8k+7 to 8k+8
constexpr int MiddleOffset = CellSize / 2 - 1;  // 8k+3 to 8k+4

struct ExcessSum {
    double sum = 0;
    int count = 0;
    double Mean() const { return count > 0 ? sum / count : 0; }
};

}  // namespace

double Clash(const PackedPicture& source, const PackedPicture& result) {
    const std::vector<LabColor> from = SeenLab(source);
    const std::vector<LabColor> to = SeenLab(result);
    ExcessSum edge;
    ExcessSum middle;
    const auto add = [&](int n, int i, int j) {
        const int offset = n % CellSize;
        if (offset != EdgeOffset && offset != MiddleOffset) return;
        const double excess = std::max(0.0, Jump(to[i], to[j]) - Jump(from[i], from[j]));
        ExcessSum& into = offset == EdgeOffset ? edge : middle;
        into.sum += excess;
        ++into.count;
    };
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            if (x + 1 < PictureWidth) add(x, PixelIndex(x, y), PixelIndex(x + 1, y));
            if (y + 1 < PictureHeight) add(y, PixelIndex(x, y), PixelIndex(x, y + 1));
        }
    }
    return edge.Mean() - middle.Mean();
}

}  // namespace morvalen
