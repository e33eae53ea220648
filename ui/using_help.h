// Help › Using: the window's own help, short steps with their keys, carried
// inside the program (ui/help/using.md) so that it is there wherever the
// program was installed from.
#pragma once

#include <QString>

class QWidget;

namespace morvalen {

// The help in Markdown, as built into the program.
QString WindowHelp();

// Shows it in a window of its own beside the main window.
void ShowWindowHelp(QWidget* parent);

}  // namespace morvalen
