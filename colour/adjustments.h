// Colour adjustments: SourcePixels -> WorkPlanes with the slider settings applied.
#pragma once

#include <algorithm>

#include "colour/packed_picture.h"
#include "core/conversion_settings.h"
#include "core/workspace.h"

namespace morvalen {

// Offset and brightness shift the value, contrast scales its distance from
// mid-grey; the quotient truncates toward zero, so dark values round up toward
// grey. Nothing is clamped before the end.
constexpr int AdjustChannel(int c, int offset, int brightness, int contrast) {
    const int scaled = (c + offset + brightness - 128) * (contrast + 100) / 100;
    return std::clamp(scaled + 128, 0, 255);
}

// Rewrites all 64,000 pixels of WorkPlanes; the spill area is left alone.
void ApplyAdjustments(ConversionWorkspace& ws, const ConversionSettings& settings);

// SourcePixels adjusted as ApplyAdjustments adjusts them, as packed RGB, without
// touching WorkPlanes: the adjusted source window a finished conversion is scored against.
void AdjustedPixels(const ConversionWorkspace& ws, const ConversionSettings& settings, PackedPicture& adjusted);

}  // namespace morvalen
