#include "intake/picture_limits.h"

#include "core/user_error.h"

namespace morvalen {

void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    // Width and height are at most 2^32 each, so the division avoids overflow.
    if (width > 0 && height > maxPixels / width) throw UserError(PictureTooLargeMessage);
}

}  // namespace morvalen
