#include "ui/network_sender.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/user_error.h"
#include "network/send_program.h"

namespace morvalen {

NetworkSender::NetworkSender(QObject* parent) : QObject(parent) {
    connect(&Running, &QFutureWatcher<QString>::finished, this, [this] { emit finished(Host, Running.result()); });
}

void NetworkSender::Send(const DeviceAddress& device, std::vector<std::uint8_t> program, std::string password) {
    Host = QString::fromStdString(device.Text());
    // The thread works on its own copies only, so it may outlive the window.
    Running.setFuture(QtConcurrent::run([device, program = std::move(program), password = std::move(password)] {
        try {
            SendProgram(device, program, password);
            return QString();
        } catch (const UserError& error) {
            return QString::fromUtf8(error.what());
        }
    }));
}

}  // namespace morvalen
