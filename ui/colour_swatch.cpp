#include "ui/colour_swatch.h"

#include <QMouseEvent>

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

QString ColourToolTip(int k) {
    const std::string_view name = ColorNames[static_cast<std::size_t>(k)];
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))).arg(k);
}

}  // namespace morvalen
