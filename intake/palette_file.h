// Palette files in VICE's text form (.vpl): one colour a line as red, green
// and blue in hexadecimal (a fourth value, the dither hint of old files, is
// allowed and ignored), '#' to the end of a line a comment, blank lines
// ignored, exactly 16 colours in colour-number order.
//
//   # Black
//   00 00 00
//   FF FF FF 0
//
// A palette file comes from the user and may be anything: every failure is a
// UserError naming the file and, where one is to blame, the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/display_palette.h"

namespace morvalen {

// VICE's files are about a kilobyte; a longer file is no palette, and reading
// one whole (a disk image, a video) would only cost time and memory.
inline constexpr std::size_t PaletteFileLimit = 64 * 1024;

// The 16 colours of a palette file's text; path only names the file in messages.
PaletteColors ParsePaletteText(std::string_view text, const std::string& path);

// Opens (refusing folders, FIFOs and devices without waiting on them) and
// reads at most PaletteFileLimit bytes of the file. The palette is named by
// the path as given.
DisplayPalette ReadPaletteFile(const std::string& path);

// The palette as a palette file's text, which ParsePaletteText reads back to
// the same colours: for handing the palette to an emulator.
std::string PaletteFileText(const DisplayPalette& palette);

}  // namespace morvalen
