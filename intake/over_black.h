// Transparency shown over black: every reader of a format with an alpha
// channel (PNG, WebP, HEIF) hands its RGBA pixels here, so that a see-through
// pixel converts the same whichever file it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvalen {

// `count` RGBA pixels at the start of `pixels` become as many RGB pixels
// composited over black, in place; the vector shrinks to them.
void CompositeOverBlack(std::vector<std::uint8_t>& pixels, std::size_t count);

}  // namespace morvalen
