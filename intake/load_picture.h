// Reading a picture file for a front end or a document: recognise it by its
// first bytes, decode it whole and upright.
#pragma once

#include <cstdint>
#include <string>

#include "intake/picture.h"
#include "intake/picture_limits.h"
#include "intake/signature.h"

namespace morvalen {

struct LoadedPicture {
    PictureKind kind = PictureKind::Unknown;
    Picture picture;
};

// Unknown also for a file that cannot be read.
PictureKind PictureKindOf(const std::string& path);

// Kind Unknown and no picture when the file is not a JPEG, PNG or BMP picture
// (a front end says NotAPictureMessage); throws UserError with the decoder's
// message when it is one but cannot be decoded.
LoadedPicture LoadPicture(const std::string& path, std::int64_t maxPixels = MaxPicturePixels);

}  // namespace morvalen
