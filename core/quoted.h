// How a message names what the user typed (an option's value, a file name, a
// host): as it was typed, between single quotes, so that spaces and empty
// values show, with control characters escaped (shown_text.h).
#pragma once

#include <string>
#include <string_view>

#include "core/shown_text.h"

namespace morvalen {

inline std::string Quoted(std::string_view text) { return "'" + ShownText(text) + "'"; }

}  // namespace morvalen
