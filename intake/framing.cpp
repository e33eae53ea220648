// Framing geometry: the factors and the framed size of a picture.
#include "intake/framing.h"

#include <algorithm>
#include <cmath>

#include "core/picture_geometry.h"

namespace morvalen {

namespace {

// Keeps every framed side, and every pan position on it, well inside int.
constexpr double MaxFramedSide = 1 << 28;

struct Factors {
    double x;
    double y;
};

Factors FactorsOf(int width, int height, const Framing& framing) {
    const double widen = framing.palAspect ? 1.0 / PalPixelAspect : 1.0;
    double scale = std::clamp(framing.percent, MinScalePercent, MaxScalePercent) / ActualSizePercent;
    if (framing.preset != ScalePreset::Percent && width > 0 && height > 0) {
        const double across = PictureWidth / (width * widen);
        const double down = static_cast<double>(PictureHeight) / height;
        scale = framing.preset == ScalePreset::Fit ? std::min(across, down) : std::max(across, down);
    }
    return {scale * widen, scale};
}

int Side(int length, double factor) {
    return static_cast<int>(std::clamp(std::round(length * factor), 1.0, MaxFramedSide));
}

int CentredOn(int size, int extent) { return size > extent ? (extent - size) / 2 : 0; }

}  // namespace

bool IsActualSize(const Framing& framing) {
    return framing.preset == ScalePreset::Percent && framing.percent == ActualSizePercent && !framing.palAspect;
}

double ScalePercentOf(int width, int height, const Framing& framing) {
    return FactorsOf(width, height, framing).y * ActualSizePercent;
}

ScaledSize FramedSize(int width, int height, const Framing& framing) {
    if (width <= 0 || height <= 0) return {};
    if (IsActualSize(framing)) return {width, height};
    const Factors f = FactorsOf(width, height, framing);
    ScaledSize size{Side(width, f.x), Side(height, f.y)};
    // Rounding must not push a side across the preview's edge.
    if (framing.preset == ScalePreset::Fit) {
        size.width = std::min(size.width, PictureWidth);
        size.height = std::min(size.height, PictureHeight);
    } else if (framing.preset == ScalePreset::Fill) {
        size.width = std::max(size.width, PictureWidth);
        size.height = std::max(size.height, PictureHeight);
    }
    return size;
}

PanRange PanRangeFor(ScaledSize size) { return PanRangeFor(Picture{size.width, size.height, {}}); }

PanPosition CentredPan(ScaledSize size) {
    return {CentredOn(size.width, PictureWidth), CentredOn(size.height, PictureHeight)};
}

PanPosition ClampPan(PanPosition pan, ScaledSize size) {
    const PanRange range = PanRangeFor(size);
    return {std::clamp(pan.x, range.minX, 0), std::clamp(pan.y, range.minY, 0)};
}

}  // namespace morvalen
