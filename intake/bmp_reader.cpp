/*
 * Decodes a bitmap in three steps that must keep their order. ReadBitmapLayout validates the
 * headers, CheckDataFillsPicture compares the announced size with the bytes present, and then the
 * pixel buffer is allocated and filled by DecodeRunLength or DecodeRows. DecodeRows does no bounds
 * checks on the file itself; it relies on the size check before it.
 */
#include "intake/bmp_reader.h"

#include <bit>

#include "core/user_error.h"
#include "intake/bmp_format.h"
#include "intake/bmp_rle.h"
#include "intake/picture_limits.h"

namespace morvalen {

namespace {

constexpr int RgbChannels = 3;
constexpr std::int64_t RowAlignmentBits = 32;
constexpr std::uint32_t FullChannel = 255;
constexpr int MaxIndexBits = 8;

// A masked channel scaled to 0..255, rounded: 5 bits of 31 become 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // The mask must be non-zero, or top would be 0 and the division below would fail; CheckMasks
    // ensures that for masks read from the file.
    const int shift = std::countr_zero(mask);
    const std::uint64_t top = mask >> shift;
    const std::uint64_t value = (pixel & mask) >> shift;
    // Adding half of top rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The product
    // needs 64 bits when a mask is wide.
    return static_cast<std::uint8_t>((value * FullChannel + top / 2) / top);
}

// Uncompressed rows are each padded to a multiple of 4 bytes.
std::int64_t RowStride(const BitmapLayout& layout) {
    const std::int64_t rowBits = layout.width * layout.bitCount;
    // Three 24-bit pixels are 72 bits, which rounds up to 3 units of 32 bits, so 12 bytes.
    return (rowBits + RowAlignmentBits - 1) / RowAlignmentBits * 4;
}

// Refuses a file whose pixel data cannot fill the picture it announces, before
// the picture is allocated. The last uncompressed row may lack its padding.
void CheckDataFillsPicture(std::span<const std::uint8_t> file, const BitmapLayout& layout) {
    // Cannot wrap around: ReadBitmapLayout has already refused an offset beyond the end of the
    // file.
    const auto available = static_cast<std::int64_t>(file.size() - layout.pixelOffset);
    if (layout.coding == BitmapCoding::Rle8 || layout.coding == BitmapCoding::Rle4) {
        if (layout.width * layout.height > available * MaxPixelsPerRunLengthByte)
            throw UserError(PictureDataTooShortMessage);
        return;
    }
    // A 3 x 2 picture at 24 bits needs 12 bytes for the first row and 9 for the last, 21 in all.
    const std::int64_t needed = RowStride(layout) * (layout.height - 1) + (layout.width * layout.bitCount + 7) / 8;
    if (needed > available) throw UserError(StreamReadErrorMessage);
}

void DecodeRows(std::span<const std::uint8_t> file, const BitmapLayout& layout, Picture& picture) {
    const std::int64_t stride = RowStride(layout);
    const int bits = layout.bitCount;
    const std::uint32_t indexMask = bits <= MaxIndexBits ? (1u << bits) - 1 : 0;
    for (std::int64_t r = 0; r < layout.height; ++r) {
        const std::uint8_t* src = file.data() + layout.pixelOffset + r * stride;
        // Bottom-up files store the lowest row first, so file row 0 lands in the last picture row.
        const std::int64_t y = layout.topDown ? r : layout.height - 1 - r;
        std::uint8_t* dst = picture.rgb.data() + y * layout.width * RgbChannels;
        for (std::int64_t x = 0; x < layout.width; ++x, dst += RgbChannels) {
            if (bits <= MaxIndexBits) {
                const std::int64_t bit = x * bits;
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 shifts
                // by 4 and x = 1 by 0.
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                const std::uint32_t index = (std::uint32_t{src[bit / 8]} >> shift) & indexMask;
                // The colour table may hold fewer entries than the bit count can address.
                if (index >= layout.palette.size()) throw UserError(BitmapNotValidMessage);
                const auto& colour = layout.palette[index];
                dst[0] = colour[0];
                dst[1] = colour[1];
                dst[2] = colour[2];
            } else if (bits == 24) {
                const std::uint8_t* p = src + x * 3;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
            } else {
                const std::uint8_t* p = src + x * (bits / 8);
                std::uint32_t pixel = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
                // The upper two bytes exist only at 32 bits; at 16 they would belong to the next
                // pixel or lie past the data.
                if (bits == 32) pixel |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
                dst[0] = Channel(pixel, layout.masks[0]);
                dst[1] = Channel(pixel, layout.masks[1]);
                dst[2] = Channel(pixel, layout.masks[2]);
            }
        }
    }
}

}  // namespace

Picture DecodeBitmap(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
    const BitmapLayout layout = ReadBitmapLayout(bytes, maxPixels);
    CheckDataFillsPicture(bytes, layout);
    Picture picture;
    picture.width = static_cast<int>(layout.width);
    picture.height = static_cast<int>(layout.height);
    picture.rgb.assign(static_cast<std::size_t>(layout.width * layout.height * RgbChannels), 0);
    if (layout.coding == BitmapCoding::Rle8 || layout.coding == BitmapCoding::Rle4)
        DecodeRunLength(bytes, layout, picture);
    else
        DecodeRows(bytes, layout, picture);
    return picture;
}

}  // namespace morvalen
