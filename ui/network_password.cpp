#include "ui/network_password.h"

#include <qt6keychain/keychain.h>

namespace morvalen {

namespace {

// The keyring entry's service; the host is its key.
const QString KeyringService = QStringLiteral("morvalen-hires network password");

// Whether the keyring was reached and answered, found or not.
bool Reached(QKeychain::Error error) { return error == QKeychain::NoError || error == QKeychain::EntryNotFound; }

}  // namespace

void PasswordKeeper::Load(const QString& host, std::function<void(std::optional<QString>)> done) {
    if (const auto known = Session.constFind(host); known != Session.constEnd()) {
        done(*known);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(KeyringService, this);
    job->setKey(host);
    connect(job, &QKeychain::Job::finished, this, [this, host, done = std::move(done)](QKeychain::Job* finished) {
        KeyringReached = Reached(finished->error());
        if (!KeyringReached) {
            done(std::nullopt);
            return;
        }
        const QString password = finished->error() == QKeychain::NoError
                                     ? static_cast<QKeychain::ReadPasswordJob*>(finished)->textData()
                                     : QString();
        Session.insert(host, password);
        done(password);
    });
    job->start();
}

void PasswordKeeper::Store(const QString& host, const QString& password, std::function<void(PasswordPlace)> done) {
    Session.insert(host, password);
    QKeychain::Job* job = nullptr;
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(KeyringService, this);
    } else {
        auto* write = new QKeychain::WritePasswordJob(KeyringService, this);
        write->setTextData(password);
        job = write;
    }
    job->setKey(host);
    connect(job, &QKeychain::Job::finished, this, [this, done = std::move(done)](QKeychain::Job* finished) {
        KeyringReached = Reached(finished->error());
        done(Place());
    });
    job->start();
}

}  // namespace morvalen
