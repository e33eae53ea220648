// Keeping the main window on the screen: which window sizes fit the desktop's
// available area, which zoom to show, and where a window goes so that it lies
// wholly inside the area.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>

namespace morvalen {

// The frame a window manager puts around the window (title bar and borders)
// as long as the window has not been framed yet and so cannot tell: about
// the largest title bar of the common desktops, so that a zoom offered
// before the window is shown still fits once it is framed.
inline constexpr QSize UnframedWindowDecoration(8, 40);

bool FitsArea(QSize window, const QRect& area);

// The largest zoom from 1 to wanted whose framed window fits the area;
// 1 when none does, as the window cannot be smaller.
int FittingZoom(int wanted, const std::function<QSize(int zoom)>& framedSize, const QRect& area);

// The window's frame moved the least distance that puts it inside the area;
// a frame larger than the area keeps its top-left corner on it.
QRect KeptInside(const QRect& frame, const QRect& area);

}  // namespace morvalen
