#include "output/viewer/viewer_program.h"

#include <algorithm>
#include <array>

namespace morvalen {

namespace {

// The viewer as 64tass assembled it from viewer.asm for $0800-$0dff.
constexpr std::uint8_t AssembledViewer[] = {
#include "viewer_block.inc"
};
static_assert(sizeof(AssembledViewer) == ViewerProgramSize - 2, "the viewer fills $0800-$0dff");

constexpr std::array<std::uint8_t, 2> LoadAddress = {0x00, 0x08};  // $0800, low byte first

constexpr std::array<std::uint8_t, ViewerProgramSize> MakeViewerProgram() {
    std::array<std::uint8_t, ViewerProgramSize> block{};
    const auto body = std::copy(LoadAddress.begin(), LoadAddress.end(), block.begin());
    std::copy(std::begin(AssembledViewer), std::end(AssembledViewer), body);
    return block;
}

constexpr auto ViewerProgramBlock = MakeViewerProgram();

}  // namespace

std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage() { return ViewerProgramBlock; }

}  // namespace morvalen
