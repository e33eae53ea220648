// The names the program shows for itself.
#pragma once

namespace morvalen {

// The running application's name: taskbar and message box captions.
inline constexpr const char* ApplicationTitle = "Morvalen Hires Converter";
// The product as the window captions and the About window spell it.
inline constexpr const char* ProductName = "Morvalen Hi-Res Converter";
inline constexpr const char* MakerNotice = "\u00A9 2026 Morvalen Software";
inline constexpr const char* Version = MORVALEN_VERSION;

}  // namespace morvalen
