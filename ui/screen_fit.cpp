#include "ui/screen_fit.h"

#include <algorithm>

namespace morvalen {

bool FitsArea(QSize window, const QRect& area) {
    return window.width() <= area.width() && window.height() <= area.height();
}

int FittingZoom(int wanted, const std::function<QSize(int zoom)>& framedSize, const QRect& area) {
    for (int zoom = wanted; zoom > 1; --zoom)
        if (FitsArea(framedSize(zoom), area)) return zoom;
    return 1;
}

QRect KeptInside(const QRect& frame, const QRect& area) {
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return std::max(std::min(start, areaStart + areaLength - length), areaStart);
    };
    return {along(frame.x(), frame.width(), area.x(), area.width()),
            along(frame.y(), frame.height(), area.y(), area.height()), frame.width(), frame.height()};
}

}  // namespace morvalen
