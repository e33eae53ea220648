// Writes the hostile phone and web photos of hostile_inputs_test.sh, black
// throughout so that they take a few hundred bytes:
//   make_photo webp WIDTH HEIGHT OUT         lossless, as large as asked
//   make_photo webp-claim SIDE OUT           16 x 16 lossless, its header claiming SIDE x SIDE
//   make_photo webp-exif MEGABYTES OUT       16 x 16 lossless after an EXIF chunk that large
//   make_photo webp-animation WIDTH HEIGHT OUT   two frames on a canvas that large
//   make_photo heic|avif WIDTH HEIGHT OUT    through libheif's HEVC or AV1 encoder
//   make_photo heic-claim SIDE OUT           16 x 16, its extents property claiming SIDE x SIDE
//   make_photo avif-padded WIDTH HEIGHT MEGABYTES OUT   with a free box that large after it
#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int SmallSide = 16;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "make_photo: %s\n", why.c_str());
    std::exit(1);
}

void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
}

Bytes LosslessWebp(int width, int height) {
    const Bytes black(static_cast<std::size_t>(width) * height * 3, 0);
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeLosslessRGB(black.data(), width, height, width * 3, &out);
    if (size == 0) Die("cannot encode WebP");
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// The lossless header after "VP8L", its length and the signature byte:
// 14 bits of width - 1, then 14 of height - 1.
Bytes ClaimingWebp(std::uint32_t side) {
    Bytes bytes = LosslessWebp(SmallSide, SmallSide);
    constexpr std::size_t SizeBitsAt = 21;
    PutLittleEndian(bytes, SizeBitsAt, (bytes[SizeBitsAt + 3] & 0xF0u) << 24 | (side - 1) << 14 | (side - 1));
    return bytes;
}

Bytes Muxed(WebPMux* mux) {
    WebPData assembled{};
    if (WebPMuxAssemble(mux, &assembled) != WEBP_MUX_OK) Die("cannot assemble WebP");
    Bytes bytes(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return bytes;
}

// Big-endian TIFF data with the orientation 6 in its first directory, then zeros.
Bytes WebpWithExif(std::size_t megabytes) {
    const Bytes picture = LosslessWebp(SmallSide, SmallSide);
    Bytes exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
    exif.resize(megabytes << 20);
    const WebPData image{picture.data(), picture.size()};
    const WebPData metadata{exif.data(), exif.size()};
    WebPMux* mux = WebPMuxNew();
    if (WebPMuxSetImage(mux, &image, 1) != WEBP_MUX_OK || WebPMuxSetChunk(mux, "EXIF", &metadata, 1) != WEBP_MUX_OK)
        Die("cannot add the EXIF chunk");
    return Muxed(mux);
}

// Two small frames on a large canvas: the decoder still keeps whole canvases.
Bytes AnimatedWebp(int width, int height) {
    const Bytes frame = LosslessWebp(SmallSide, SmallSide);
    WebPMux* mux = WebPMuxNew();
    for (int i = 0; i < 2; ++i) {
        WebPMuxFrameInfo info{};
        info.bitstream = {frame.data(), frame.size()};
        info.x_offset = 2 * SmallSide * i;
        info.duration = 100;
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_NO_BLEND;
        if (WebPMuxPushFrame(mux, &info, 1) != WEBP_MUX_OK) Die("cannot add a frame");
    }
    const WebPMuxAnimParams params{0, 0};
    if (WebPMuxSetAnimationParams(mux, &params) != WEBP_MUX_OK || WebPMuxSetCanvasSize(mux, width, height) != WEBP_MUX_OK)
        Die("cannot set the canvas");
    return Muxed(mux);
}

heif_error WriteBytes(heif_context*, const void* data, size_t size, void* userdata) {
    auto* bytes = static_cast<Bytes*>(userdata);
    bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

Bytes Heif(heif_compression_format format, int width, int height) {
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    std::fill_n(plane, static_cast<std::size_t>(stride) * height, 0);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, format, &encoder).code != heif_error_Ok) Die("no encoder");
    heif_encoder_set_lossy_quality(encoder, 50);
    if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code != heif_error_Ok) Die("cannot encode");
    Bytes bytes;
    heif_writer writer{1, WriteBytes};
    heif_context_write(context, &writer, &bytes);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

Bytes ClaimingHeic(std::uint32_t side) {
    Bytes bytes = Heif(heif_compression_HEVC, SmallSide, SmallSide);
    // A small picture may be written as a grid of one tile: every extents
    // property claims the size, the grid's and the tile's.
    const std::string type = "ispe";
    int claims = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), type.begin(), type.end())) != bytes.end(); ++at, ++claims) {
        const auto offset = static_cast<std::size_t>(at - bytes.begin());
        PutBigEndian(bytes, offset + 8, side);
        PutBigEndian(bytes, offset + 12, side);
    }
    if (claims == 0) Die("no extents property");
    return bytes;
}

// Padding raises what the file's size lets its picture cost.
Bytes Padded(Bytes bytes, std::size_t megabytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + (megabytes << 20), 0);
    const std::string type = "free";
    PutBigEndian(bytes, start, static_cast<std::uint32_t>(megabytes << 20));
    std::copy(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start + 4));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto number = [&](std::size_t i) { return std::stoi(args.at(i)); };
    Bytes bytes;
    if (args.size() == 4 && args[0] == "webp") bytes = LosslessWebp(number(1), number(2));
    else if (args.size() == 3 && args[0] == "webp-claim") bytes = ClaimingWebp(static_cast<std::uint32_t>(number(1)));
    else if (args.size() == 3 && args[0] == "webp-exif") bytes = WebpWithExif(static_cast<std::size_t>(number(1)));
    else if (args.size() == 4 && args[0] == "webp-animation") bytes = AnimatedWebp(number(1), number(2));
    else if (args.size() == 4 && args[0] == "heic") bytes = Heif(heif_compression_HEVC, number(1), number(2));
    else if (args.size() == 4 && args[0] == "avif") bytes = Heif(heif_compression_AV1, number(1), number(2));
    else if (args.size() == 5 && args[0] == "avif-padded")
        bytes = Padded(Heif(heif_compression_AV1, number(1), number(2)), static_cast<std::size_t>(number(3)));
    else if (args.size() == 3 && args[0] == "heic-claim") bytes = ClaimingHeic(static_cast<std::uint32_t>(number(1)));
    else Die("usage: make_photo KIND SIZE... OUT (see the source)");
    std::ofstream out(args.back(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
