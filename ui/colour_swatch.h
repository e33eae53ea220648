// A small raised panel filled with one colour that reports clicks. With the
// focus, Space or Enter click it and the arrow keys ask for a neighbour.
#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

#include "core/display_palette.h"

namespace morvalen {

class ColourSwatch final : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent);

    // The colour in display order, 0x00BBGGRR.
    void SetDisplayColor(std::uint32_t display);
    // C64 colour k as the palette shows it, named with its number in the tooltip.
    void SetPaletteColor(int k, const PaletteColors& palette);

signals:
    void clicked();
    // Left or Up: -1; Right or Down: +1.
    void Stepped(int step);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A dotted ring inside the frame while it has the focus.
    void paintEvent(QPaintEvent* event) override;
};

// "L Blue (14)": the colour's name and its C64 colour number.
QString ColourToolTip(int k);

}  // namespace morvalen
