#include "document/convert_sequence.h"

#include "colour/adjustments.h"
#include "colour/cell_dither.h"
#include "colour/dither.h"
#include "core/palette.h"
#include "document/choose_cell_colors.h"
#include "encoder/encode_image.h"

namespace morvalen {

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

void Convert(ConversionWorkspace& ws, const PreviewSurface& source, PreviewSurface& result,
             const ConversionSettings& settings, ConversionObserver& observer) {
    ws.SelectedColors = settings.colors;
    ws.Palette = settings.palette;
    CaptureSource(source, ws);
    ApplyAdjustments(ws, settings);
    if (settings.colorMode == ColorMode::PerCell) {
        const ColorPlan plan = ChooseCellColors(ws, settings).plan;
        ApplyCellDither(ws, plan, settings.dither, settings.serpentine, observer);
        observer.Roles(PerCellRole, PerCellRole, ColorNames[plan.sprite]);
        EncodeImage(plan, ws, observer);
    } else {
        ApplyDither(ws, settings.dither, settings.serpentine, observer);
        EncodeImage(ws, settings.swapInkPaper, observer);
    }
    ShowResult(ws, result, observer);
    ws.Converted = 1;
}

}  // namespace morvalen
