// The application object. Any exception that escapes an event handler is shown
// in the standard error box and the event loop goes on.
#pragma once

#include <QApplication>

namespace morvalen {

class MorvalenApplication final : public QApplication {
public:
    MorvalenApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace morvalen
