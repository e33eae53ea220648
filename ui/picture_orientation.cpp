#include "ui/picture_orientation.h"

namespace morvalen {
namespace {

constexpr int QuarterTurns = 4;

int Wrapped(int turns) { return ((turns % QuarterTurns) + QuarterTurns) % QuarterTurns; }

}  // namespace

// Mirroring a picture turned right by r is the mirrored picture turned left
// by r, so a flip also reverses the turns made so far.
PictureOrientation Turned(PictureOrientation orientation, PictureTurn turn) {
    switch (turn) {
        case PictureTurn::Left: return {Wrapped(orientation.quarterTurns - 1), orientation.mirrored};
        case PictureTurn::Right: return {Wrapped(orientation.quarterTurns + 1), orientation.mirrored};
        case PictureTurn::Flip: return {Wrapped(-orientation.quarterTurns), !orientation.mirrored};
    }
    return orientation;
}

std::vector<PictureTurn> TurnsBetween(PictureOrientation from, PictureOrientation to) {
    std::vector<PictureTurn> turns;
    if (from.mirrored != to.mirrored) {
        turns.push_back(PictureTurn::Flip);
        from = Turned(from, PictureTurn::Flip);
    }
    switch (Wrapped(to.quarterTurns - from.quarterTurns)) {
        case 1: turns.push_back(PictureTurn::Right); break;
        case 2: turns.insert(turns.end(), 2, PictureTurn::Right); break;
        case 3: turns.push_back(PictureTurn::Left); break;
        default: break;
    }
    return turns;
}

}  // namespace morvalen
