// Framing: how large the picture is shown in the 320 x 200 source preview and
// where. A scale in percent with decimals (1 % to 400 %), or one of two
// presets: Fit (the whole picture inside the preview) and Fill (the picture
// covers the preview, the rest cropped). With the PAL pixel aspect on, the
// picture is first widened by 1 / 0.9365, as PAL C64 pixels are 0.9365 times
// as wide as they are tall, so that round things stay round on a real screen.
//
// Actual size (100 %, no PAL aspect) is today's path, byte for byte: no
// resampling, the picture drawn with DrawPicture. Every other framing
// resamples through intake/resample.h in linear light.
#pragma once

#include "core/framing.h"
#include "core/picture_geometry.h"
#include "core/preview_surface.h"
#include "intake/open_image.h"
#include "intake/picture.h"

namespace morvalen {

// The size of the picture as framed: what panning moves over.
struct ScaledSize {
    int width = 0;
    int height = 0;
};

// Scroll-bar positions, as DrawPicture takes them: preview pixel (0, 0) shows
// pixel (-x, -y) of the scaled picture; each lies within the PanRange.
struct PanPosition {
    int x = 0;
    int y = 0;
};

bool IsActualSize(const Framing& framing);

// The vertical scale in percent that the framing gives a picture of this size
// (the horizontal one is 1 / 0.9365 times larger with PAL aspect): for the
// status bar, and for zooming on from Fit or Fill.
double ScalePercentOf(int width, int height, const Framing& framing);

// The framed size of a width x height picture, each side at least 1 pixel,
// rounded to nearest; Fit never exceeds the preview and Fill never falls short
// of it on either axis.
ScaledSize FramedSize(int width, int height, const Framing& framing);

// Same clamping rule as PanRangeFor(const Picture&), on the framed size.
PanRange PanRangeFor(ScaledSize size);

// The window centred on the framed picture along each axis where it is larger
// than the preview (0 elsewhere): the starting position for Fit and Fill.
PanPosition CentredPan(ScaledSize size);

// The pan position clamped into the range, as a scroll bar keeps it.
PanPosition ClampPan(PanPosition pan, ScaledSize size);

// The part of the preview DrawFramed draws the framed picture into, where
// the rest stays black: all of it along an axis where the picture is as large
// as the preview or larger.
WindowArea CoveredArea(ScaledSize size, const Framing& framing, PanPosition pan);

// Clears the preview to black and draws the framed picture: `source` is the
// picture, or a reduced copy of it (PicturePyramid, a reduced decode), that is
// resampled to `size`. Along an axis where the framed picture is larger than
// the preview the pan position (clamped) chooses the window; where it is
// smaller, an actual-size picture sits at 0 as it always has and a scaled one
// is centred. At actual size with source at that size this is exactly a clear
// followed by DrawPicture.
void DrawFramed(const Picture& source, ScaledSize size, const Framing& framing, PanPosition pan,
                PreviewSurface& preview);

}  // namespace morvalen
