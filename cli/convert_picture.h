// One picture through the same steps the desktop program takes after start-up:
// open it into a black source preview, pan it, convert it.
#pragma once

#include <string>

#include "cli/options.h"
#include "core/conversion_observer.h"
#include "core/preview_surface.h"
#include "core/workspace.h"

namespace morvalen {

// Converts path into ws (fresh, as after start-up) and the result preview.
// Returns whether the picture's data ended early (the decoder filled in the
// rest). Throws UserError for a file that cannot be opened or decoded, or that
// is neither a JFIF JPEG nor a BMP picture.
[[nodiscard]] bool ConvertPicture(const std::string& path, const CliOptions& options, ConversionWorkspace& ws,
                    PreviewSurface& result, ConversionObserver& observer);

// Writes the files the options ask for, or <stem>.prg when they ask for none.
// Throws UserError naming the file that could not be written.
void SaveResults(const std::string& input, const CliOptions& options, const ConversionWorkspace& ws,
                 const PreviewSurface& result);

}  // namespace morvalen
