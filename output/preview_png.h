// The result preview as a PNG file: 320 x 200, 8-bit RGB, each pixel exactly
// the palette colour the C64 shows there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/preview_surface.h"

namespace morvalen {

std::vector<std::uint8_t> EncodePreviewPng(const PreviewSurface& preview);

// Replaces path as a whole, like the program and raw files. Throws UserError.
void SavePreviewPng(const PreviewSurface& preview, const std::string& path);

}  // namespace morvalen
