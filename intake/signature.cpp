#include "intake/signature.h"

#include <algorithm>
#include <cstddef>

namespace morvalen {

namespace {
constexpr std::size_t JfifMarkerOffset = 6;
constexpr std::uint8_t JfifMarker = 'J';
constexpr std::uint8_t BitmapMarker = 'B';
constexpr std::array<std::uint8_t, 3> JpegStartOfImage = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

using FourCc = std::array<std::uint8_t, 4>;
constexpr FourCc RiffTag = {'R', 'I', 'F', 'F'};
constexpr FourCc WebpTag = {'W', 'E', 'B', 'P'};
constexpr FourCc FileTypeTag = {'f', 't', 'y', 'p'};
constexpr std::size_t RiffFormAt = 8;
constexpr std::size_t BoxTypeAt = 4;
constexpr std::size_t MajorBrandAt = 8;
// The major brands of HEIF stills and sequences coded with HEVC or AV1, and
// of HEIF itself; a video's file type box (isom, mp41, qt) names none of them.
constexpr std::array<FourCc, 12> HeifBrands = {{
    {'h', 'e', 'i', 'c'}, {'h', 'e', 'i', 'x'}, {'h', 'e', 'i', 'm'}, {'h', 'e', 'i', 's'},
    {'h', 'e', 'v', 'c'}, {'h', 'e', 'v', 'x'}, {'h', 'e', 'v', 'm'}, {'h', 'e', 'v', 's'},
    {'m', 'i', 'f', '1'}, {'m', 's', 'f', '1'}, {'a', 'v', 'i', 'f'}, {'a', 'v', 'i', 's'},
}};

template <std::size_t N>
bool HasAt(const Signature& signature, std::size_t at, const std::array<std::uint8_t, N>& bytes) {
    return std::equal(bytes.begin(), bytes.end(), signature.begin() + static_cast<std::ptrdiff_t>(at));
}

template <std::size_t N>
bool StartsWith(const Signature& signature, const std::array<std::uint8_t, N>& start) {
    return HasAt(signature, 0, start);
}

bool IsHeif(const Signature& signature) {
    return HasAt(signature, BoxTypeAt, FileTypeTag) &&
           std::any_of(HeifBrands.begin(), HeifBrands.end(),
                       [&](const FourCc& brand) { return HasAt(signature, MajorBrandAt, brand); });
}
}  // namespace

Signature SignatureOf(std::span<const std::uint8_t> fileStart) {
    Signature signature{};
    const auto count = std::min(fileStart.size(), SignatureReadLength);
    std::copy_n(fileStart.begin(), count, signature.begin());
    return signature;
}

PictureKind Classify(const Signature& signature) {
    // Asked first: a WebP's length field may put 'J' at byte 6.
    if (StartsWith(signature, RiffTag) && HasAt(signature, RiffFormAt, WebpTag)) return PictureKind::Webp;
    if (IsHeif(signature)) return PictureKind::Heif;
    // Kept on purpose: 'J' at byte 6 still makes a JPEG and is asked first, so
    // every file recognised before keeps its kind and its decode.
    if (signature[JfifMarkerOffset] == JfifMarker) return PictureKind::Jpeg;
    if (signature[0] == BitmapMarker) return PictureKind::Bitmap;
    if (StartsWith(signature, JpegStartOfImage)) return PictureKind::Jpeg;
    if (StartsWith(signature, PngSignature)) return PictureKind::Png;
    return PictureKind::Unknown;
}

}  // namespace morvalen
