// The Network Settings dialog: the host of the Ultimate 64 or 1541 Ultimate,
// checked as it is typed (a name or address with an optional port, nothing
// else; OK waits until it is one; a pasted "http://c64u/" is taken as its
// host), and its network password, typed hidden.
// A line under the password says where it will be kept.
#pragma once

#include <QDialog>

#include "ui/network_choice.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace morvalen {

class NetworkSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    NetworkSettingsDialog(const NetworkChoice& current, PasswordPlace place, QWidget* parent = nullptr);

    // The host without the spaces around it, and the password as typed.
    NetworkChoice Choice() const;

private:
    void CheckHost();
    QString TypedHost() const;

    QLineEdit* Host;
    QLineEdit* Password;
    QLabel* HostProblem;
    QDialogButtonBox* Buttons;
};

}  // namespace morvalen
