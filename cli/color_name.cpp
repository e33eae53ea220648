/*
 * Turns a colour argument into a palette index by trying it as a complete number first and then as
 * a name, with both sides of the comparison normalised. Text that fits neither gives nullopt.
 */
#include "cli/color_name.h"

#include <charconv>
#include <string>

#include "core/palette.h"

namespace morvalen {

namespace {

// Lower case, with the separators a shell user types instead of a space.
std::string Normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '-' || c == '_') c = ' ';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::optional<int> ParseColor(std::string_view text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // A complete number is settled here: "16" gives nullopt without a look at the names, while
    // "6x" stops before the x and goes on to them.
    if (error == std::errc{} && end == text.data() + text.size() && !text.empty())
        return index >= 0 && index < PaletteSize ? std::optional<int>(index) : std::nullopt;

    const std::string wanted = Normalised(text);
    for (int i = 0; i < PaletteSize; ++i)
        if (Normalised(ColorNames[i]) == wanted) return i;
    return std::nullopt;
}

}  // namespace morvalen
