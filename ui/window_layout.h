// Where the main window's controls sit for a given preview size. At 320 x 200
// it is the window's classic layout. A larger preview grows both preview
// panels; the right-hand panel and the vertical pan bar move right, the
// horizontal pan bar down, and the controls below them move down and right so that they stay centred under the
// previews; the banner above them moves right to stay centred too. A
// narrower preview narrows the panels only; the controls keep their places.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace morvalen {

struct WindowLayout {
    QSize client;          // between the menu bar and the status bar
    QRect panel1;          // sunken frame of the source preview
    QRect panel2;          // sunken frame of the result preview
    QRect preview;         // either preview inside its frame
    QRect scrollBar1;      // horizontal pan
    QRect scrollBar2;      // vertical pan
    QPoint bannerShift;    // added to the banner's classic place
    QPoint lowerShift;     // added to the classic place of every control below the pan bars
};

WindowLayout LayoutFor(QSize preview);

}  // namespace morvalen
