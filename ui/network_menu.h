// View › "Show on C64 over the Network" and "Network Settings...": the last
// conversion's program file sent to an Ultimate 64 or 1541 Ultimate, which
// resets the C64 and runs it, while the window stays in use. Before the first
// conversion there is nothing to send; with no host set, the item opens the
// settings first. The status bar says "Sent to HOST", or why not, which an
// error box also shows. Where no keyring can be reached, a device known to
// need a password has it asked for once each session.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/network_choice.h"

class QAction;
class QMenu;

namespace morvalen {

class NetworkSender;
class PasswordKeeper;
class PictureDocument;
class Preferences;
class UserDialogs;

class NetworkMenu final : public QObject {
    Q_OBJECT

public:
    // What the items need from the window.
    struct Window {
        // The conversion the controls show, converted first if a change is
        // still waiting; nullptr before the first conversion.
        std::function<const PictureDocument*()> settledConversion;
        // Shows a line in the status bar.
        std::function<void(const QString&)> status;
    };

    // Adds both items to the menu; the host is kept in prefs.
    NetworkMenu(QMenu& view, UserDialogs& dialogs, Preferences& prefs, Window window, QObject* parent);

    void SetConverted(bool converted);
    void ShowOnNetworkClick();
    void NetworkSettingsClick();

    const NetworkSender& Sender() const { return *sender_; }

private:
    // Asks for the settings, starting from those kept, and keeps the answer;
    // then runs next if the user did not cancel.
    void AskSettings(std::function<void()> next);
    // Keeps the choice; sayWhere: the status bar says so when the password
    // could not go into a keyring.
    void Keep(const NetworkChoice& choice, bool sayWhere);
    // Sends the program to the host set, with its password (asked for first
    // when no keyring has it and the device needs one).
    void Send(std::vector<std::uint8_t> program);
    void Start(const QString& host, const std::vector<std::uint8_t>& program, const QString& password);
    void Finished(const QString& host, const QString& problem);
    void UpdateEnabled();

    UserDialogs& dialogs_;
    Preferences& prefs_;
    Window window_;
    PasswordKeeper* keeper_;
    NetworkSender* sender_;
    QAction* show_;
    QAction* settings_;
    bool converted_ = false;
};

}  // namespace morvalen
