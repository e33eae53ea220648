// Which C64 emulator View › "Show on C64 Emulator" starts, and how: set once in
// "Emulator Settings..." and kept between runs with the window's preferences.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace morvalen {

struct EmulatorChoice {
    QString program;    // empty: the first of VICE's emulators found on the PATH
    bool ntsc = false;  // start it as an NTSC C64
    friend bool operator==(const EmulatorChoice&, const EmulatorChoice&) = default;
};

// VICE's cycle-exact C64 emulator first, then its faster one.
inline constexpr std::array<const char*, 2> ViceEmulators = {"x64sc", "x64"};
// Where VICE is to be had when the desktop's packages do not hold it.
inline constexpr const char* ViceHome = "https://vice-emu.sourceforge.io/";

// The program to start: the one set (a name is looked up on the PATH), or
// the first of ViceEmulators on the PATH; empty when there is none.
QString FindEmulator(const EmulatorChoice& choice);

// VICE's options: autostart the program file, as an NTSC machine if asked,
// showing the colours of the palette file (VICE's .vpl).
QStringList EmulatorArguments(const EmulatorChoice& choice, const QString& programFile, const QString& paletteFile);

}  // namespace morvalen
