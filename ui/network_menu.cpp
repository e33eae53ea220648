#include "ui/network_menu.h"

#include <QAction>
#include <QMenu>
#include <variant>

#include "document/picture_document.h"
#include "network/device_address.h"
#include "ui/network_password.h"
#include "ui/network_sender.h"
#include "ui/preferences.h"
#include "ui/user_dialogs.h"

namespace morvalen {

namespace {

std::variant<DeviceAddress, std::string> ParseHost(const QString& host) {
    const QByteArray text = host.toUtf8();
    return ParseDeviceAddress(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace

NetworkMenu::NetworkMenu(QMenu& view, UserDialogs& dialogs, Preferences& prefs, Window window, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      prefs_(prefs),
      window_(std::move(window)),
      keeper_(new PasswordKeeper(this)),
      sender_(new NetworkSender(this)) {
    show_ = view.addAction(tr("Show on C64 over the &Network"), this, &NetworkMenu::ShowOnNetworkClick);
    show_->setObjectName(QStringLiteral("ShowOnNetwork"));
    show_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    show_->setToolTip(tr("Run the picture on the C64 of an Ultimate 64 or 1541 Ultimate"));
    settings_ = view.addAction(tr("Network Settings..."), this, &NetworkMenu::NetworkSettingsClick);
    settings_->setObjectName(QStringLiteral("NetworkSettings"));
    connect(sender_, &NetworkSender::finished, this, &NetworkMenu::Finished);
    UpdateEnabled();
}

void NetworkMenu::SetConverted(bool converted) {
    converted_ = converted;
    UpdateEnabled();
}

void NetworkMenu::UpdateEnabled() { show_->setEnabled(converted_ && !sender_->Busy()); }

void NetworkMenu::NetworkSettingsClick() { AskSettings([] {}); }

void NetworkMenu::AskSettings(std::function<void()> next) {
    const QString host = prefs_.NetworkHost();
    keeper_->Load(host, [this, host, next = std::move(next)](std::optional<QString> password) {
        const auto choice = dialogs_.AskNetwork({host, password.value_or(QString())}, keeper_->Place());
        if (!choice) return;
        Keep(*choice, true);
        next();
    });
}

void NetworkMenu::Keep(const NetworkChoice& choice, bool sayWhere) {
    prefs_.SetNetworkHost(choice.host);
    // Only whether there is one, so that a session without a keyring knows to ask.
    prefs_.SetNetworkPasswordUsed(!choice.password.isEmpty());
    const bool say = sayWhere && !choice.password.isEmpty();
    keeper_->Store(choice.host, choice.password, [this, say](PasswordPlace place) {
        if (say && place == PasswordPlace::Session)
            window_.status(tr("No keyring can be reached: the network password is kept until the program ends"));
    });
}

void NetworkMenu::ShowOnNetworkClick() {
    const PictureDocument* conversion = window_.settledConversion();
    if (conversion == nullptr || sender_->Busy()) return;
    // The picture of the moment of the click, whatever changes meanwhile.
    std::vector<std::uint8_t> program = conversion->ProgramBytes();
    if (prefs_.NetworkHost().isEmpty()) {
        AskSettings([this, program = std::move(program)]() mutable {
            if (!prefs_.NetworkHost().isEmpty()) Send(std::move(program));
        });
        return;
    }
    Send(std::move(program));
}

void NetworkMenu::Send(std::vector<std::uint8_t> program) {
    const QString host = prefs_.NetworkHost();
    keeper_->Load(host, [this, host, program = std::move(program)](std::optional<QString> password) {
        if (password || !prefs_.NetworkPasswordUsed()) {
            Start(host, program, password.value_or(QString()));
            return;
        }
        const auto choice = dialogs_.AskNetwork({host, QString()}, keeper_->Place());
        if (!choice) return;
        // The send's own lines follow in the status bar.
        Keep(*choice, false);
        if (!choice->host.isEmpty()) Start(choice->host, program, choice->password);
    });
}

void NetworkMenu::Start(const QString& host, const std::vector<std::uint8_t>& program, const QString& password) {
    const auto address = ParseHost(host);
    if (const auto* problem = std::get_if<std::string>(&address)) {
        // Only a preferences file edited by hand holds such a host.
        const QString message = tr("The host in Network Settings, \"%1\", is not usable: %2")
                                    .arg(host, QString::fromStdString(*problem));
        window_.status(message);
        dialogs_.ShowError(message);
        return;
    }
    sender_->Send(std::get<DeviceAddress>(address), program, password.toStdString());
    UpdateEnabled();
    window_.status(tr("Sending to %1...").arg(host));
}

void NetworkMenu::Finished(const QString& host, const QString& problem) {
    UpdateEnabled();
    if (problem.isEmpty()) {
        window_.status(tr("Sent to %1").arg(host));
        return;
    }
    window_.status(problem);
    dialogs_.ShowError(problem);
}

}  // namespace morvalen
