#include "document/convert_sequence.h"

#include "colour/adjustments.h"
#include "colour/dither.h"
#include "colour/nearest_color.h"
#include "colour/score.h"
#include "core/palette.h"
#include "document/choose_cell_colors.h"
#include "document/silent_observer.h"
#include "encoder/encode_image.h"

namespace morvalen {
namespace {

constexpr std::uint32_t Black = 0;

}  // namespace

void CaptureSource(const PreviewSurface& source, ConversionWorkspace& ws) {
    for (int i = 0; i < PixelCount; ++i) ws.SourcePixels[i] = SwapRedBlue(source.pixels[i]);
}

void ShowResult(const ConversionWorkspace& ws, PreviewSurface& result, ConversionObserver& observer) {
    const auto& planes = ws.WorkPlanes;
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; ++x) {
            const int i = PixelIndex(x, y);
            result.SetPixel(x, y,
                            (static_cast<std::uint32_t>(planes[RedPlane][i]) & 0xFF) |
                                ((static_cast<std::uint32_t>(planes[GreenPlane][i]) & 0xFF) << 8) |
                                ((static_cast<std::uint32_t>(planes[BluePlane][i]) & 0xFF) << 16));
        }
    }
    observer.Progress(0);
}

void FillOutside(const WindowArea& covered, std::uint32_t colour, ConversionWorkspace& ws) {
    if (covered == WindowArea{}) return;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (!covered.Contains(x, y)) ws.PutWorkPixel(x, y, colour);
}

std::optional<double> Convert(ConversionWorkspace& ws, const PreviewSurface& source, PreviewSurface& result,
                              const ConversionSettings& settings, ConversionObserver& observer,
                              const WindowArea& covered, std::optional<CellSearchJob>* deferredSearch) {
    std::optional<double> score;
    ws.SelectedColors = settings.colors;
    ws.Palette = settings.palette;
    CaptureSource(source, ws);
    ApplyAdjustments(ws, settings);
    FillOutside(covered, Black, ws);
    if (settings.colorMode == ColorMode::PerCell) {
        // The choice dithers and encodes its candidates; the best one's result
        // is taken as it stands rather than dithered again.
        observer.Status(DitherStatus(settings.dither));
        CellColorChoice choice;
        if (deferredSearch) {
            QuickCellChoice quick = ChooseQuickCellColors(ws, settings);
            choice = std::move(quick.choice);
            *deferredSearch = std::move(quick.search);
        } else {
            choice = ChooseCellColors(ws, settings);
        }
        WriteWorkPixels(*choice.result, ws);
        observer.Roles(PerCellRole, PerCellRole, ColorNames[choice.plan.sprite]);
        EncodeImage(choice.plan, ws, observer);
        score = choice.score;
    } else {
        ApplyDither(ws, settings.dither, settings.serpentine, observer);
        // Diffusion carries the picture's error over its edge: the bars are
        // put back to the colour black becomes.
        FillOutside(covered, NearestSelectedColor(PrepareSlots(ws.SelectedColors, ws.Palette), Black), ws);
        EncodeImage(ws, settings.swapInkPaper, observer);
    }
    ShowResult(ws, result, observer);
    ws.Converted = 1;
    return score;
}

void PutSearchedCells(const CellColorChoice& searched, ConversionWorkspace& ws, PreviewSurface& result) {
    SilentObserver silent;
    WriteWorkPixels(*searched.result, ws);
    EncodeImage(searched.plan, ws, silent);
    ShowResult(ws, result, silent);
}

}  // namespace morvalen
