#include "ui/network_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <variant>

#include "network/device_address.h"

namespace morvalen {

namespace {

constexpr int HostFieldCharacters = 32;
// The wrapped lines of text are this wide, so that the dialog can size itself
// to them: a wrapping label has no width of its own.
constexpr int TextCharacters = 56;

// The host of a pasted address such as "http://c64u/" (with its port),
// when the text is one and names nothing beyond the host.
std::optional<QString> PastedHost(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    return url.port() < 0 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * TextCharacters);
    return label;
}

}  // namespace

NetworkSettingsDialog::NetworkSettingsDialog(const NetworkChoice& current, PasswordPlace place, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Network Settings"));
    Host = new QLineEdit(current.host, this);
    Host->setObjectName(QStringLiteral("NetworkHost"));
    Host->setPlaceholderText(tr("c64u or 192.168.1.64, with :PORT if not 80"));
    // Wide enough for the placeholder, with the box's frame and margins.
    constexpr int FrameRoom = 24;
    Host->setMinimumWidth(std::max(Host->fontMetrics().averageCharWidth() * HostFieldCharacters,
                                   Host->fontMetrics().horizontalAdvance(Host->placeholderText()) + FrameRoom));
    Password = new QLineEdit(current.password, this);
    Password->setObjectName(QStringLiteral("NetworkPassword"));
    Password->setEchoMode(QLineEdit::Password);
    Password->setPlaceholderText(tr("none"));
    HostProblem = WrappedLabel(QString(), this);
    HostProblem->setObjectName(QStringLiteral("HostProblem"));
    auto* kept = WrappedLabel(place == PasswordPlace::Keyring
                                  ? tr("The password is kept in the desktop's keyring.")
                                  : tr("No keyring can be reached: the password is kept only until the program "
                                       "ends, and asked for again in the next session."),
                              this);
    kept->setObjectName(QStringLiteral("PasswordPlace"));
    auto* about = WrappedLabel(tr("An Ultimate 64 or 1541 Ultimate with firmware 3.11 or later resets the C64, "
                                  "loads the picture and runs it. The network password is needed from firmware "
                                  "3.12 on, when one is set on the machine."),
                               this);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Host, &QLineEdit::textChanged, this, &NetworkSettingsDialog::CheckHost);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Host:"), Host);
    fields->addRow(tr("Network password:"), Password);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(fields);
    layout->addWidget(HostProblem);
    layout->addWidget(kept);
    layout->addWidget(Buttons);
    // Grows and shrinks with the problem shown under the fields.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CheckHost();
}

NetworkChoice NetworkSettingsDialog::Choice() const { return {TypedHost(), Password->text()}; }

QString NetworkSettingsDialog::TypedHost() const {
    const QString typed = Host->text().trimmed();
    return PastedHost(typed).value_or(typed);
}

// No host at all is allowed: it sets none. A pasted address is taken as its
// host, and the line under the fields says so.
void NetworkSettingsDialog::CheckHost() {
    const QString typed = Host->text().trimmed();
    const QByteArray host = TypedHost().toUtf8();
    QString problem;
    if (!host.isEmpty()) {
        const auto parsed = ParseDeviceAddress(std::string_view(host.constData(), static_cast<std::size_t>(host.size())));
        if (const auto* text = std::get_if<std::string>(&parsed)) problem = QString::fromStdString(*text);
    }
    if (!problem.isEmpty()) problem[0] = problem[0].toUpper();
    const bool pasted = problem.isEmpty() && PastedHost(typed).has_value();
    HostProblem->setText(pasted ? tr("Taken as the host %1").arg(TypedHost()) : problem);
    HostProblem->setVisible(!HostProblem->text().isEmpty());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

}  // namespace morvalen
