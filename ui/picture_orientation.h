// How far the picture shown is turned from the picture opened: Rotate Left,
// Rotate Right and Flip combined. Undo and Redo reach an earlier orientation
// by turning the picture again, so they need the turns from one to another.
#pragma once

#include <vector>

#include "document/picture_document.h"

namespace morvalen {

// The picture opened, mirrored left to right when mirrored, then turned right
// by quarterTurns quarter turns (0..3).
struct PictureOrientation {
    int quarterTurns = 0;
    bool mirrored = false;
    friend bool operator==(const PictureOrientation&, const PictureOrientation&) = default;
};

PictureOrientation Turned(PictureOrientation orientation, PictureTurn turn);

// The fewest turns (at most three) that take a picture from one orientation
// to the other.
std::vector<PictureTurn> TurnsBetween(PictureOrientation from, PictureOrientation to);

}  // namespace morvalen
