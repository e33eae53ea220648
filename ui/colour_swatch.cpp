#include "ui/colour_swatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/palette.h"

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

void ColourSwatch::SetPaletteColor(int k, const PaletteColors& palette) {
    SetDisplayColor(SwapRedBlue(palette[static_cast<std::size_t>(k)]));
    setToolTip(ColourToolTip(k));
}

// A click counts when the left button is let go over the swatch, as with buttons.
void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: emit clicked(); return;
        case Qt::Key_Left:
        case Qt::Key_Up: emit Stepped(-1); return;
        case Qt::Key_Right:
        case Qt::Key_Down: emit Stepped(1); return;
        default: QFrame::keyPressEvent(event);
    }
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    constexpr int RingInset = 2;
    QPainter painter(this);
    // Dark on light colours and light on dark ones.
    const QColor fill = palette().color(QPalette::Window);
    constexpr int MiddleLightness = 128;
    painter.setPen(QPen(fill.lightness() < MiddleLightness ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(RingInset, RingInset, -RingInset - 1, -RingInset - 1));
}

QString ColourToolTip(int k) {
    const std::string_view name = ColorNames[static_cast<std::size_t>(k)];
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))).arg(k);
}

}  // namespace morvalen
