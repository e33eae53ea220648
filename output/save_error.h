// The message of a failed save, as both front ends show it.
#pragma once

#include <string>

namespace morvalen {

inline std::string SaveErrorMessage(const std::string& path, const std::string& reason) {
    return "Cannot save \"" + path + "\": " + reason;
}

}  // namespace morvalen
