// The keyboard of a group of radio buttons as desktops have it: Tab enters
// the group at the button checked (the others are left out of the Tab
// chain), the arrow keys move to the next or previous button and check it,
// wrapping around and passing over hidden or disabled ones.
#pragma once

#include <QObject>
#include <vector>

class QAbstractButton;

namespace morvalen {

class RadioGroupKeys final : public QObject {
public:
    // The buttons in the order the arrow keys go through them; they outlive
    // this, which the first of them owns.
    explicit RadioGroupKeys(std::vector<QAbstractButton*> buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the checked button takes the focus from Tab.
    void FollowCheck();
    void Step(int from, int step);

    std::vector<QAbstractButton*> Buttons;
};

}  // namespace morvalen
