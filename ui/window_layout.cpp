#include "ui/window_layout.h"

#include <algorithm>

#include "ui/artwork.h"

namespace morvalen {
namespace {

// A preview sits in its sunken frame with these margins, as it always has.
constexpr int PreviewInsetLeft = 8;
constexpr int PreviewInsetTop = 8;
constexpr int PanelExtra = 17;  // frame width or height beyond the preview
constexpr int BarExtent = 16;
// Between the vertical bar and the result's frame.
constexpr int PanelGap = 8;
// The banner's height with the room below it.
constexpr int BannerRoom = BannerHeight + 4;

QSize PanelSize(QSize preview) { return preview + QSize(PanelExtra, PanelExtra); }

}  // namespace

QSize PreviewBlockSize(QSize preview) {
    const QSize panel = PanelSize(preview);
    return {2 * panel.width() + BarExtent + PanelGap, panel.height() + BarExtent};
}

QSize PreviewBlockWithBanner(QSize preview) {
    const QSize block = PreviewBlockSize(preview);
    return {std::max(block.width(), BannerWidth), block.height() + BannerRoom};
}

QSize PreviewBlock(QSize preview, bool banner) {
    return banner ? PreviewBlockWithBanner(preview) : PreviewBlockSize(preview);
}

PictureLayout PlacePictures(QSize room, QSize preview, int zoom, bool banner) {
    const QSize block = PreviewBlock(preview, banner);
    const QSize previews = PreviewBlockSize(preview);
    const QPoint origin(std::max(0, (room.width() - block.width()) / 2),
                        std::max(0, (room.height() - block.height()) / 2));
    PictureLayout layout;
    layout.zoom = zoom;
    layout.banner = banner;
    const int left = origin.x() + (block.width() - previews.width()) / 2;
    const int top = origin.y() + (banner ? BannerRoom : 0);
    layout.bannerPlace = QRect(QPoint(origin.x() + (block.width() - BannerWidth) / 2, origin.y()),
                               QSize(BannerWidth, BannerHeight));
    const QSize panel = PanelSize(preview);
    layout.panel1 = QRect(QPoint(left, top), panel);
    layout.scrollBar2 = QRect(layout.panel1.right() + 1, top, BarExtent, panel.height());
    layout.scrollBar1 = QRect(left, layout.panel1.bottom() + 1, panel.width(), BarExtent);
    layout.panel2 = QRect(QPoint(layout.scrollBar2.right() + 1 + PanelGap, top), panel);
    layout.preview = QRect(QPoint(PreviewInsetLeft, PreviewInsetTop), preview);
    return layout;
}

}  // namespace morvalen
