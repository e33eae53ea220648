#include "ui/colour_swatch.h"

#include <QMouseEvent>

namespace morvalen {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
}

void ColourSwatch::SetDisplayColor(std::uint32_t display) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window,
                     QColor(static_cast<int>(display & 0xFF), static_cast<int>((display >> 8) & 0xFF),
                            static_cast<int>((display >> 16) & 0xFF)));
    setPalette(colours);
}

// A click counts when the left button is let go over the swatch, as with buttons.
void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace morvalen
