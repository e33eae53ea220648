// Sends program files to a C64 over the network on a thread of its own, so
// that the window stays in use for the seconds a device may take, and tells
// the GUI thread how it went. One send at a time.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "network/device_address.h"

namespace morvalen {

class NetworkSender final : public QObject {
    Q_OBJECT

public:
    explicit NetworkSender(QObject* parent = nullptr);

    // Starts sending a copy of the program; finished() follows. Not while Busy().
    void Send(const DeviceAddress& device, std::vector<std::uint8_t> program, std::string password);
    bool Busy() const { return Running.isRunning(); }

signals:
    // How the send to host went: problem is empty when the C64 runs the program,
    // else the sentence that says why not.
    void finished(const QString& host, const QString& problem);

private:
    QFutureWatcher<QString> Running;
    QString Host;
};

}  // namespace morvalen
