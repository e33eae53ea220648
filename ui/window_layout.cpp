#include "ui/window_layout.h"

#include <algorithm>

#include "core/picture_geometry.h"

namespace morvalen {
namespace {

// The classic places, for 320 x 200 previews.
constexpr QSize ClassicClient(706, 529);
constexpr QRect Panel1Place(0, 64, 337, 217);
constexpr QRect Panel2Place(368, 64, 337, 217);
constexpr QRect PreviewPlace(8, 8, PictureWidth, PictureHeight);
constexpr QRect ScrollBar1Place(0, 288, 337, 16);
constexpr QRect ScrollBar2Place(344, 64, 16, 241);

// place moved by (dx, dy) and grown by (dw, dh).
constexpr QRect Changed(const QRect& place, int dx, int dy, int dw, int dh) {
    return {place.x() + dx, place.y() + dy, place.width() + dw, place.height() + dh};
}

}  // namespace

WindowLayout LayoutFor(QSize preview) {
    const int wider = preview.width() - PictureWidth;
    const int taller = preview.height() - PictureHeight;
    // A narrower preview (PAL aspect at 1x) narrows only the panels and the
    // horizontal bar: the source panel keeps its left edge, the result panel
    // its right edge, and everything else its classic place.
    const int grown = std::max(wider, 0);
    const int narrowed = std::min(wider, 0);
    WindowLayout layout;
    layout.client = QSize(ClassicClient.width() + 2 * grown, ClassicClient.height() + taller);
    layout.panel1 = Changed(Panel1Place, 0, 0, wider, taller);
    layout.panel2 = Changed(Panel2Place, grown - narrowed, 0, wider, taller);
    layout.preview = QRect(PreviewPlace.topLeft(), preview);
    layout.scrollBar1 = Changed(ScrollBar1Place, 0, taller, wider, 0);
    layout.scrollBar2 = Changed(ScrollBar2Place, wider, 0, 0, taller);
    layout.bannerShift = QPoint(grown, 0);
    layout.lowerShift = QPoint(grown, taller);
    return layout;
}

}  // namespace morvalen
