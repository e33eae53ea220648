// The application object. Any exception that escapes an event handler is shown
// in the standard error box and the event loop goes on.
#pragma once

#include <QApplication>

namespace morvalen {

// The window speaks English, so the system's messages that its sentences
// quote (strerror's "No such file or directory") stay English too, whatever
// the user's language: QApplication takes every locale category from the
// environment, messages included. Called by the application object; a test
// that makes its own QApplication calls it too.
void KeepSystemMessagesEnglish();

class MorvalenApplication final : public QApplication {
public:
    MorvalenApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace morvalen
