#include "ui/pan_gesture.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "core/picture_geometry.h"

namespace morvalen {
namespace {

// One notch of a mouse wheel, in the toolkit's eighths of a degree.
constexpr int NotchAngle = 120;
// Surface pixels a notch pans: a tenth of the window's height.
constexpr int NotchPan = PictureHeight / 10;
constexpr int AnglePerPixel = NotchAngle / NotchPan;
static_assert(NotchAngle % NotchPan == 0, "a notch must pan a whole number of pixels");

}  // namespace

PanGesture::PanGesture(QWidget* view) : QObject(view), View(view) {
    View->installEventFilter(this);
    View->setCursor(Qt::OpenHandCursor);
}

bool PanGesture::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            Dragging = true;
            GrabPoint = mouse->position().toPoint();
            View->setCursor(Qt::ClosedHandCursor);
            emit Grabbed();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!Dragging) return false;
            emit Dragged(SurfaceDistance(mouse->position().toPoint() - GrabPoint));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !Dragging) return false;
            Dragging = false;
            View->setCursor(Qt::OpenHandCursor);
            return true;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const Qt::KeyboardModifiers modifiers = wheel->modifiers();
            if (modifiers & Qt::ControlModifier) {
                ZoomWheel(wheel->position().toPoint(), wheel->angleDelta().y());
                return true;
            }
            QPoint angle = wheel->angleDelta();
            // Some platforms already turn Shift + wheel into a sideways turn.
            if (modifiers & Qt::ShiftModifier) angle = QPoint(angle.y() != 0 ? angle.y() : angle.x(), 0);
            Wheel(angle);
            return true;
        }
        default:
            return false;
    }
}

QPoint PanGesture::SurfaceDistance(QPoint widgetDistance) const {
    return {widgetDistance.x() * PictureWidth / View->width(), widgetDistance.y() * PictureHeight / View->height()};
}

// Turning the wheel away from the user shows what lies above (or, sideways,
// to the left): the picture moves down (right).
void PanGesture::Wheel(QPoint angle) {
    UnusedAngle += angle;
    const QPoint pixels(UnusedAngle.x() / AnglePerPixel, UnusedAngle.y() / AnglePerPixel);
    UnusedAngle -= pixels * AnglePerPixel;
    if (!pixels.isNull()) emit Wheeled(pixels);
}

// Away from the user zooms in, one step per notch.
void PanGesture::ZoomWheel(QPoint widgetPoint, int angle) {
    UnusedZoomAngle += angle;
    const int steps = UnusedZoomAngle / NotchAngle;
    UnusedZoomAngle -= steps * NotchAngle;
    if (steps != 0) emit ZoomWheeled(SurfaceDistance(widgetPoint), steps);
}

}  // namespace morvalen
