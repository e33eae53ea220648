#include "ui/preview_view.h"

#include <QImage>
#include <QPainter>

#include "core/palette.h"

namespace morvalen {

PreviewView::PreviewView(const PreviewSurface& surface, QWidget* parent) : QWidget(parent), Surface(surface) {
    setFixedSize(PictureWidth, PictureHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, PreviewImage(Surface));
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
