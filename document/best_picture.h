// Where a conversion starts when nobody has chosen anything yet: what gives
// the best picture. The window filled with the picture, centred; an ink and a
// paper colour chosen for every 8 x 8 cell over a sprite colour that each
// conversion chooses; the dithering below. The command line starts from it
// for every picture of a batch, and the window at its first start and after
// Defaults, so that both show the same picture of the same file.
#pragma once

#include "core/conversion_settings.h"
#include "core/framing.h"

namespace morvalen {

inline constexpr Framing BestPictureFraming{.preset = ScalePreset::Fill};
inline constexpr ColorMode BestPictureColorMode = ColorMode::PerCell;
inline constexpr DitherMode BestPictureDither = DitherMode::Custom;
inline constexpr bool BestPictureSerpentine = false;

// The default settings with the colour mode and dithering above; the three
// colour slots keep their classic colours.
inline ConversionSettings BestPictureSettings() {
    ConversionSettings settings;
    settings.colorMode = BestPictureColorMode;
    settings.dither = BestPictureDither;
    settings.serpentine = BestPictureSerpentine;
    return settings;
}

}  // namespace morvalen
