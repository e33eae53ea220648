// The wait cursor over the whole program while it lives: for commands that
// decode a picture on the GUI thread, where a large photo keeps the event
// loop away for longer than a tenth of a second.
#pragma once

#include <QGuiApplication>

namespace morvalen {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace morvalen
