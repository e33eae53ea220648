// A small raised panel filled with one colour that reports clicks.
#pragma once

#include <QFrame>
#include <cstdint>

namespace morvalen {

class ColourSwatch final : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent);

    // The colour in display order, 0x00BBGGRR.
    void SetDisplayColor(std::uint32_t display);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace morvalen
