#include "ui/picture_area.h"

#include <QSizePolicy>

namespace morvalen {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureArea::SetSizes(QSize smallest, QSize wanted) {
    if (smallest == Smallest && wanted == Wanted) return;
    Smallest = smallest;
    Wanted = wanted;
    updateGeometry();
}

void PictureArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

}  // namespace morvalen
