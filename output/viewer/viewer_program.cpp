/*
 * Puts a load address before each of two assembled viewers at compile time. The PAL block is
 * handed out as a view of static storage, the other as a copy with its sprite colour filled in.
 */
#include "output/viewer/viewer_program.h"

#include <algorithm>

#include "output/viewer/viewer_labels.h"

namespace morvalen {

namespace {

// The viewers as 64tass assembled them from viewer.asm and viewer_any.asm.
constexpr std::uint8_t AssembledViewer[] = {
#include "viewer_block.inc"
};
constexpr std::uint8_t AssembledAnyViewer[] = {
#include "viewer_any_block.inc"
};
// The assembled bytes lack the two-byte load address: $0800-$0dff is 1,536 bytes, 1,538 with it.
static_assert(sizeof(AssembledViewer) == ViewerProgramSize - 2, "the viewer fills $0800-$0dff");
static_assert(sizeof(AssembledAnyViewer) == AnyViewerProgramSize - 2, "the viewer for any C64 fills $0801-$0dff");
// A label less the load address is its offset in the body; the 2 skips the address bytes.
static_assert(ViewerSpriteColorOffset == 2 + viewer_labels::colour - viewer_labels::load,
              "the workspace's sprite colour offset is the PAL viewer's colour operand");

template <std::size_t Size>
constexpr std::array<std::uint8_t, Size> WithLoadAddress(int load, std::span<const std::uint8_t, Size - 2> body) {
    std::array<std::uint8_t, Size> block{};
    // For example, $0801 becomes $01, $08.
    block[0] = static_cast<std::uint8_t>(load & 0xFF);  // low byte first
    block[1] = static_cast<std::uint8_t>(load >> 8);
    std::copy(body.begin(), body.end(), block.begin() + 2);
    return block;
}

constexpr auto ViewerProgramBlock =
    WithLoadAddress<ViewerProgramSize>(viewer_labels::load, std::span(AssembledViewer));
constexpr auto AnyViewerBlock =
    WithLoadAddress<AnyViewerProgramSize>(viewer_any_labels::load, std::span(AssembledAnyViewer));

}  // namespace

std::span<const std::uint8_t, ViewerProgramSize> ViewerProgramImage() { return ViewerProgramBlock; }

std::array<std::uint8_t, AnyViewerProgramSize> AnyViewerProgram(std::int32_t spriteColor) {
    auto block = AnyViewerBlock;
    // Changes only this call's copy, so the constant block stays as assembled; bits above the low
    // eight are dropped.
    block[AnyViewerSpriteColorOffset] = static_cast<std::uint8_t>(spriteColor & 0xFF);
    return block;
}

}  // namespace morvalen
