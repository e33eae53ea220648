#include "intake/signature.h"

#include <algorithm>

namespace morvalen {

namespace {
constexpr std::size_t JfifMarkerOffset = 6;
constexpr std::uint8_t JfifMarker = 'J';
constexpr std::uint8_t BitmapMarker = 'B';
}  // namespace

Signature SignatureOf(std::span<const std::uint8_t> fileStart) {
    Signature signature{};
    const auto count = std::min(fileStart.size(), SignatureReadLength);
    std::copy_n(fileStart.begin(), count, signature.begin());
    return signature;
}

PictureKind Classify(const Signature& signature) {
    if (signature[JfifMarkerOffset] == JfifMarker) return PictureKind::Jpeg;
    if (signature[0] == BitmapMarker) return PictureKind::Bitmap;
    return PictureKind::Unknown;
}

}  // namespace morvalen
