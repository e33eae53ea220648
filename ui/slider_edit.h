// What the edit box beside a slider lets a person type: a whole number as the
// slider link reads it (an optional sign, then decimal digits or hex digits
// after "$", "x", "X", "0x" or "0X"), or the start of one. Letters, blanks and
// anything else are refused as they are typed or pasted; a number beyond the
// slider's range is taken and clamped by the link. A box left holding only
// the start of a number (empty, a sign, a hex prefix) shows the slider's
// value again after Enter or when the focus leaves it.
#pragma once

#include <QValidator>

class QSlider;

namespace morvalen {

class SliderEditValidator final : public QValidator {
public:
    SliderEditValidator(const QSlider& slider, QObject* parent);

    State validate(QString& input, int& position) const override;
    // The slider's value, which the text then shows.
    void fixup(QString& input) const override;

private:
    const QSlider& slider_;
};

}  // namespace morvalen
