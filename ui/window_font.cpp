#include "ui/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace morvalen {

QFont WindowFont() {
    constexpr int PointSize = 8;
    const QString classic = QStringLiteral("MS Sans Serif");

    QFont font(classic, PointSize);
    if (QFontInfo(font).family() == classic) return font;

    // The usual desktop sans serif faces run wider than the classic one; a
    // semi-condensed face keeps the captions inside the fixed control sizes.
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(PointSize);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

}  // namespace morvalen
