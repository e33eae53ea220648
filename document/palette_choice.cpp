/*
 * Turns a name or a path into a display palette, deciding by the text alone whether to read a file
 * or search the built-in ones.
 */
#include "document/palette_choice.h"

#include "core/user_error.h"

namespace morvalen {

namespace {

constexpr std::string_view PaletteFileExtension = ".vpl";

std::string BuiltInNames() {
    std::string names;
    for (std::size_t i = 0; i < BuiltInPalettes.size(); ++i) {
        // Names a, b and c give "a, b or c"; a single name gets no separator.
        if (i > 0) names += i + 1 == BuiltInPalettes.size() ? " or " : ", ";
        names += BuiltInPalettes[i].name;
    }
    return names;
}

}  // namespace

bool NamesPaletteFile(std::string_view nameOrPath) {
    // The extension is matched in lower case only; any other file needs a slash, as in "./mine".
    return nameOrPath.find('/') != std::string_view::npos || nameOrPath.ends_with(PaletteFileExtension);
}

DisplayPalette ChoosePalette(const std::string& nameOrPath) {
    if (NamesPaletteFile(nameOrPath)) return ReadPaletteFile(nameOrPath);
    if (auto builtIn = FindBuiltInPalette(nameOrPath)) return *builtIn;
    throw UserError("No palette is called \"" + nameOrPath + "\": name " + BuiltInNames() +
                    ", or a palette file (.vpl)");
}

}  // namespace morvalen
