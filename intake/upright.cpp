// Each orientation as where upright pixel (x, y) is read from: first swap x
// and y (the diagonal mirror of 5 to 8), then count from the right and/or the
// bottom. Written in tiles so that the turned reads stay within the cache.
#include "intake/upright.h"

#include <algorithm>
#include <array>

#include "intake/exif_orientation.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr int TileSize = 64;

struct Turn {
    bool swapAxes;
    bool fromRight;
    bool fromBottom;
};

// Indexed by orientation; 0 is unused.
constexpr std::array<Turn, MaxOrientation + 1> Turns = {{
    {false, false, false},
    {false, false, false},  // 1 upright
    {false, true, false},   // 2 mirrored left-right
    {false, true, true},    // 3 half round
    {false, false, true},   // 4 mirrored top-bottom
    {true, false, false},   // 5 main diagonal
    {true, false, true},    // 6 turn a quarter clockwise
    {true, true, true},     // 7 other diagonal
    {true, true, false},    // 8 turn a quarter anticlockwise
}};

struct Point {
    int x;
    int y;
    friend bool operator==(const Point&, const Point&) = default;
};

Turn TurnOf(int orientation) {
    return orientation > UprightOrientation && orientation <= MaxOrientation
               ? Turns[static_cast<std::size_t>(orientation)]
               : Turns[UprightOrientation];
}

// Where upright pixel p of a width x height picture turned so is read from.
Point SourceOf(const Turn& turn, Point p, int width, int height) {
    Point s = turn.swapAxes ? Point{p.y, p.x} : p;
    if (turn.fromRight) s.x = width - 1 - s.x;
    if (turn.fromBottom) s.y = height - 1 - s.y;
    return s;
}

}  // namespace

int ComposeOrientations(int first, int then) {
    // A 3 x 2 picture tells all eight apart: each maps its six pixels differently.
    constexpr int Width = 3;
    constexpr int Height = 2;
    const Turn a = TurnOf(first);
    const Turn b = TurnOf(then);
    const int middleWidth = a.swapAxes ? Height : Width;
    const int middleHeight = a.swapAxes ? Width : Height;
    const int endWidth = b.swapAxes ? middleHeight : middleWidth;
    const int endHeight = b.swapAxes ? middleWidth : middleHeight;
    for (int candidate = UprightOrientation; candidate <= MaxOrientation; ++candidate) {
        const Turn c = TurnOf(candidate);
        bool same = true;
        for (int y = 0; y < endHeight && same; ++y)
            for (int x = 0; x < endWidth && same; ++x)
                same = SourceOf(a, SourceOf(b, {x, y}, middleWidth, middleHeight), Width, Height) ==
                       SourceOf(c, {x, y}, Width, Height);
        if (same) return candidate;
    }
    return UprightOrientation;  // not reached: the eight form a group
}

Picture Upright(Picture picture, int orientation) {
    if (orientation <= UprightOrientation || orientation > MaxOrientation) return picture;
    return Turned(picture, orientation);
}

Picture Turned(const Picture& picture, int orientation) {
    if (orientation <= UprightOrientation || orientation > MaxOrientation) return picture;
    const Turn turn = Turns[static_cast<std::size_t>(orientation)];
    const int width = picture.width;
    const int height = picture.height;
    Picture upright;
    upright.width = turn.swapAxes ? height : width;
    upright.height = turn.swapAxes ? width : height;
    upright.rgb.resize(picture.rgb.size());
    upright.dataEndsEarly = picture.dataEndsEarly;

    for (int tileY = 0; tileY < upright.height; tileY += TileSize)
        for (int tileX = 0; tileX < upright.width; tileX += TileSize)
            for (int y = tileY; y < std::min(tileY + TileSize, upright.height); ++y)
                for (int x = tileX; x < std::min(tileX + TileSize, upright.width); ++x) {
                    int sx = turn.swapAxes ? y : x;
                    int sy = turn.swapAxes ? x : y;
                    if (turn.fromRight) sx = width - 1 - sx;
                    if (turn.fromBottom) sy = height - 1 - sy;
                    const std::uint8_t* from = &picture.rgb[(static_cast<std::size_t>(sy) * width + sx) * RgbChannels];
                    std::uint8_t* to = &upright.rgb[(static_cast<std::size_t>(y) * upright.width + x) * RgbChannels];
                    std::copy_n(from, RgbChannels, to);
                }
    return upright;
}

}  // namespace morvalen
