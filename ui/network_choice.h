// What View › Network Settings... sets: the Ultimate 64 or 1541 Ultimate that
// "Show on C64 over the Network" sends to, and its network password. The host
// is kept with the window's preferences, the password only in the desktop's
// keyring, or where none can be reached, in memory until the program ends.
#pragma once

#include <QString>

namespace morvalen {

struct NetworkChoice {
    QString host;      // HOST or HOST:PORT; empty: none set
    QString password;  // empty: none
    friend bool operator==(const NetworkChoice&, const NetworkChoice&) = default;
};

// Where a password given in the settings is kept.
enum class PasswordPlace {
    Keyring,  // the desktop's, between sessions
    Session,  // no keyring could be reached: in memory, asked again next session
};

}  // namespace morvalen
