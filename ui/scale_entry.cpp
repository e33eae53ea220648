#include "ui/scale_entry.h"

#include <QLocale>
#include <cmath>

namespace morvalen {

std::optional<double> ParseScalePercent(const QString& typed, double minimum, double maximum) {
    QString text = typed.trimmed();
    if (text.endsWith(u'%')) text = text.chopped(1).trimmed();
    bool ok = false;
    double percent = QLocale().toDouble(text, &ok);
    // Read as it was meant where the language takes the comma to group thousands.
    if (!ok || text.contains(u',')) percent = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(percent) || percent < minimum || percent > maximum) return std::nullopt;
    return percent;
}

QString ScaleRangeMessage(double minimum, double maximum) {
    return QStringLiteral("Enter a scale from %1 to %2 %, such as 12.5 or 12,5.").arg(minimum).arg(maximum);
}

}  // namespace morvalen
