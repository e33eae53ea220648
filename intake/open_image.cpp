// The "Open Image" flow: classify by signature, decode into a fresh picture,
// and only when that succeeded touch the held picture, the preview and
// SourcePixels. Any failure leaves all three as they were. The preview is
// cleared before the new picture is drawn, so that a smaller picture does not
// show (and capture) the remains of the previous one around it.
#include "intake/open_image.h"

#include <utility>

#include "core/palette.h"
#include "intake/decode_picture.h"
#include "intake/file_bytes.h"
#include "intake/load_picture.h"

namespace morvalen {

namespace {

Picture Decode(PictureKind kind, const std::string& path) {
    return DecodePicture(kind, ReadWholeFile(path));
}

// The capture after a load: CaptureSource with a progress report per row.
void CaptureWithProgress(const PreviewSurface& source, ConversionWorkspace& ws, ConversionObserver& observer) {
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; ++x) ws.SourcePixels[PixelIndex(x, y)] = SwapRedBlue(source.Pixel(x, y));
    }
}

}  // namespace

std::optional<PanRange> OpenImage(const std::string& path, Picture& loaded, PreviewSurface& source,
                                  ConversionWorkspace& ws, ConversionObserver& observer) {
    const PictureKind kind = PictureKindOf(path);
    if (kind == PictureKind::Unknown) return std::nullopt;

    observer.Progress(0);
    Picture decoded = Decode(kind, path);
    std::swap(loaded, decoded);

    source.pixels.fill(BlackDisplay);
    DrawPicture(loaded, source, 0, 0);
    CaptureWithProgress(source, ws, observer);
    observer.Progress(0);
    observer.Status("Loaded " + path);
    return PanRangeFor(loaded);
}

}  // namespace morvalen
