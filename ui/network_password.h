// Keeps the network passwords of the devices "Show on C64 over the Network"
// sends to, one per host: in the desktop's keyring through QtKeychain, and
// for the session in memory. Where no keyring can be reached (no desktop
// session, none installed), the memory is all there is: a password lasts
// until the program ends. A password is never written anywhere else.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "ui/network_choice.h"

namespace morvalen {

class PasswordKeeper final : public QObject {
    Q_OBJECT

public:
    explicit PasswordKeeper(QObject* parent = nullptr) : QObject(parent) {}

    // The password known for host, given to done on the GUI thread once the
    // keyring has answered: empty for none, nothing when no keyring can be
    // reached and none was given this session.
    void Load(const QString& host, std::function<void(std::optional<QString>)> done);
    // Keeps the password for the session and in the keyring when one can be
    // reached; an empty one is taken out of both. done is told where it is kept.
    void Store(const QString& host, const QString& password, std::function<void(PasswordPlace)> done);
    // Where a password given now would be kept: in the keyring until one could not be reached.
    PasswordPlace Place() const { return KeyringReached ? PasswordPlace::Keyring : PasswordPlace::Session; }

private:
    QHash<QString, QString> Session;
    bool KeyringReached = true;
};

}  // namespace morvalen
