// The window's layout arithmetic: how large the picture area is at a zoom,
// how large the window is around it, and placing the banner, previews and
// pan bars in the room the picture area has (ui/window_layout.h does the
// placing; this gives it the window's pieces).
#include "ui/Unit1.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <algorithm>

#include "ui/picture_area.h"
#include "ui/window_parts.h"

namespace morvalen {
namespace {

// Room between the mark of the adjusted picture and the result preview's
// bottom-right corner, where a picture's subject is least often.
constexpr int BeforeMarkRoom = 4;

}  // namespace

// Sizes both previews for the pixel shape and lays the pictures out again in
// the room they have.
void TForm1::ApplyPreviewScale() {
    const QSize smallest = PreviewBlockSize(PreviewDisplaySize({1, Scale.widthFactor}));
    Pictures->SetSizes(smallest, Pictures->sizeHint().expandedTo(smallest));
    LayOutPictures();
}

void TForm1::LayOutPictures() {
    const auto previewAt = [this](int zoom) { return PreviewDisplaySize({zoom, Scale.widthFactor}); };
    PictureLayout layout = morvalen::LayOutPictures(Pictures->size(), previewAt);
    // Room the zoom leaves above and below goes above the banner, so that
    // the previews stay right over the controls.
    const QSize block = PreviewBlock(PreviewDisplaySize({layout.zoom, Scale.widthFactor}), layout.banner);
    const int spare = std::max(0, Pictures->height() - block.height());
    const QPoint down(0, spare - spare / 2);
    for (QRect* place : {&layout.bannerPlace, &layout.panel1, &layout.panel2, &layout.scrollBar1, &layout.scrollBar2})
        place->translate(down);
    Scale.zoom = layout.zoom;
    Image1->SetScale(Scale);
    Image2->SetScale(Scale);
    ZoomActions[static_cast<std::size_t>(Scale.zoom - 1)]->setChecked(true);
    BeforeMark->move(Image2->width() - BeforeMark->width() - BeforeMarkRoom,
                     Image2->height() - BeforeMark->height() - BeforeMarkRoom);
    Image3->setVisible(layout.banner);
    Image3->move(layout.bannerPlace.topLeft());
    Panel1->setGeometry(layout.panel1);
    Panel2->setGeometry(layout.panel2);
    Image1->move(layout.preview.topLeft());
    Image2->move(layout.preview.topLeft());
    ScrollBar1->setGeometry(layout.scrollBar1);
    ScrollBar2->setGeometry(layout.scrollBar2);
}

// The picture area gets exactly the room of the previews at the zoom; the
// rest of the window is the controls' height and the margins, and it is at
// least as wide as the controls need.
QSize TForm1::PictureRoom(int zoom, bool banner) const {
    return PreviewBlock(PreviewDisplaySize({zoom, Scale.widthFactor}), banner);
}

QSize TForm1::WindowSizeFor(int zoom, bool banner) const {
    const QSize room = PictureRoom(zoom, banner);
    const int sides = WindowMargins.left() + WindowMargins.right();
    const int width = std::max(room.width(), ControlsArea->minimumSizeHint().width()) + sides;
    const int height = menuBar()->sizeHint().height() + WindowMargins.top() + room.height() + RowSpacing +
                       ControlsArea->sizeHint().height() + WindowMargins.bottom() + StatusBarHeight;
    return {width, height};
}

}  // namespace morvalen
