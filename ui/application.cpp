#include "ui/application.h"

#include <clocale>
#include <exception>

#include "ui/error_box.h"
#include "ui/product_names.h"

namespace morvalen {

void KeepSystemMessagesEnglish() { std::setlocale(LC_MESSAGES, "C"); }

MorvalenApplication::MorvalenApplication(int& argc, char** argv) : QApplication(argc, argv) {
    KeepSystemMessagesEnglish();
    // The name, not the display name: Qt would append a display name to every
    // window caption.
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    setDesktopFileName(QStringLiteral("morvalen-hires"));
}

bool MorvalenApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(activeWindow(), QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(activeWindow(), QString());
    }
    return false;
}

}  // namespace morvalen
