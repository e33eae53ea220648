#include "intake/signature.h"

#include <algorithm>

namespace morvalen {

namespace {
constexpr std::size_t JfifMarkerOffset = 6;
constexpr std::uint8_t JfifMarker = 'J';
constexpr std::uint8_t BitmapMarker = 'B';
constexpr std::array<std::uint8_t, 3> JpegStartOfImage = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

template <std::size_t N>
bool StartsWith(const Signature& signature, const std::array<std::uint8_t, N>& start) {
    return std::equal(start.begin(), start.end(), signature.begin());
}
}  // namespace

Signature SignatureOf(std::span<const std::uint8_t> fileStart) {
    Signature signature{};
    const auto count = std::min(fileStart.size(), SignatureReadLength);
    std::copy_n(fileStart.begin(), count, signature.begin());
    return signature;
}

PictureKind Classify(const Signature& signature) {
    // Kept on purpose: 'J' at byte 6 still makes a JPEG and is asked first, so
    // every file recognised before keeps its kind and its decode.
    if (signature[JfifMarkerOffset] == JfifMarker) return PictureKind::Jpeg;
    if (signature[0] == BitmapMarker) return PictureKind::Bitmap;
    if (StartsWith(signature, JpegStartOfImage)) return PictureKind::Jpeg;
    if (StartsWith(signature, PngSignature)) return PictureKind::Png;
    return PictureKind::Unknown;
}

}  // namespace morvalen
