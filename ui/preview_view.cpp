#include "ui/preview_view.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/palette.h"

namespace morvalen {

QSize PreviewDisplaySize(PreviewScale scale) {
    return {static_cast<int>(std::lround(PictureWidth * scale.zoom * scale.widthFactor)), PictureHeight * scale.zoom};
}

PreviewView::PreviewView(const PreviewSurface& surface, QWidget* parent) : QWidget(parent), Surface(&surface) {
    SetScale({});
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewView::SetScale(PreviewScale scale) { setFixedSize(PreviewDisplaySize(scale)); }

void PreviewView::ShowSurface(const PreviewSurface& surface) {
    Surface = &surface;
    update();
}

void PreviewView::SetDimmed(bool dimmed) {
    if (dimmed == IsDimmed) return;
    IsDimmed = dimmed;
    update();
}

void PreviewView::SetHint(const QString& hint) {
    if (hint == HintText) return;
    HintText = hint;
    update();
}

// Without SmoothPixmapTransform the painter stretches by repeating pixels.
void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), PreviewImage(*Surface));
    if (IsDimmed) {
        constexpr int VeilAlpha = 160;
        QColor veil = palette().color(QPalette::Window);
        veil.setAlpha(VeilAlpha);
        painter.fillRect(rect(), veil);
    }
    if (!HintText.isEmpty()) {
        // Light on the black of an empty preview, wrapped within its margins.
        constexpr int HintMargin = 12;
        painter.setPen(QColor(Qt::lightGray));
        painter.drawText(rect().marginsRemoved(QMargins(HintMargin, HintMargin, HintMargin, HintMargin)),
                         Qt::AlignCenter | Qt::TextWordWrap, HintText);
    }
    painter.end();
    emit Painted();
}

QImage PreviewImage(const PreviewSurface& surface) {
    constexpr std::uint32_t Opaque = 0xFF000000;
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x) line[x] = Opaque | SwapRedBlue(surface.Pixel(x, y));
    }
    return image;
}

}  // namespace morvalen
