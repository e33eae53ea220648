// The "Open Image" flow: open the file once, classify it by signature, decode
// it upright into a fresh picture, and only when that succeeded touch the held
// picture, the preview and SourcePixels. Any failure leaves all three as they
// were. The preview is cleared before the new picture is drawn, so that a
// smaller picture does not show (and capture) the remains of the previous one.
#include "intake/open_image.h"

#include <new>
#include <utility>

#include "core/palette.h"
#include "core/user_error.h"
#include "intake/decode_picture.h"
#include "intake/file_bytes.h"
#include "intake/signature.h"

namespace morvalen {

void CaptureWithProgress(const PreviewSurface& source, ConversionWorkspace& ws, ConversionObserver& observer) {
    for (int y = 0; y < PictureHeight; ++y) {
        observer.Progress(y);
        for (int x = 0; x < PictureWidth; ++x) ws.SourcePixels[PixelIndex(x, y)] = SwapRedBlue(source.Pixel(x, y));
    }
}

std::optional<PanRange> OpenImage(const std::string& path, Picture& loaded, PreviewSurface& source,
                                  ConversionWorkspace& ws, ConversionObserver& observer) {
    auto opened = PictureFile::Open(path);
    if (const auto* problem = std::get_if<FileProblem>(&opened)) {
        if (problem->kind == FileProblem::Kind::NotRegular) throw UserError(NotRegularFileMessage);
        // Kept on purpose: the desktop program has always ignored a file it
        // cannot open, as it ignores one it does not recognise.
        return std::nullopt;
    }
    return OpenImage(path, std::get<PictureFile>(opened), loaded, source, ws, observer);
}

std::optional<PanRange> OpenImage(const std::string& path, const PictureFile& file, Picture& loaded,
                                  PreviewSurface& source, ConversionWorkspace& ws, ConversionObserver& observer) {
    const PictureKind kind = Classify(SignatureOf(file.ReadStart(SignatureReadLength)));
    if (kind == PictureKind::Unknown) return std::nullopt;

    observer.Progress(0);
    Picture decoded;
    try {
        decoded = DecodePicture(kind, file.ReadWhole(kind));
    } catch (const std::bad_alloc&) {
        throw UserError("Not enough memory to open " + path);
    }
    std::swap(loaded, decoded);

    source.pixels.fill(BlackDisplay);
    DrawPicture(loaded, source, 0, 0);
    CaptureWithProgress(source, ws, observer);
    observer.Progress(0);
    observer.Status("Loaded " + path);
    return PanRangeFor(loaded);
}

}  // namespace morvalen
