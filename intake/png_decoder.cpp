#include "intake/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>

#include "core/user_error.h"
#include "intake/over_black.h"

namespace morvalen {

namespace {

// The most bytes deflate's longest matches can expand one compressed byte into.
constexpr std::uint64_t MaxDeflateRatio = 1032;

constexpr int RgbaChannels = 4;
constexpr std::size_t MessageCapacity = 256;
constexpr png_byte ExifChunk[] = {'e', 'X', 'I', 'f', 0};

// The file in memory, handed to libpng piece by piece.
struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    char message[MessageCapacity] = {};
};

Source& SourceOf(png_structp png) { return *static_cast<Source*>(png_get_io_ptr(png)); }

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Source& source = SourceOf(png);
    if (count > source.bytes.size() - source.at) png_error(png, "Read Error: file ends early");
    std::memcpy(out, source.bytes.data() + source.at, count);
    source.at += count;
}

// libpng must not end the process: keep its text and jump back to the decode.
[[noreturn]] void KeepMessageAndJump(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::strncpy(source->message, message, MessageCapacity - 1);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Owns libpng's structures so that they are released on every way out,
// including an exception thrown while allocating the picture.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit Reader(Source& source) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, KeepMessageAndJump, IgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

// Every colour type becomes 8-bit RGB, with alpha where the file has any
// transparency. Returns the channels per pixel that libpng will deliver.
int ChooseOutput(png_structp png, png_infop info) {
    png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_channels(png, info);
}

// Reads the chunks up to the first pixel data and refuses a picture too
// large, or announcing more rows than the file can hold.
void ReadHeader(png_structp png, png_infop info, std::size_t fileBytes, std::int64_t maxPixels) {
    png_set_read_fn(png, png_get_error_ptr(png), ReadBytes);
    // Only the pixels, their transparency and the eXIf chunk matter: every
    // other ancillary chunk is skipped unread. libpng's own handlers would
    // otherwise allocate (and for text, clear) a buffer as large as the chunk
    // announces, up to 2 GB, before finding that the file ends long before.
    // eXIf is kept as an unknown chunk, which libpng holds only up to its
    // 8 MB limit for such chunks.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, ExifChunk, 1);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    CheckPictureSize(width, height, maxPixels);
    // Deflate cannot pack more than MaxDeflateRatio bytes into one, so a file
    // too short to hold the announced rows is refused before the picture is
    // reserved, instead of decoding a few bytes into hundreds of megabytes.
    const std::uint64_t rawBytes = static_cast<std::uint64_t>(height) * (png_get_rowbytes(png, info) + 1);
    if (rawBytes / MaxDeflateRatio > fileBytes) throw UserError(PictureDataTooShortMessage);
}

// The libpng calls. Returns false after an error, with libpng's text kept in
// the source. Holds no object with a destructor, as the error exit jumps back
// into it.
bool RunDecode(Reader& reader, std::size_t fileBytes, std::int64_t maxPixels, Picture& out,
               std::vector<std::uint8_t>* exif, std::vector<png_bytep>& rows) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png)) != 0) return false;

    ReadHeader(png, info, fileBytes, maxPixels);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Deflate lets a small file stand for a huge picture of one colour; what
    // the whole picture holds is kept to the budget of the file's size.
    if (static_cast<std::int64_t>(width) * height > WholeDecodeBudget(fileBytes) / HeldBytesPerPixel)
        throw UserError(PictureDataTooShortMessage);
    const int channels = ChooseOutput(png, info);

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    out.rgb.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgb.data() + y * stride;
    png_read_image(png, rows.data());
    // The end holds the last chunk checksums, and perhaps the eXIf chunk.
    png_read_end(png, info);

    if (channels == RgbaChannels) CompositeOverBlack(out.rgb, static_cast<std::size_t>(width) * height);
    png_unknown_chunkp chunks = nullptr;
    const int count = exif != nullptr ? png_get_unknown_chunks(png, info, &chunks) : 0;
    for (int i = 0; i < count; ++i)
        if (std::memcmp(chunks[i].name, ExifChunk, sizeof chunks[i].name - 1) == 0) {
            exif->assign(chunks[i].data, chunks[i].data + chunks[i].size);
            break;
        }
    return true;
}

// As RunDecode, for a picture stored row after row: decodes the rows down to
// the window's last through one scratch row and keeps the window's part.
bool RunWindowDecode(Reader& reader, std::size_t fileBytes, std::int64_t maxPixels, WindowOrigin origin, Picture& out,
                     std::vector<std::uint8_t>& row) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png)) != 0) return false;

    ReadHeader(png, info, fileBytes, maxPixels);
    const int channels = ChooseOutput(png, info);
    const PictureRegion region = WindowRegion(static_cast<int>(png_get_image_width(png, info)),
                                              static_cast<int>(png_get_image_height(png, info)), origin);
    out.width = region.width;
    out.height = region.height;
    const std::size_t stride = static_cast<std::size_t>(region.width) * channels;
    out.rgb.resize(stride * region.height);
    row.resize(png_get_rowbytes(png, info));
    for (int y = 0; y < region.top + region.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (y >= region.top)
            std::memcpy(out.rgb.data() + static_cast<std::size_t>(y - region.top) * stride,
                        row.data() + static_cast<std::size_t>(region.left) * channels, stride);
    }
    if (channels == RgbaChannels)
        CompositeOverBlack(out.rgb, static_cast<std::size_t>(region.width) * region.height);
    return true;
}

// Whether the file holds an eXIf chunk before its end, wherever it stands:
// such a picture may be stored turned.
bool HasExifChunk(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t SignatureLength = 8;
    constexpr std::size_t ChunkHeader = 8;
    constexpr std::size_t ChunkOverhead = 12;
    for (std::size_t at = SignatureLength; at + ChunkHeader <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (std::memcmp(bytes.data() + at + 4, ExifChunk, 4) == 0) return true;
        if (length > bytes.size()) return false;
        at += ChunkOverhead + length;
    }
    return false;
}

bool Interlaced(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t InterlaceAt = 28;  // signature, IHDR's length and type, 12 bytes of its data
    return bytes.size() <= InterlaceAt || bytes[InterlaceAt] != 0;
}

}  // namespace

Picture DecodePng(std::span<const std::uint8_t> bytes, std::int64_t maxPixels, std::vector<std::uint8_t>* exif) {
    Source source{bytes};
    Reader reader(source);
    if (reader.info == nullptr) throw UserError("PNG error: out of memory");
    Picture picture;
    std::vector<png_bytep> rows;
    if (exif != nullptr) exif->clear();
    if (!RunDecode(reader, bytes.size(), maxPixels, picture, exif, rows)) throw UserError(std::string("PNG error: ") + source.message);
    return picture;
}

std::optional<Picture> DecodePngWindow(std::span<const std::uint8_t> bytes, WindowOrigin origin, std::int64_t maxPixels) {
    if (Interlaced(bytes) || HasExifChunk(bytes)) return std::nullopt;
    Source source{bytes};
    Reader reader(source);
    if (reader.info == nullptr) throw UserError("PNG error: out of memory");
    Picture picture;
    std::vector<std::uint8_t> row;
    if (!RunWindowDecode(reader, bytes.size(), maxPixels, origin, picture, row))
        throw UserError(std::string("PNG error: ") + source.message);
    return picture;
}

}  // namespace morvalen
