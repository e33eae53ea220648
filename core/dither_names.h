// The names of the dithering modes as the programs write and read them: the
// command line's --dither values, which the window's preferences keep too.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/conversion_settings.h"

namespace morvalen {

struct DitherName {
    std::string_view name;
    DitherMode mode;
};

inline constexpr std::array<DitherName, 9> DitherNames = {{
    {"none", DitherMode::None},
    {"ordered4x4", DitherMode::Ordered4x4},
    {"ordered8x8", DitherMode::Ordered8x8},
    {"custom", DitherMode::Custom},
    {"floyd-steinberg", DitherMode::FloydSteinberg},
    {"atkinson", DitherMode::Atkinson},
    {"jarvis", DitherMode::JarvisJudiceNinke},
    {"stucki", DitherMode::Stucki},
    {"sierra", DitherMode::Sierra},
}};

constexpr std::optional<DitherMode> DitherNamed(std::string_view name) {
    for (const auto& [each, mode] : DitherNames)
        if (each == name) return mode;
    return std::nullopt;
}

constexpr std::string_view NameOf(DitherMode mode) {
    for (const auto& [name, each] : DitherNames)
        if (each == mode) return name;
    return {};
}

}  // namespace morvalen
