#include "ui/network_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <variant>

#include "network/device_address.h"

namespace morvalen {

namespace {

constexpr int HostFieldCharacters = 32;

}  // namespace

NetworkSettingsDialog::NetworkSettingsDialog(const NetworkChoice& current, PasswordPlace place, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Network Settings"));
    Host = new QLineEdit(current.host, this);
    Host->setObjectName(QStringLiteral("NetworkHost"));
    Host->setPlaceholderText(tr("c64u or 192.168.1.64, with :PORT if not 80"));
    Host->setMinimumWidth(Host->fontMetrics().averageCharWidth() * HostFieldCharacters);
    Password = new QLineEdit(current.password, this);
    Password->setObjectName(QStringLiteral("NetworkPassword"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setPlaceholderText(tr("none"));
    HostProblem = new QLabel(this);
    HostProblem->setObjectName(QStringLiteral("HostProblem"));
    HostProblem->setWordWrap(true);
    auto* kept = new QLabel(place == PasswordPlace::Keyring
                                ? tr("The password is kept in the desktop's keyring.")
                                : tr("No keyring can be reached: the password is kept only until the program ends, "
                                     "and asked for again in the next session."),
                            this);
    kept->setObjectName(QStringLiteral("PasswordPlace"));
    kept->setWordWrap(true);
    auto* about = new QLabel(tr("An Ultimate 64 or 1541 Ultimate with firmware 3.11 or later resets the C64, loads "
                                "the picture and runs it. The network password is needed from firmware 3.12 on, "
                                "when one is set on the machine."),
                             this);
    about->setWordWrap(true);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Host, &QLineEdit::textChanged, this, &NetworkSettingsDialog::CheckHost);

    auto* layout = new QFormLayout(this);
    layout->addRow(about);
    layout->addRow(tr("Host:"), Host);
    layout->addRow(HostProblem);
    layout->addRow(tr("Network password:"), Password);
    layout->addRow(kept);
    layout->addRow(Buttons);
    CheckHost();
}

NetworkChoice NetworkSettingsDialog::Choice() const { return {Host->text().trimmed(), Password->text()}; }

// No host at all is allowed: it sets none.
void NetworkSettingsDialog::CheckHost() {
    const QByteArray host = Host->text().trimmed().toUtf8();
    QString problem;
    if (!host.isEmpty()) {
        const auto parsed = ParseDeviceAddress(std::string_view(host.constData(), static_cast<std::size_t>(host.size())));
        if (const auto* text = std::get_if<std::string>(&parsed)) problem = QString::fromStdString(*text);
    }
    if (!problem.isEmpty()) problem[0] = problem[0].toUpper();
    HostProblem->setText(problem);
    HostProblem->setVisible(!problem.isEmpty());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

}  // namespace morvalen
