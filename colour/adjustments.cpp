#include "colour/adjustments.h"

namespace morvalen {

void ApplyAdjustments(ConversionWorkspace& ws, const ConversionSettings& s) {
    auto& red = ws.WorkPlanes[RedPlane];
    auto& green = ws.WorkPlanes[GreenPlane];
    auto& blue = ws.WorkPlanes[BluePlane];
    for (int i = 0; i < PixelCount; ++i) {
        const auto p = static_cast<int>(ws.SourcePixels[i]);
        red[i] = AdjustChannel((p >> 16) & 0xFF, s.red, s.brightness, s.contrast);
        green[i] = AdjustChannel((p >> 8) & 0xFF, s.green, s.brightness, s.contrast);
        blue[i] = AdjustChannel(p & 0xFF, s.blue, s.brightness, s.contrast);
    }
}

}  // namespace morvalen
