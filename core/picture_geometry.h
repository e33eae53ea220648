// The fixed picture size every buffer of a conversion is laid out for.
#pragma once

namespace morvalen {

inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;
inline constexpr int PixelCount = PictureWidth * PictureHeight;

// A rectangle of the window in pixels; the whole window unless set.
struct WindowArea {
    int left = 0;
    int top = 0;
    int width = PictureWidth;
    int height = PictureHeight;
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    friend bool operator==(const WindowArea&, const WindowArea&) = default;
};

// Index of pixel (x, y) in every per-pixel buffer: rows top first, no gaps.
constexpr int PixelIndex(int x, int y) { return y * PictureWidth + x; }

}  // namespace morvalen
