// The one message box that shows a failure to the user.
#pragma once

#include <QString>

class QWidget;

namespace morvalen {

// The message with a full stop added when it is not empty and its last
// character sorts after "." (so "done." and "(n)" are left alone).
QString ErrorBoxText(const QString& message);

// A modal box captioned with the application title, with the error icon and
// an OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace morvalen
