// Keeping the window on its screen: the zooms that fit the screen's
// available area with the window's frame, the window sized for the zoom
// chosen, and worked out again whenever the frame or the screen changes
// (ui/screen_fit.h holds the arithmetic).
#include "ui/Unit1.h"

#include <QAction>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "ui/picture_area.h"
#include "ui/screen_fit.h"

namespace morvalen {
namespace {

// A window not shown yet lays out its pieces only when it shows; this lays
// them out now, from the outside in, so that what it says of them holds.
void LayOutHidden(QWidget* widget) {
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) LayOutHidden(child);
}

}  // namespace

void TForm1::SetScreenArea(QRect area) {
    FixedScreenArea = area;
    FitToScreen();
}

QRect TForm1::ScreenArea() const {
    if (FixedScreenArea) return *FixedScreenArea;
    return screen() != nullptr ? screen()->availableGeometry() : QRect();
}

QSize TForm1::FramedSize(int zoom, bool banner) const { return WindowSizeFor(zoom, banner) + Decoration(); }

void TForm1::SizeWindowFor(int zoom) {
    ++Sizing;
    if (isMaximized() || isFullScreen()) showNormal();
    const QRect area = ScreenArea();
    const bool banner = area.isEmpty() || FitsArea(FramedSize(zoom, true), area);
    const QSize size = WindowSizeFor(zoom, banner);
    Pictures->SetSizes(Pictures->minimumSizeHint(), PictureRoom(zoom, banner));
    resize(size);
    if (!isVisible()) LayOutHidden(this);
    LayOutPictures();
    SizedZoom = Scale.zoom;
    SizedSize = size;
    if (isVisible() && !area.isEmpty()) {
        const QRect kept = KeptInside(frameGeometry(), area);
        if (kept.topLeft() != frameGeometry().topLeft()) move(kept.topLeft());
    }
    --Sizing;
}

// Known only once the window is shown and framed; until then as large as the
// common desktops' frames, so that a zoom that fits now still fits framed.
QSize TForm1::Decoration() const {
    const QSize frame = frameGeometry().size() - geometry().size();
    return isVisible() && !frame.isNull() ? frame : UnframedWindowDecoration;
}

// Zoom 1x is always offered: the window cannot be smaller. A zoom is offered
// where its window without the banner fits the screen.
void TForm1::FitToScreen() {
    const QRect area = ScreenArea();
    if (area.isEmpty()) return;
    FittedDecoration = Decoration();
    const auto framed = [this](int zoom) { return FramedSize(zoom, false); };
    const int fitting = FittingZoom(ChosenZoom, framed, area);
    // A window still as it was sized follows the fit both ways (the real
    // frame, known once shown, may leave room for the zoom chosen); one the
    // user sized only shrinks when it no longer fits.
    const bool unmoved = isVisible() && size() == SizedSize;
    if (!isVisible() || (unmoved && !isMaximized() && !isFullScreen() && fitting != Scale.zoom))
        SizeWindowFor(fitting);
    else if (!isMaximized() && !isFullScreen() && !FitsArea(frameGeometry().size(), area))
        SizeWindowFor(std::min(fitting, Scale.zoom));
    for (int i = 0; i < MaxZoom; ++i) {
        const int zoom = i + 1;
        const QSize size = framed(zoom);
        const bool fits = zoom == 1 || FitsArea(size, area);
        QAction* action = ZoomActions[static_cast<std::size_t>(i)];
        action->setEnabled(fits);
        action->setToolTip(fits ? action->text()
                                : tr("Zoom %1× needs %2 × %3 pixels; the screen has %4 × %5")
                                      .arg(zoom)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(area.width())
                                      .arg(area.height()));
    }
    if (!isVisible()) return;
    const QRect kept = KeptInside(frameGeometry(), area);
    if (kept.topLeft() != frameGeometry().topLeft()) move(kept.topLeft());
}

// The zooms on offer follow the screen the window is on.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (windowHandle() != nullptr)
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FitToScreen, Qt::UniqueConnection);
    FitToScreen();
}

// The window manager frames the window after it is shown, and may change the
// frame later: the zooms on offer are worked out again with the real frame.
void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (Decoration() != FittedDecoration) FitToScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && Decoration() != FittedDecoration) FitToScreen();
}

}  // namespace morvalen
