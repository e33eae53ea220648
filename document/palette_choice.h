// Which display palette a front end asks for: a built-in one by name, or a
// VICE palette file by its path.
#pragma once

#include <string>
#include <string_view>

#include "core/display_palette.h"
#include "intake/palette_file.h"  // PaletteFileText, to hand the palette to an emulator

namespace morvalen {

// Whether the text names a file rather than a built-in palette: it holds a
// slash or ends in ".vpl".
bool NamesPaletteFile(std::string_view nameOrPath);

// The built-in palette of that name, or the palette read from that file
// (intake/palette_file.h). Throws UserError naming an unknown palette or what
// is wrong with the file.
DisplayPalette ChoosePalette(const std::string& nameOrPath);

}  // namespace morvalen
