#include "ui/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace morvalen {

QFont WindowFont() {
    constexpr int PointSize = 8;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), font.family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(PointSize);
    return font;
}

}  // namespace morvalen
