// Keeping the main window on the screen: which window sizes fit the desktop's
// available area, and where a window goes so that it lies wholly inside it.
#pragma once

#include <QRect>
#include <QSize>

namespace morvalen {

bool FitsArea(QSize window, const QRect& area);

// The window's frame moved the least distance that puts it inside the area;
// a frame larger than the area keeps its top-left corner on it.
QRect KeptInside(const QRect& frame, const QRect& area);

}  // namespace morvalen
