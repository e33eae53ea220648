// Recognising a picture file by its first bytes, in this order: "RIFF" with
// "WEBP" at byte 8 is a WebP, an ISO file type box ("ftyp" at byte 4) naming a
// HEIF brand at byte 8 is a HEIF (HEIC or AVIF), 'J' (of "JFIF") at byte 6 is a
// JPEG, 'B' at byte 0 a Windows bitmap, the start-of-image marker FF D8 FF a
// JPEG whatever segment follows (Exif, Adobe, none), the eight-byte PNG
// signature a PNG. The 'J' and 'B' rules came first and keep deciding every
// file they recognise but WebP and HEIF files, which no JPEG or bitmap can be.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace morvalen {

enum class PictureKind { Unknown, Jpeg, Bitmap, Png, Webp, Heif };

// What a front end shows for a file of kind Unknown.
inline constexpr const char* NotAPictureMessage = "Not a JPEG, PNG, BMP, WebP, HEIC or AVIF picture";

// 32 bytes, zero-filled; the first 16 receive the start of the file. Bytes a
// short file does not have stay 0.
using Signature = std::array<std::uint8_t, 32>;
inline constexpr std::size_t SignatureReadLength = 16;

Signature SignatureOf(std::span<const std::uint8_t> fileStart);
PictureKind Classify(const Signature& signature);

}  // namespace morvalen
