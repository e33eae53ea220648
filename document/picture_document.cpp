#include "document/picture_document.h"

#include <algorithm>

#include "document/convert_sequence.h"
#include "intake/open_image.h"
#include "output/preview_png.h"
#include "output/save_files.h"
#include "output/viewer/viewer_program.h"

namespace morvalen {

PictureDocument::PictureDocument()
    : workspace_(NewWorkspace()),
      source_(std::make_unique<PreviewSurface>()),
      result_(std::make_unique<PreviewSurface>()) {}

PictureDocument::~PictureDocument() = default;

OpenOutcome PictureDocument::Open(const std::string& path, ConversionObserver& observer) {
    if (!OpenImage(path, picture_, *source_, *workspace_, observer)) return OpenOutcome::NotAPicture;
    offset_ = {};
    return OpenOutcome::Opened;
}

PictureOffset PictureDocument::MaxOffset() const {
    const PanRange range = PanRangeFor(picture_);
    return {-range.minX, -range.minY};
}

void PictureDocument::SetOffset(PictureOffset requested) {
    const PictureOffset most = MaxOffset();
    offset_ = {std::clamp(requested.x, 0, most.x), std::clamp(requested.y, 0, most.y)};
    // Kept on purpose: the preview is not cleared before drawing; only a
    // picture smaller than the window shows what was there before, and such a
    // picture cannot move.
    DrawPicture(picture_, *source_, -offset_.x, -offset_.y);
}

void PictureDocument::Convert(ConversionObserver& observer) {
    morvalen::Convert(*workspace_, *source_, *result_, settings_, observer);
}

void PictureDocument::SaveRaw(const std::string& path) const { morvalen::SaveRaw(*workspace_, path); }

void PictureDocument::SaveProgram(const std::string& path) const { morvalen::SaveProgram(*workspace_, path); }

void PictureDocument::SavePreviewPng(const std::string& path) const { morvalen::SavePreviewPng(*result_, path); }

}  // namespace morvalen
