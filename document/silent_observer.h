// An observer that hears nothing: candidate conversions of a choice of colours
// report nothing, as the front end sees only the result.
#pragma once

#include <string_view>

#include "core/conversion_observer.h"

namespace morvalen {

struct SilentObserver final : ConversionObserver {
    void Progress(int) override {}
    void Status(std::string_view) override {}
    void Roles(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace morvalen
