// The Convert command: capture, adjust, dither, encode, show, in that order.
#pragma once

#include <optional>
#include <string_view>

#include "core/conversion_observer.h"
#include "core/conversion_settings.h"
#include "core/picture_geometry.h"
#include "core/preview_surface.h"
#include "core/workspace.h"
#include "document/choose_cell_colors.h"

namespace morvalen {

// Source preview (display order) -> SourcePixels (packed RGB). No progress.
void CaptureSource(const PreviewSurface& source, ConversionWorkspace& ws);

// WorkPlanes -> result preview, reporting progress per row.
void ShowResult(const ConversionWorkspace& ws, PreviewSurface& result, ConversionObserver& observer);

// What the roles of ink and paper are called in per-cell mode.
inline constexpr std::string_view PerCellRole = "per cell";

// Fills SelectedColors and Palette from the settings, runs every stage on the workspace in
// place and sets Converted. Three colours allocate nothing; per cell, the
// choice of colours works in buffers of its own, and scores the result on the
// way: that score is returned (colour/score.h), none for three colours.
// What lies outside the covered area (bars the picture leaves) is converted
// as black whatever the adjustments make of it.
std::optional<double> Convert(ConversionWorkspace& ws, const PreviewSurface& source, PreviewSurface& result,
                              const ConversionSettings& settings, ConversionObserver& observer,
                              const WindowArea& covered = {}, std::optional<CellSearchJob>* deferredSearch = nullptr);

// Per cell, with deferredSearch, the conversion stops at the quick plan and
// its dithering and hands over the search of its pixels (none where the mode
// is not searched); PutSearchedCells then puts the searched picture in place
// of the quick one: the same plan, its pixels encoded again and shown.
void PutSearchedCells(const CellColorChoice& searched, ConversionWorkspace& ws, PreviewSurface& result);

// The work pixels outside the area set to one packed colour.
void FillOutside(const WindowArea& covered, std::uint32_t colour, ConversionWorkspace& ws);

}  // namespace morvalen
