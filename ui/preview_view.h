// Shows one of the core's 320 x 200 preview surfaces, each surface pixel as a
// block of whole screen pixels (no smoothing). The surface stays the core's;
// the view only reads it when it paints.
#pragma once

#include <QWidget>

#include "core/preview_surface.h"

namespace morvalen {

// How large a preview is drawn: zoom screen pixels per surface pixel, across
// and down, with the width further stretched by widthFactor (1 for square
// pixels; another factor shows a pixel shape other than square).
struct PreviewScale {
    int zoom = 1;
    double widthFactor = 1.0;
};

// The size a 320 x 200 surface takes on screen at that scale.
QSize PreviewDisplaySize(PreviewScale scale);

class PreviewView final : public QWidget {
    Q_OBJECT

public:
    PreviewView(const PreviewSurface& surface, QWidget* parent);

    // Takes the size of the scale; the surface is stretched over all of it.
    void SetScale(PreviewScale scale);
    // Shows another surface (which must outlive the view, or until the next call).
    void ShowSurface(const PreviewSurface& surface);
    // Dimmed, the surface is drawn behind a veil of the window's colour: a
    // result that no longer matches the picture or the settings.
    void SetDimmed(bool dimmed);
    bool Dimmed() const { return IsDimmed; }
    // A line drawn over the middle of the surface, as what to do while the
    // preview has nothing to show; none when empty.
    void SetHint(const QString& hint);
    const QString& Hint() const { return HintText; }

signals:
    // The surface has just been drawn on screen.
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreviewSurface* Surface;
    bool IsDimmed = false;
    QString HintText;
};

// The surface as a picture the toolkit can draw: display order 0x00BBGGRR
// becomes 0xFFRRGGBB.
QImage PreviewImage(const PreviewSurface& surface);

}  // namespace morvalen
