// Where the banner, the two previews and their pan bars sit in the part of
// the main window above the controls, for the room that part has. The
// previews are drawn by whole pixels: the zoom is the largest step from 1 up
// to MaxZoom whose previews, with their frames and bars, fit the room; 1 when
// none does, as the window cannot be smaller. The banner shows above them
// only where it fits as well, so that a small screen gives its height to the
// previews. The horizontal bar lies against the bottom of the source
// preview's frame, the vertical one against its right side, and the result's
// frame beside them; the whole is centred in the room.
#pragma once

#include <QRect>
#include <QSize>

namespace morvalen {

inline constexpr int MaxZoom = 4;

struct PictureLayout {
    int zoom = 1;
    bool banner = false;
    QRect bannerPlace;   // meaningful only with banner
    QRect panel1;        // sunken frame of the source preview
    QRect panel2;        // sunken frame of the result preview
    QRect preview;       // either preview inside its frame
    QRect scrollBar1;    // horizontal pan
    QRect scrollBar2;    // vertical pan
};

// The room the frames and bars take for previews of this size, without the banner.
QSize PreviewBlockSize(QSize preview);
// The same with the banner above.
QSize PreviewBlockWithBanner(QSize preview);
// One of the two, as banner says.
QSize PreviewBlock(QSize preview, bool banner);

// previewAt(zoom) is the size of one preview at that zoom.
template <typename PreviewAt>
PictureLayout LayOutPictures(QSize room, PreviewAt previewAt);

// The layout for a zoom and banner already chosen, centred in the room.
PictureLayout PlacePictures(QSize room, QSize preview, int zoom, bool banner);

template <typename PreviewAt>
PictureLayout LayOutPictures(QSize room, PreviewAt previewAt) {
    const auto fits = [&room](QSize size) { return size.width() <= room.width() && size.height() <= room.height(); };
    int zoom = 1;
    for (int step = MaxZoom; step > 1; --step)
        if (fits(PreviewBlockSize(previewAt(step)))) {
            zoom = step;
            break;
        }
    const QSize preview = previewAt(zoom);
    return PlacePictures(room, preview, zoom, fits(PreviewBlockWithBanner(preview)));
}

}  // namespace morvalen
