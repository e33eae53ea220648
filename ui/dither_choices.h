// The dithering modes the window offers in its one group, in the order shown:
// each button's name, text and what it does. They stand in the order of
// DitherMode, so that a mode's value is its place among them.
#pragma once

#include <array>
#include <cstddef>

#include "core/conversion_settings.h"

namespace morvalen {

struct DitherChoice {
    DitherMode mode;
    const char* name;  // the control's object name; the first four are the classic buttons
    const char* text;
    const char* tip;
};
inline constexpr std::array<DitherChoice, 9> DitherChoices = {{
    {DitherMode::None, "RadioButton7", "None", "Every pixel becomes the nearest of the colors"},
    {DitherMode::Ordered4x4, "RadioButton4", "Ordered 4x4", "Mixes the colors in a regular 4 × 4 pattern"},
    {DitherMode::Ordered8x8, "RadioButton5", "Ordered 8x8", "Mixes the colors in a finer regular 8 × 8 pattern"},
    {DitherMode::Custom, "RadioButton6", "Custom",
     "The classic error diffusion: each pixel's error is passed on to its neighbors"},
    {DitherMode::FloydSteinberg, "DitherFloydSteinberg", "Floyd–Steinberg",
     "Error diffusion with the Floyd–Steinberg kernel, in linear light"},
    {DitherMode::Atkinson, "DitherAtkinson", "Atkinson",
     "Error diffusion passing on three quarters of the error, for crisper pictures"},
    {DitherMode::JarvisJudiceNinke, "DitherJarvis", "Jarvis",
     "Error diffusion with the wide Jarvis–Judice–Ninke kernel, for smoother areas"},
    {DitherMode::Stucki, "DitherStucki", "Stucki", "Error diffusion with the wide Stucki kernel"},
    {DitherMode::Sierra, "DitherSierra", "Sierra", "Error diffusion with the Sierra kernel"},
}};

// Where a mode stands among the choices (and its button among the window's).
constexpr std::size_t DitherPlace(DitherMode mode) { return static_cast<std::size_t>(mode); }

constexpr bool InModeOrder() {
    for (std::size_t i = 0; i < DitherChoices.size(); ++i)
        if (DitherPlace(DitherChoices[i].mode) != i) return false;
    return true;
}
static_assert(InModeOrder() && DitherPlace(DitherMode::Sierra) + 1 == DitherChoices.size(),
              "every dithering mode has its place, in the order of DitherMode");

}  // namespace morvalen
