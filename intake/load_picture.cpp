#include "intake/load_picture.h"

#include "intake/decode_picture.h"
#include "intake/file_bytes.h"

namespace morvalen {

PictureKind PictureKindOf(const std::string& path) {
    return Classify(SignatureOf(ReadFileStart(path, SignatureReadLength)));
}

LoadedPicture LoadPicture(const std::string& path, std::int64_t maxPixels) {
    const PictureKind kind = PictureKindOf(path);
    if (kind == PictureKind::Unknown) return {};
    return {kind, DecodePicture(kind, ReadWholeFile(path), maxPixels)};
}

}  // namespace morvalen
