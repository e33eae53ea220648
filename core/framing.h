// How large the picture is shown in the 320 x 200 window: a scale in percent
// with decimals, or Fit (the whole picture inside the window) or Fill (the
// picture covers the window, the rest cropped); optionally widened for the PAL
// C64's pixels, which are 0.9365 times as wide as they are tall.
#pragma once

namespace morvalen {

inline constexpr double MinScalePercent = 1.0;
inline constexpr double MaxScalePercent = 400.0;
inline constexpr double ActualSizePercent = 100.0;
inline constexpr double PalPixelAspect = 0.9365;  // width / height of a PAL C64 pixel

enum class ScalePreset { Percent, Fit, Fill };

struct Framing {
    ScalePreset preset = ScalePreset::Percent;
    double percent = ActualSizePercent;  // used with ScalePreset::Percent; kept within 1..400
    bool palAspect = false;
    friend bool operator==(const Framing&, const Framing&) = default;
};

}  // namespace morvalen
