// The error diffusion kernels the window offers beside its four dithering
// buttons, each also serpentine: their names in the list and what each sets.
#pragma once

#include <array>

#include "core/conversion_settings.h"

namespace morvalen {

struct KernelChoice {
    const char* name;
    DitherMode mode;
    bool serpentine;
};
inline constexpr std::array<KernelChoice, 10> KernelChoices = {{
    {"Floyd-Steinberg", DitherMode::FloydSteinberg, false},
    {"Floyd-Steinberg, serpentine", DitherMode::FloydSteinberg, true},
    {"Atkinson", DitherMode::Atkinson, false},
    {"Atkinson, serpentine", DitherMode::Atkinson, true},
    {"Jarvis-Judice-Ninke", DitherMode::JarvisJudiceNinke, false},
    {"Jarvis-Judice-Ninke, serpentine", DitherMode::JarvisJudiceNinke, true},
    {"Stucki", DitherMode::Stucki, false},
    {"Stucki, serpentine", DitherMode::Stucki, true},
    {"Sierra", DitherMode::Sierra, false},
    {"Sierra, serpentine", DitherMode::Sierra, true},
}};

}  // namespace morvalen
