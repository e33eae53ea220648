// What the main window's files share: the room its parts keep between them,
// the classic button size, and the object names its controls go by, which
// the tests and the handlers find them by.
#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

namespace morvalen {

// The banner, previews and bars take the room above the controls, which lie
// in rows below them as wide as the window. Everything lies inside the
// client area, which keeps this room from the window's edges, the menu bar
// and the status bar.
inline constexpr QMargins WindowMargins(6, 4, 6, 6);
inline constexpr int StatusBarHeight = 19;
// Between the picture area and the controls, and between groups.
inline constexpr int RowSpacing = 4;
inline constexpr int GroupSpacing = 7;
// The buttons keep their classic sizes at least.
inline constexpr QSize ButtonSize(73, 25);

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

template <typename Layout>
Layout* Tight(Layout* layout) {
    layout->setContentsMargins(QMargins());
    layout->setSpacing(GroupSpacing);
    return layout;
}

}  // namespace morvalen
