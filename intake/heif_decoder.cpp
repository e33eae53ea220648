#include "intake/heif_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "core/user_error.h"
#include "intake/heif_library.h"
#include "intake/over_black.h"
#include "intake/picture_extent.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr int RgbaChannels = 4;
// What a decode costs the whole process at its height, a pixel: the codec's
// planes and working copies, libheif's RGB and ours, measured as 9 bytes for
// HEVC and 15 for AV1 (dav1d's threads keep buffers of their own), so that a
// file under 1 MB stays within 260 MB.
constexpr std::int64_t DecodeBytesPerPixel = 16;

[[noreturn]] void Fail(const heif_error& error, std::span<const std::uint8_t> bytes) {
    // libheif's own limits on what a file may ask of it come as allocation
    // errors too; those the file is refused with.
    if (error.code == heif_error_Memory_allocation_error && error.subcode != heif_suberror_Security_limit_exceeded)
        throw std::bad_alloc();
    if (error.subcode == heif_suberror_End_of_data || HeifBoxesRunPastTheEnd(bytes)) throw UserError(HeifEndsEarlyMessage);
    throw UserError(std::string("HEIF error: ") + (error.message != nullptr ? error.message : "unknown"));
}

// libheif's objects, each released by its own function on every way out.
template <typename Object, typename Release>
std::unique_ptr<Object, Release> Own(Object* object, Release release) {
    return {object, release};
}

// The decoded pixels, packed row after row without libheif's padding.
Picture CopyPixels(const HeifLibrary& heif, const heif_image* image, int channels) {
    const int width = heif.image_get_width(image, heif_channel_interleaved);
    const int height = heif.image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane = heif.image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    if (plane == nullptr || width <= 0 || height <= 0 || stride < width * channels)
        throw UserError("HEIF error: no picture decoded");
    Picture picture{width, height, {}};
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    picture.rgb.resize(row * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.rgb.data() + y * row, plane + static_cast<std::ptrdiff_t>(y) * stride, row);
    if (channels == RgbaChannels) CompositeOverBlack(picture.rgb, static_cast<std::size_t>(width) * height);
    return picture;
}

// A canvas libheif refused for a side longer than the decode's limit, with
// the size that libheif names in its refusal.
struct LongerCanvas {
    long long width = 0;
    long long height = 0;
};

std::optional<LongerCanvas> NamedCanvas(const heif_error& error) {
    if (error.code != heif_error_Memory_allocation_error || error.subcode != heif_suberror_Security_limit_exceeded ||
        error.message == nullptr)
        return std::nullopt;
    const char* size = std::strstr(error.message, "size ");
    LongerCanvas canvas;
    if (size == nullptr || std::sscanf(size, "size %lldx%lld", &canvas.width, &canvas.height) != 2) return std::nullopt;
    return canvas;
}

// One decode, in which libheif refuses any canvas (the picture, a grid of
// tiles, a coded tile) with a side longer than `side` before allocating it.
std::variant<Picture, LongerCanvas> DecodeWithin(const HeifLibrary& heif, std::span<const std::uint8_t> bytes, int side,
                                                 std::int64_t maxPixels, std::int64_t allowedPixels) {
    const auto context = Own(heif.context_alloc(), heif.context_free);
    if (context == nullptr) throw std::bad_alloc();
    heif.context_set_maximum_image_size_limit(context.get(), side);
    std::optional<LongerCanvas> longer;
    const auto check = [&](const heif_error& error) {
        if (error.code == heif_error_Ok) return true;
        longer = NamedCanvas(error);
        if (!longer) Fail(error, bytes);
        return false;
    };
    if (!check(heif.context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr)))
        return *longer;
    heif_image_handle* primary = nullptr;
    if (!check(heif.context_get_primary_image_handle(context.get(), &primary))) return *longer;
    const auto handle = Own(primary, heif.image_handle_release);

    // The size as shown, after the crop and any quarter turn.
    const int width = heif.image_handle_get_width(handle.get());
    const int height = heif.image_handle_get_height(handle.get());
    CheckPictureSize(width, height, maxPixels);
    if (std::int64_t{width} * height > allowedPixels) throw UserError(PictureDataTooShortMessage);

    const auto options = Own(heif.decoding_options_alloc(), heif.decoding_options_free);
    if (options == nullptr) throw std::bad_alloc();
    options->convert_hdr_to_8bit = 1;
    const bool alpha = heif.image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* decoded = nullptr;
    if (!check(heif.decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())))
        return *longer;
    const auto image = Own(decoded, heif.image_release);
    return CopyPixels(heif, image.get(), alpha ? RgbaChannels : RgbChannels);
}

}  // namespace

Picture DecodeHeif(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    // Bytes after the last box are not the picture's, and are not read from a
    // file, even where a damaged item location points into them.
    bytes = bytes.first(std::min(bytes.size(), PictureExtent(PictureKind::Heif).Reach(bytes)));
    const HeifLibrary* heif = Heif();
    if (heif == nullptr) throw UserError(HeifMissingMessage);

    // A grid or a coded tile may claim another size than the picture it
    // belongs to, and libheif bounds only the sides of what it allocates: the
    // side of a square of the allowed pixels bounds every canvas's area. A
    // longer picture, a panorama, is refused with its own sentence.
    const std::int64_t allowed = std::min(maxPixels, WholeDecodeBudget(bytes.size()) / DecodeBytesPerPixel);
    const auto side = static_cast<int>(std::sqrt(static_cast<double>(allowed)));
    auto decoded = DecodeWithin(*heif, bytes, side, maxPixels, allowed);
    if (const auto* longer = std::get_if<LongerCanvas>(&decoded)) {
        CheckPictureSize(longer->width, longer->height, maxPixels);
        if (longer->width * longer->height > allowed) throw UserError(PictureDataTooShortMessage);
        throw UserError(HeifTooLongMessage(side));
    }
    return std::get<Picture>(std::move(decoded));
}

std::string HeifTooLongMessage(int side) {
    return "HEIF picture too long for its file: at most " + std::to_string(side) + " pixels on a side";
}

}  // namespace morvalen
