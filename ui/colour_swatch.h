// A small raised panel filled with one colour that reports clicks.
#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

namespace morvalen {

class ColourSwatch final : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent);

    // The colour in display order, 0x00BBGGRR.
    void SetDisplayColor(std::uint32_t display);
    // C64 colour k, named with its number in the tooltip.
    void SetPaletteColor(int k);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// "L Blue (14)": the colour's name and its C64 colour number.
QString ColourToolTip(int k);

}  // namespace morvalen
