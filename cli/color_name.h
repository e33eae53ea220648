// Reads a C64 colour as the command line names it: a palette index 0..15 or a
// colour name, case-insensitive, with "-" or "_" standing for the space
// ("L Blue", "l-blue", "L_BLUE").
#pragma once

#include <optional>
#include <string_view>

namespace morvalen {

std::optional<int> ParseColor(std::string_view text);

}  // namespace morvalen
