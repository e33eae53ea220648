#include "intake/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/user_error.h"
#include "intake/exif_orientation.h"
#include "intake/over_black.h"
#include "intake/picture_extent.h"
#include "intake/upright.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr int RgbaChannels = 4;
// An animation's decoder keeps two RGBA canvases of its own beside the frame
// copied out of it, and the picture it becomes.
constexpr std::int64_t AnimationBytesPerPixel = 3 * RgbaChannels + RgbChannels;
// The orientation stands in the first directory, at the start of the Exif
// data. What a JPEG's Exif segment can hold is read of it; the rest of a
// larger chunk is left alone, however large it claims to be.
constexpr std::size_t MostExifBytesRead = 65533;
constexpr std::array<std::uint8_t, 6> ExifBlockStart = {'E', 'x', 'i', 'f', 0, 0};

using Demuxer = std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)>;
using AnimationDecoder = std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)>;

[[noreturn]] void Fail(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: throw UserError(WebpEndsEarlyMessage);
        case VP8_STATUS_UNSUPPORTED_FEATURE: throw UserError(WebpUnsupportedMessage);
        case VP8_STATUS_OUT_OF_MEMORY: throw std::bad_alloc();
        default: throw UserError(WebpDamagedMessage);
    }
}

// The TIFF data of the EXIF chunk, empty without one. Some writers keep the
// JPEG segment's "Exif" header in the chunk.
std::vector<std::uint8_t> ExifOf(const WebPDemuxer* demux) {
    WebPChunkIterator chunk{};
    if (!WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) return {};
    std::span<const std::uint8_t> data(chunk.chunk.bytes, chunk.chunk.size);
    if (data.size() >= ExifBlockStart.size() && std::equal(ExifBlockStart.begin(), ExifBlockStart.end(), data.begin()))
        data = data.subspan(ExifBlockStart.size());
    data = data.first(std::min(data.size(), MostExifBytesRead));
    std::vector<std::uint8_t> exif(data.begin(), data.end());
    WebPDemuxReleaseChunkIterator(&chunk);
    return exif;
}

Picture DecodeStill(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) throw UserError(WebpUnsupportedMessage);
    const int channels = features.has_alpha ? RgbaChannels : RgbChannels;
    Picture picture{features.width, features.height, {}};
    picture.rgb.resize(static_cast<std::size_t>(features.width) * features.height * channels);
    config.output.colorspace = features.has_alpha ? MODE_RGBA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.rgb.data();
    config.output.u.RGBA.stride = features.width * channels;
    config.output.u.RGBA.size = picture.rgb.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) Fail(status);
    if (features.has_alpha) CompositeOverBlack(picture.rgb, static_cast<std::size_t>(features.width) * features.height);
    return picture;
}

Picture DecodeFirstFrame(std::span<const std::uint8_t> bytes, const WebPBitstreamFeatures& features) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) throw UserError(WebpUnsupportedMessage);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    const AnimationDecoder decoder(WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (decoder == nullptr || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
        throw UserError(WebpDamagedMessage);
    const std::size_t pixels = static_cast<std::size_t>(features.width) * features.height;
    Picture picture{features.width, features.height, {}};
    picture.rgb.assign(canvas, canvas + pixels * RgbaChannels);
    CompositeOverBlack(picture.rgb, pixels);
    return picture;
}

}  // namespace

Picture DecodeWebp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    // Bytes past the RIFF container are not the picture's, and are not read
    // from a file: libwebp would let lossy data run on into them.
    bytes = bytes.first(std::min(bytes.size(), PictureExtent(PictureKind::Webp).Reach(bytes)));
    WebPBitstreamFeatures features{};
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features); status != VP8_STATUS_OK)
        Fail(status);
    CheckPictureSize(features.width, features.height, maxPixels);
    const std::int64_t bytesPerPixel = features.has_animation ? AnimationBytesPerPixel : HeldBytesPerPixel;
    if (std::int64_t{features.width} * features.height > WholeDecodeBudget(bytes.size()) / bytesPerPixel)
        throw UserError(PictureDataTooShortMessage);

    // Read as far as the file goes: a cut file still shows whether it has an
    // EXIF chunk before its picture data, and its decode says that it ends early.
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const Demuxer demux(WebPDemuxPartial(&data, &state), WebPDemuxDelete);
    if (demux == nullptr) throw UserError(WebpDamagedMessage);
    if (features.has_animation && state != WEBP_DEMUX_DONE) throw UserError(WebpEndsEarlyMessage);
    const int orientation = ExifOrientation(ExifOf(demux.get()));
    Picture picture = features.has_animation ? DecodeFirstFrame(bytes, features) : DecodeStill(bytes, features);
    return Upright(std::move(picture), orientation);
}

}  // namespace morvalen
