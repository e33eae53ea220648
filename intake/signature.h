// Recognising a picture file by its first bytes: a JFIF JPEG carries 'J' (of
// "JFIF") at byte 6, a Windows bitmap begins with 'B'. The JPEG test comes first.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace morvalen {

enum class PictureKind { Unknown, Jpeg, Bitmap };

// 32 bytes, zero-filled; the first 16 receive the start of the file. Bytes a
// short file does not have stay 0.
using Signature = std::array<std::uint8_t, 32>;
inline constexpr std::size_t SignatureReadLength = 16;

Signature SignatureOf(std::span<const std::uint8_t> fileStart);
PictureKind Classify(const Signature& signature);

}  // namespace morvalen
