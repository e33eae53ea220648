// The font of both windows: the classic 8-point dialog font where the desktop
// has it, otherwise the desktop's own sans serif at the same size, narrowed.
#pragma once

#include <QFont>

namespace morvalen {

QFont WindowFont();

}  // namespace morvalen
