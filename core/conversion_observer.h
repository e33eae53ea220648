// How the core reports to a front end while it works. Every call must show
// its effect at once: the stages do not return to an event loop until done.
#pragma once

#include <string_view>

namespace morvalen {

// Rows a progress bar spans: stages report 0..199 at the start of each row,
// then 0 once their last row is done.
inline constexpr int ProgressRange = 200;

class ConversionObserver {
public:
    virtual void Progress(int row) = 0;
    virtual void Status(std::string_view text) = 0;
    // Colour names of the three roles, in this order, after the roles are chosen.
    virtual void Roles(std::string_view ink, std::string_view paper, std::string_view sprite) = 0;

protected:
    ~ConversionObserver() = default;
};

}  // namespace morvalen
