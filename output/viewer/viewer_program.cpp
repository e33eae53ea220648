#include "output/viewer/viewer_program.h"

#include <array>

namespace morvalen {

namespace {

// Placeholder until the assembled viewer is embedded: the load address and
// the sprite colour operand's initial value, M Grey.
constexpr std::array<std::uint8_t, ViewerProgramSize> MakeViewerProgram() {
    std::array<std::uint8_t, ViewerProgramSize> block{};
    block[0] = 0x00;
    block[1] = 0x08;
    block[ViewerSpriteColorOffset] = 12;
    return block;
}

constexpr auto ViewerProgramBlock = MakeViewerProgram();

}  // namespace

std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage() { return ViewerProgramBlock; }

}  // namespace morvalen
