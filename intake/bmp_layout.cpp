// Header parsing of a Windows bitmap: the 14-byte file header, then an info
// header whose size tells its kind: 12 (OS/2 1.x core), 16 or 64 (OS/2 2.x),
// 40 (Windows 3), 52 or 56 (with colour masks), 108 (v4) or 124 (v5). Fields a
// short header lacks count as 0.
#include <algorithm>

#include "core/user_error.h"
#include "intake/bmp_format.h"
#include "intake/picture_limits.h"

namespace morvalen {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t Windows3HeaderSize = 40;
constexpr std::uint32_t Os2ShortHeaderSize = 16;
constexpr std::uint32_t Os2FullHeaderSize = 64;
constexpr std::array<std::uint32_t, 8> KnownHeaderSizes = {12, 16, 40, 52, 56, 64, 108, 124};
constexpr std::array<int, 7> KnownBitCounts = {1, 2, 4, 8, 16, 24, 32};
// Offset of the colour masks inside headers of 52 bytes and more.
constexpr std::size_t HeaderMaskOffset = 40;
// No scanner or screen comes near 1,000,000 pixels per metre (25,400 dpi):
// a density beyond that marks a corrupt header.
constexpr std::int64_t MaxDensity = 1'000'000;
constexpr int MaxPaletteBits = 8;

enum Compression : std::uint32_t {
    CompressionNone = 0,
    CompressionRle8 = 1,
    CompressionRle4 = 2,
    CompressionBitFields = 3,
    CompressionJpeg = 4,
    CompressionPng = 5,
    CompressionAlphaBitFields = 6,
};

constexpr std::array<std::uint32_t, 3> DefaultMasks16 = {0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> DefaultMasks32 = {0xFF0000, 0x00FF00, 0x0000FF};

[[noreturn]] void Fail(const char* message) { throw UserError(message); }

// Little-endian fields of the file; reading past its end is a read error.
struct Fields {
    std::span<const std::uint8_t> file;

    void Need(std::size_t end) const {
        if (end > file.size()) Fail(StreamReadErrorMessage);
    }
    std::uint32_t U16(std::size_t at) const {
        Need(at + 2);
        return std::uint32_t{file[at]} | (std::uint32_t{file[at + 1]} << 8);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
};

// A mask must name at least one bit, in one unbroken run.
bool IsContiguous(std::uint32_t mask) {
    if (mask == 0) return false;
    const std::uint32_t low = mask & (~mask + 1);
    return ((mask + low) & mask) == 0;
}

void CheckMasks(const std::array<std::uint32_t, 3>& masks, int bitCount) {
    const std::uint64_t usable = (std::uint64_t{1} << bitCount) - 1;
    std::uint32_t seen = 0;
    for (std::uint32_t mask : masks) {
        if (!IsContiguous(mask) || mask > usable || (mask & seen) != 0) Fail(BitmapNotValidMessage);
        seen |= mask;
    }
}

bool Oversized(std::int64_t density) { return density < 0 || density > MaxDensity; }

}  // namespace

BitmapLayout ReadBitmapLayout(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
    const Fields f{file};
    f.Need(FileHeaderSize);
    if (file[0] != 'B' || file[1] != 'M') Fail(BitmapNotValidMessage);
    const std::uint32_t fileSize = f.U32(2);
    const std::uint32_t dataOffset = f.U32(10);

    const std::uint32_t headerSize = f.U32(FileHeaderSize);
    if (std::find(KnownHeaderSizes.begin(), KnownHeaderSizes.end(), headerSize) == KnownHeaderSizes.end())
        Fail(BitmapNotValidMessage);
    f.Need(FileHeaderSize + headerSize);
    const std::size_t h = FileHeaderSize;
    const bool core = headerSize == CoreHeaderSize;
    const bool os2v2 = headerSize == Os2ShortHeaderSize || headerSize == Os2FullHeaderSize;
    // Offsets below count from the start of the info header.
    auto field = [&](std::size_t at) { return at + 4 <= headerSize ? f.U32(h + at) : 0u; };

    BitmapLayout layout;
    std::int64_t signedHeight = 0;
    int planes = 0;
    if (core) {
        layout.width = f.U16(h + 4);
        signedHeight = f.U16(h + 6);
        planes = static_cast<int>(f.U16(h + 8));
        layout.bitCount = static_cast<int>(f.U16(h + 10));
    } else {
        layout.width = f.I32(h + 4);
        signedHeight = f.I32(h + 8);
        planes = static_cast<int>(f.U16(h + 12));
        layout.bitCount = static_cast<int>(f.U16(h + 14));
    }
    const std::uint32_t compression = field(16);
    const std::uint32_t imageSize = field(20);
    const std::int64_t xDensity = static_cast<std::int32_t>(field(24));
    const std::int64_t yDensity = static_cast<std::int32_t>(field(28));
    const std::uint32_t coloursUsed = field(32);

    // OS/2 2.x reuses codes 3 and 4 for its Huffman and 24-bit run-length codings.
    const bool os2Coding = os2v2 && (compression == CompressionBitFields || compression == CompressionJpeg);
    if (os2Coding || compression == CompressionJpeg || compression == CompressionPng) Fail(UnsupportedCompressionMessage);

    layout.topDown = signedHeight < 0;
    layout.height = layout.topDown ? -signedHeight : signedHeight;
    if (layout.width <= 0 || layout.height == 0 || planes != 1 || Oversized(xDensity) || Oversized(yDensity) ||
        std::find(KnownBitCounts.begin(), KnownBitCounts.end(), layout.bitCount) == KnownBitCounts.end())
        Fail(BitmapNotValidMessage);
    const bool directColour = layout.bitCount == 16 || layout.bitCount == 32;
    switch (compression) {
        case CompressionNone: layout.coding = BitmapCoding::Plain; break;
        case CompressionRle8: layout.coding = BitmapCoding::Rle8; break;
        case CompressionRle4: layout.coding = BitmapCoding::Rle4; break;
        case CompressionBitFields:
        case CompressionAlphaBitFields: layout.coding = BitmapCoding::BitFields; break;
        default: Fail(BitmapNotValidMessage);
    }
    if ((layout.coding == BitmapCoding::Rle8 && layout.bitCount != 8) ||
        (layout.coding == BitmapCoding::Rle4 && layout.bitCount != 4) ||
        (layout.coding == BitmapCoding::BitFields && !directColour) ||
        (layout.topDown && (layout.coding == BitmapCoding::Rle8 || layout.coding == BitmapCoding::Rle4)))
        Fail(BitmapNotValidMessage);

    CheckPictureSize(layout.width, layout.height, maxPixels);
    if (fileSize > file.size()) Fail(StreamReadErrorMessage);

    // Colour masks: inside the larger headers, after a 40-byte one, or the defaults.
    std::size_t tableStart = h + headerSize;
    if (layout.coding == BitmapCoding::BitFields) {
        std::size_t at = h + HeaderMaskOffset;
        if (headerSize == Windows3HeaderSize) {
            at = tableStart;
            tableStart += (compression == CompressionAlphaBitFields ? 4 : 3) * sizeof(std::uint32_t);
        }
        layout.masks = {f.U32(at), f.U32(at + 4), f.U32(at + 8)};
        CheckMasks(layout.masks, layout.bitCount);
    } else if (directColour) {
        layout.masks = layout.bitCount == 16 ? DefaultMasks16 : DefaultMasks32;
    }

    // Colour table: 2^bits entries unless the header names fewer; entries are
    // B, G, R (and a spare byte except in the core format). A table that runs
    // into the pixel data is cut where the data begins.
    if (layout.bitCount <= MaxPaletteBits) {
        const std::size_t maxEntries = std::size_t{1} << layout.bitCount;
        if (coloursUsed > maxEntries) Fail(BitmapNotValidMessage);
        std::size_t entries = coloursUsed != 0 && !core ? coloursUsed : maxEntries;
        const std::size_t entrySize = core ? 3 : 4;
        if (dataOffset > tableStart) entries = std::min(entries, (dataOffset - tableStart) / entrySize);
        f.Need(tableStart + entries * entrySize);
        layout.palette.resize(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = &file[tableStart + i * entrySize];
            layout.palette[i] = {e[2], e[1], e[0]};
        }
        tableStart += entries * entrySize;
    }

    layout.pixelOffset = dataOffset != 0 ? dataOffset : tableStart;
    if (layout.pixelOffset > file.size() || imageSize > file.size() - layout.pixelOffset) Fail(StreamReadErrorMessage);
    return layout;
}

}  // namespace morvalen
