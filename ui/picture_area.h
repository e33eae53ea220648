// The part of the main window above the controls that holds the banner, the
// previews and their pan bars. It takes all the room the window gives it and
// says when that room changes; the window places the pieces in it
// (ui/window_layout.h). Its smallest size holds the previews at zoom 1 and
// the size it asks for is the one the window last wanted for it.
#pragma once

#include <QSize>
#include <QWidget>

namespace morvalen {

class PictureArea final : public QWidget {
    Q_OBJECT

public:
    explicit PictureArea(QWidget* parent);

    void SetSizes(QSize smallest, QSize wanted);
    QSize minimumSizeHint() const override { return Smallest; }
    QSize sizeHint() const override { return Wanted; }

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize Smallest;
    QSize Wanted;
};

}  // namespace morvalen
