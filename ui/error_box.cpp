/*
 * Shows a failure message in a modal box, first finishing it with a full stop where needed.
 */
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace morvalen {

QString ErrorBoxText(const QString& message) {
    // The emptiness test comes first since back() needs a character.
    if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
    return message + u'.';
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ErrorBoxText(message),
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace morvalen
