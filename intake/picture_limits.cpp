#include "intake/picture_limits.h"

#include <algorithm>

#include "core/user_error.h"

namespace morvalen {

namespace {

constexpr std::int64_t BaseDecodeBudget = std::int64_t{64} * 1024 * 1024;
constexpr std::int64_t DecodeBudgetPerFileByte = 184;

}  // namespace

std::int64_t WholeDecodeBudget(std::size_t fileBytes) {
    constexpr auto largestFile = static_cast<std::size_t>((INT64_MAX - BaseDecodeBudget) / DecodeBudgetPerFileByte);
    return BaseDecodeBudget + static_cast<std::int64_t>(std::min(fileBytes, largestFile)) * DecodeBudgetPerFileByte;
}

void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
    // Width and height are at most 2^32 each, so the division avoids overflow.
    if (width > 0 && height > maxPixels / width) throw UserError(PictureTooLargeMessage);
}

}  // namespace morvalen
