// Shows one of the core's 320 x 200 preview surfaces. The surface stays the
// core's; the view only reads it when it paints.
#pragma once

#include <QWidget>

#include "core/preview_surface.h"

namespace morvalen {

class PreviewView final : public QWidget {
public:
    PreviewView(const PreviewSurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreviewSurface& Surface;
};

// The surface as a picture the toolkit can draw: display order 0x00BBGGRR
// becomes 0xFFRRGGBB.
QImage PreviewImage(const PreviewSurface& surface);

}  // namespace morvalen
