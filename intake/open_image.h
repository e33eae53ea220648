// The "Open Image" flow shared by the front ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/conversion_observer.h"
#include "core/preview_surface.h"
#include "core/workspace.h"
#include "intake/file_bytes.h"
#include "intake/picture.h"

namespace morvalen {

// Lowest pan positions of a picture; both maxima are 0. A picture narrower
// (lower) than the preview cannot be panned that way: its minimum is 0.
struct PanRange {
    int minX = 0;
    int minY = 0;
};

PanRange PanRangeFor(const Picture& picture);

// Draws the picture with its top-left corner at preview pixel (left, top),
// clipped, without clearing what it does not cover. left, top <= 0.
void DrawPicture(const Picture& picture, PreviewSurface& preview, int left, int top);

// The capture after a load: every preview pixel into SourcePixels, as
// CaptureSource does, with a progress report per row (0..199).
void CaptureWithProgress(const PreviewSurface& source, ConversionWorkspace& ws, ConversionObserver& observer);

// The colour of the preview where no picture is drawn.
inline constexpr std::uint32_t BlackDisplay = 0;

// Classifies the opened file by its first bytes, decodes it upright and, on
// success, replaces `loaded`, clears the preview to black, draws the picture at
// (0, 0), captures the preview into SourcePixels with the progress protocol and
// reports "Loaded " + path. Returns the pan range, or nothing when the file is
// no picture of a kind it reads (then nothing changes; a front end says
// NotAPictureMessage). Throws UserError with the decoder's message, or
// "Not enough memory to open " + path when memory runs out; then nothing
// changes either.
std::optional<PanRange> OpenImage(const std::string& path, const PictureFile& file, Picture& loaded,
                                  PreviewSurface& source, ConversionWorkspace& ws, ConversionObserver& observer);

// Opens path and goes on as above. A file that cannot be opened (missing,
// unreadable, a folder) counts as unrecognised; anything else that is not a
// regular file throws UserError("not a regular file").
std::optional<PanRange> OpenImage(const std::string& path, Picture& loaded, PreviewSurface& source,
                                  ConversionWorkspace& ws, ConversionObserver& observer);

}  // namespace morvalen
