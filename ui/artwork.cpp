#include "ui/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "core/palette.h"

namespace morvalen {
namespace {

QColor PaletteColor(int index) { return QColor::fromRgb(PaletteRGB[index]); }

// Palette indices of the stripes that run through both pictures, warm to cool.
constexpr std::array<int, 6> StripeColors = {2, 8, 7, 13, 3, 14};

constexpr int DarkBlue = 6;
constexpr int LightBlue = 14;
constexpr int White = 1;

void PaintStripes(QPainter& painter, const QRect& area) {
    const int stripe = area.height() / static_cast<int>(StripeColors.size());
    for (std::size_t i = 0; i < StripeColors.size(); ++i)
        painter.fillRect(area.x(), area.y() + static_cast<int>(i) * stripe, area.width(), stripe,
                         PaletteColor(StripeColors[i]));
}

}  // namespace

QPixmap PaintBanner() {
    constexpr int StripeBandWidth = 120;
    constexpr int StripeSlant = 40;
    constexpr int TitlePixelSize = 30;
    constexpr int TaglinePixelSize = 12;
    constexpr int TextLeft = 20;

    QPixmap banner(BannerWidth, BannerHeight);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, BannerHeight);
    sky.setColorAt(0, PaletteColor(DarkBlue).darker());
    sky.setColorAt(1, PaletteColor(DarkBlue));
    painter.fillRect(banner.rect(), sky);

    // Slanted stripes at the right end, clipped to a parallelogram.
    QPolygon band;
    band << QPoint(BannerWidth - StripeBandWidth, 0) << QPoint(BannerWidth, 0)
         << QPoint(BannerWidth - StripeSlant, BannerHeight)
         << QPoint(BannerWidth - StripeBandWidth - StripeSlant, BannerHeight);
    QPainterPath clip;
    clip.addPolygon(band);
    painter.setClipPath(clip);
    PaintStripes(painter, QRect(BannerWidth - StripeBandWidth - StripeSlant, 0, StripeBandWidth + StripeSlant,
                                BannerHeight));
    painter.setClipping(false);

    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(TitlePixelSize);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(PaletteColor(LightBlue));
    painter.drawText(QRect(TextLeft, 0, BannerWidth, BannerHeight * 2 / 3), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Morvalen Hi-Res Converter"));

    QFont tagline(QStringLiteral("Sans Serif"));
    tagline.setPixelSize(TaglinePixelSize);
    painter.setFont(tagline);
    painter.setPen(PaletteColor(White));
    painter.drawText(QRect(TextLeft, BannerHeight * 2 / 3, BannerWidth, BannerHeight / 3), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Photos to C64 hires bitmap with a sprite layer"));
    return banner;
}

QPixmap PaintLogo() {
    constexpr int Border = 6;
    constexpr int ScreenHeight = 78;
    constexpr int LetterPixelSize = 46;
    constexpr int CaptionPixelSize = 14;

    QPixmap logo(LogoWidth, LogoHeight);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);

    // A little C64 screen: light blue border, dark blue paper, stripes behind a big M.
    const QRect screen(0, 0, LogoWidth, ScreenHeight);
    painter.fillRect(screen, PaletteColor(LightBlue));
    const QRect paper = screen.adjusted(Border, Border, -Border, -Border);
    painter.fillRect(paper, PaletteColor(DarkBlue));
    PaintStripes(painter, QRect(paper.x(), paper.bottom() - paper.height() / 3, paper.width(), paper.height() / 3));

    QFont letter(QStringLiteral("Sans Serif"));
    letter.setPixelSize(LetterPixelSize);
    letter.setBold(true);
    painter.setFont(letter);
    painter.setPen(PaletteColor(White));
    painter.drawText(paper, Qt::AlignCenter, QStringLiteral("M"));

    QFont caption(QStringLiteral("Sans Serif"));
    caption.setPixelSize(CaptionPixelSize);
    caption.setBold(true);
    painter.setFont(caption);
    painter.setPen(PaletteColor(DarkBlue));
    painter.drawText(QRect(0, ScreenHeight, LogoWidth, LogoHeight - ScreenHeight), Qt::AlignCenter,
                     QStringLiteral("HI-RES"));
    return logo;
}

}  // namespace morvalen
