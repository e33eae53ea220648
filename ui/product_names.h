// The names the program shows for itself.
#pragma once

namespace morvalen {

// The product as the window captions, the About window, the message boxes
// and the taskbar all spell it.
inline constexpr const char* ProductName = "Morvalen Hi-Res Converter";
// The running application's name: taskbar and message box captions. Spelled
// as the window is, so that one program does not go by two names.
inline constexpr const char* ApplicationTitle = ProductName;
inline constexpr const char* MakerNotice = "\u00A9 2026 Morvalen Software";
inline constexpr const char* Version = MORVALEN_VERSION;

}  // namespace morvalen
