#include "ui/slider_edit.h"

#include <QRegularExpression>
#include <QSlider>

namespace morvalen {
namespace {

// Digits beyond these could not be a slider position in any case; so many are
// still taken, to be clamped, so that a pasted large number goes to the end.
constexpr int MostDecimalDigits = 9;
constexpr int MostHexDigits = 7;

}  // namespace

SliderEditValidator::SliderEditValidator(const QSlider& slider, QObject* parent) : QValidator(parent), slider_(slider) {}

QValidator::State SliderEditValidator::validate(QString& input, int& position) const {
    static_cast<void>(position);
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:(\\d{1,%1})|(?:\\$|0[xX]|[xX])([0-9A-Fa-f]{1,%2}))$")
                                               .arg(MostDecimalDigits)
                                               .arg(MostHexDigits));
    static const QRegularExpression start(QStringLiteral("^[+-]?(?:|0|\\$|0[xX]|[xX])$"));
    if (number.match(input).hasMatch()) return Acceptable;
    if (start.match(input).hasMatch()) return Intermediate;
    return Invalid;
}

void SliderEditValidator::fixup(QString& input) const { input = QString::number(slider_.value()); }

}  // namespace morvalen
