// The fixed picture size every buffer of a conversion is laid out for.
#pragma once

namespace morvalen {

inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;
inline constexpr int PixelCount = PictureWidth * PictureHeight;

// Index of pixel (x, y) in every per-pixel buffer: rows top first, no gaps.
constexpr int PixelIndex(int x, int y) { return y * PictureWidth + x; }

}  // namespace morvalen
