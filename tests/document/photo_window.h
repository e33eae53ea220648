// A 320 x 200 window of a photo captured into SourcePixels, as after Open
// Image and panning to an offset.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "output/viewer/viewer_program.h"
#include "document/convert_sequence.h"
#include "intake/open_image.h"
#include "support/recording_observer.h"

namespace morvalen::testing {

inline std::unique_ptr<ConversionWorkspace> PhotoWindow(const std::string& path, int offsetX, int offsetY) {
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    Picture picture;
    NullObserver observer;
    const auto range = OpenImage(path, picture, *source, *ws, observer);
    if (!range) return nullptr;
    DrawPicture(picture, *source, std::clamp(-offsetX, range->minX, 0), std::clamp(-offsetY, range->minY, 0));
    CaptureSource(*source, *ws);
    return ws;
}

}  // namespace morvalen::testing
