#include "ui/network_password.h"

#include <qt6keychain/keychain.h>

namespace morvalen {

namespace {

// The keyring entry's service; the host is its key.
const QString KeyringService = QStringLiteral("morvalen-hires network password");

// A job lives until its keyring answers and then deletes itself: the
// keyring's libraries call back into it even when whoever started it has
// gone meanwhile, so it has no parent to be deleted with. Its answer reaches
// the keeper only while the keeper is there.
template <typename Job>
Job* NewJob(const QString& host) {
    auto* job = new Job(KeyringService);
    job->setAutoDelete(true);
    job->setKey(host);
    return job;
}

// Whether the keyring was reached and answered, found or not.
bool Reached(QKeychain::Error error) { return error == QKeychain::NoError || error == QKeychain::EntryNotFound; }

}  // namespace

void PasswordKeeper::Load(const QString& host, std::function<void(std::optional<QString>)> done) {
    if (const auto known = Session.constFind(host); known != Session.constEnd()) {
        done(*known);
        return;
    }
    auto* job = NewJob<QKeychain::ReadPasswordJob>(host);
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
        job = NewJob<QKeychain::DeletePasswordJob>(host);
    } else {
        auto* write = NewJob<QKeychain::WritePasswordJob>(host);
        write->setTextData(password);
        job = write;
    }
    connect(job, &QKeychain::Job::finished, this, [this, done = std::move(done)](QKeychain::Job* finished) {
        KeyringReached = Reached(finished->error());
        done(Place());
    });
    job->start();
}

}  // namespace morvalen
