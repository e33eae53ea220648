// How a message names what the user typed (an option's value, a file name, a
// host): as it was typed, between single quotes, so that spaces and empty
// values show.
#pragma once

#include <string>
#include <string_view>

namespace morvalen {

inline std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace morvalen
