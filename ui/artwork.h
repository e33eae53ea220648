// The pictures of the program, painted at start-up so that no binary assets
// need to be kept: the title banner of the main window and the About logo.
#pragma once

#include <QPixmap>

namespace morvalen {

inline constexpr int BannerWidth = 700;
inline constexpr int BannerHeight = 60;
inline constexpr int LogoWidth = 100;
inline constexpr int LogoHeight = 118;

QPixmap PaintBanner();
QPixmap PaintLogo();

}  // namespace morvalen
