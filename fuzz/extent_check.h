// What a fuzz target asks of a decode and of the reach intake reads a file
// to: a picture of the size it announces, and the same outcome from the
// bytes up to the reach as from the whole input, since reading stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "core/user_error.h"
#include "intake/picture.h"
#include "intake/picture_extent.h"

namespace morvalen::fuzzing {

template <typename Decode>
std::optional<Picture> Outcome(Decode decode, std::span<const std::uint8_t> bytes) {
    try {
        Picture picture = decode(bytes);
        if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) std::abort();
        return picture;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

template <typename Decode>
void CheckDecodeAndReach(PictureKind kind, Decode decode, std::span<const std::uint8_t> bytes) {
    const std::optional<Picture> whole = Outcome(decode, bytes);
    const std::size_t reach = PictureExtent(kind).Reach(bytes);
    if (reach >= bytes.size()) return;
    const std::optional<Picture> read = Outcome(decode, bytes.first(reach));
    if (whole.has_value() != read.has_value() || (whole && whole->rgb != read->rgb)) std::abort();
}

}  // namespace morvalen::fuzzing
