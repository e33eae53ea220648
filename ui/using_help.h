// Help › Using: the README's part on the desktop program, carried inside the
// program so that it is there wherever the program was installed from.
#pragma once

#include <QString>

class QWidget;

namespace morvalen {

// The README as built into the program.
QString BuiltInReadme();

// The part of a README in Markdown from the heading of the desktop program's
// use up to the next heading of its level, the pictures that are not built
// in left out; empty when there is no such heading.
QString UseSection(const QString& readme);

// Shows that part in a window of its own beside the main window.
void ShowUseSection(QWidget* parent);

}  // namespace morvalen
