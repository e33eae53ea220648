// Panning and zooming with the mouse over a preview: grab the picture with the
// left button and move it, or turn the wheel (down and up; with Shift, left
// and right); Ctrl + wheel zooms the picture around the cursor. Distances and
// points are in surface pixels, whatever size the preview is drawn at, and
// point the way the picture moves on screen.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace morvalen {

class PanGesture final : public QObject {
    Q_OBJECT

public:
    // Watches the view's mouse events; lives as long as the view.
    explicit PanGesture(QWidget* view);

signals:
    // The left button went down over the view.
    void Grabbed();
    // The picture should be drawn this far from where it was when grabbed.
    void Dragged(QPoint distance);
    // The picture should move this far from where it is.
    void Wheeled(QPoint distance);
    // The picture should grow (steps > 0) or shrink by whole zoom steps,
    // keeping what is under the surface point where it is.
    void ZoomWheeled(QPoint surfacePoint, int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whole surface pixels in a widget distance.
    QPoint SurfaceDistance(QPoint widgetDistance) const;
    void Wheel(QPoint angle);
    void ZoomWheel(QPoint widgetPoint, int angle);

    QWidget* View;
    bool Dragging = false;
    QPoint GrabPoint;
    QPoint UnusedAngle;    // wheel turns too small for a whole pixel yet
    int UnusedZoomAngle = 0;  // Ctrl + wheel turns too small for a whole step yet
};

}  // namespace morvalen
