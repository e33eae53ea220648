#include "intake/exif_orientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace morvalen {

namespace {
// libexif takes an APP1 segment's body: this header, then the TIFF data.
constexpr std::array<std::uint8_t, 6> ExifBlockStart = {'E', 'x', 'i', 'f', 0, 0};
}  // namespace

int ExifOrientation(std::span<const std::uint8_t> tiffData) {
    if (tiffData.empty() || tiffData.size() > std::numeric_limits<unsigned>::max() - ExifBlockStart.size())
        return UprightOrientation;
    std::vector<std::uint8_t> block(ExifBlockStart.begin(), ExifBlockStart.end());
    block.insert(block.end(), tiffData.begin(), tiffData.end());

    ExifData* data = exif_data_new();
    if (data == nullptr) return UprightOrientation;
    // Read the tags as they stand: without this libexif adds the mandatory
    // tags the file lacks, with default values.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, block.data(), static_cast<unsigned>(block.size()));

    int orientation = UprightOrientation;
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
        if (value >= UprightOrientation && value <= MaxOrientation) orientation = value;
    }
    exif_data_unref(data);
    return orientation;
}

}  // namespace morvalen
