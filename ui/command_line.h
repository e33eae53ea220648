// The desktop program's own command-line options, read before any window
// exists (so that they work without a display): --help and --version print
// and end; anything else starts the window, with a picture named after the
// options opened in it.
#pragma once

#include <span>
#include <string_view>

namespace morvalen {

enum class WindowRequest { Run, Help, Version };

// The arguments after the program's name; "--" ends the options.
WindowRequest RequestOf(std::span<const std::string_view> arguments);

inline constexpr std::string_view WindowHelpText = R"(Usage: morvalen-hires [PICTURE]
Opens the Morvalen Hi-Res Converter window, with PICTURE (a JPEG, PNG, BMP,
WebP, HEIC or AVIF file) open in it when one is named.

  -h, --help     show this help
      --version  show the version

To convert pictures without a window, use morvalen-convert.
)";

}  // namespace morvalen
