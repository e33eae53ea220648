// A scale typed into the Scale dialog: a number of percent within the range,
// with or without a "%" after it, its decimals after a point or a comma
// whatever the language (no scale needs thousands separators); anything else
// is refused with a message that gives the range.
#pragma once

#include <QString>
#include <optional>

namespace morvalen {

std::optional<double> ParseScalePercent(const QString& typed, double minimum, double maximum);

// "Enter a scale from 1 to 400 %."
QString ScaleRangeMessage(double minimum, double maximum);

}  // namespace morvalen
