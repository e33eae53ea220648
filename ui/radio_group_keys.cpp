#include "ui/radio_group_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <algorithm>

namespace morvalen {

RadioGroupKeys::RadioGroupKeys(std::vector<QAbstractButton*> buttons)
    : QObject(buttons.front()), Buttons(std::move(buttons)) {
    for (QAbstractButton* button : Buttons) {
        button->installEventFilter(this);
        connect(button, &QAbstractButton::toggled, this, &RadioGroupKeys::FollowCheck);
    }
    FollowCheck();
}

void RadioGroupKeys::FollowCheck() {
    const bool anyChecked = std::any_of(Buttons.begin(), Buttons.end(), [](auto* b) { return b->isChecked(); });
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        QAbstractButton* button = Buttons[i];
        const bool entry = anyChecked ? button->isChecked() : i == 0;
        button->setFocusPolicy(entry ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool RadioGroupKeys::eventFilter(QObject* watched, QEvent* event) {
    const auto at = std::find(Buttons.begin(), Buttons.end(), watched);
    if (at == Buttons.end()) return false;
    // A check set with the signals held off leaves another button in the Tab
    // chain; Tab still enters at the checked one.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !(*at)->isChecked()) {
            FollowCheck();
            for (QAbstractButton* button : Buttons)
                if (button->isChecked()) button->setFocus(reason);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    const int from = static_cast<int>(at - Buttons.begin());
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        Step(from, 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        Step(from, -1);
        return true;
    default:
        return false;
    }
}

void RadioGroupKeys::Step(int from, int step) {
    const int count = static_cast<int>(Buttons.size());
    for (int k = 1; k < count; ++k) {
        QAbstractButton* next = Buttons[static_cast<std::size_t>(((from + step * k) % count + count) % count)];
        if (!next->isVisibleTo(next->window()) || !next->isEnabled()) continue;
        next->setChecked(true);
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

}  // namespace morvalen
