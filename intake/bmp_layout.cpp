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

// The fields of the info header that the layout needs beyond its own.
struct InfoHeader {
    std::uint32_t size = 0;
    bool core = false;  // OS/2 1.x: 16-bit sizes, 3-byte colour table entries
    bool os2v2 = false;
    std::int64_t signedHeight = 0;
    int planes = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int64_t xDensity = 0;
    std::int64_t yDensity = 0;
    std::uint32_t coloursUsed = 0;
};

// The info header of a known size, with the width and bit count it gives.
InfoHeader ReadInfoHeader(const Fields& f, BitmapLayout& layout) {
    InfoHeader info;
    info.size = f.U32(FileHeaderSize);
    if (std::find(KnownHeaderSizes.begin(), KnownHeaderSizes.end(), info.size) == KnownHeaderSizes.end())
        Fail(BitmapNotValidMessage);
    f.Need(FileHeaderSize + info.size);
    const std::size_t h = FileHeaderSize;
    info.core = info.size == CoreHeaderSize;
    info.os2v2 = info.size == Os2ShortHeaderSize || info.size == Os2FullHeaderSize;
    // Offsets below count from the start of the info header.
    auto field = [&](std::size_t at) { return at + 4 <= info.size ? f.U32(h + at) : 0u; };

    if (info.core) {
        layout.width = f.U16(h + 4);
        info.signedHeight = f.U16(h + 6);
        info.planes = static_cast<int>(f.U16(h + 8));
        layout.bitCount = static_cast<int>(f.U16(h + 10));
    } else {
        layout.width = f.I32(h + 4);
        info.signedHeight = f.I32(h + 8);
        info.planes = static_cast<int>(f.U16(h + 12));
        layout.bitCount = static_cast<int>(f.U16(h + 14));
    }
    info.compression = field(16);
    info.imageSize = field(20);
    info.xDensity = static_cast<std::int32_t>(field(24));
    info.yDensity = static_cast<std::int32_t>(field(28));
    info.coloursUsed = field(32);
    return info;
}

// The picture's size and coding, checked against each other.
void ChooseCoding(const InfoHeader& info, BitmapLayout& layout) {
    // OS/2 2.x reuses codes 3 and 4 for its Huffman and 24-bit run-length codings.
    const bool os2Coding =
        info.os2v2 && (info.compression == CompressionBitFields || info.compression == CompressionJpeg);
    if (os2Coding || info.compression == CompressionJpeg || info.compression == CompressionPng)
        Fail(UnsupportedCompressionMessage);

    layout.topDown = info.signedHeight < 0;
    layout.height = layout.topDown ? -info.signedHeight : info.signedHeight;
    if (layout.width <= 0 || layout.height == 0 || info.planes != 1 || Oversized(info.xDensity) ||
        Oversized(info.yDensity) ||
        std::find(KnownBitCounts.begin(), KnownBitCounts.end(), layout.bitCount) == KnownBitCounts.end())
        Fail(BitmapNotValidMessage);
    const bool directColour = layout.bitCount == 16 || layout.bitCount == 32;
    switch (info.compression) {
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
}

// Colour masks: inside the larger headers, after a 40-byte one, or the
// defaults. Returns where the colour table starts.
std::size_t ReadMasks(const Fields& f, const InfoHeader& info, BitmapLayout& layout) {
    std::size_t tableStart = FileHeaderSize + info.size;
    if (layout.coding == BitmapCoding::BitFields) {
        std::size_t at = FileHeaderSize + HeaderMaskOffset;
        if (info.size == Windows3HeaderSize) {
            at = tableStart;
            tableStart += (info.compression == CompressionAlphaBitFields ? 4 : 3) * sizeof(std::uint32_t);
        }
        layout.masks = {f.U32(at), f.U32(at + 4), f.U32(at + 8)};
        CheckMasks(layout.masks, layout.bitCount);
    } else if (layout.bitCount == 16 || layout.bitCount == 32) {
        layout.masks = layout.bitCount == 16 ? DefaultMasks16 : DefaultMasks32;
    }
    return tableStart;
}

// Colour table: 2^bits entries unless the header names fewer; entries are
// B, G, R (and a spare byte except in the core format). A table that runs
// into the pixel data is cut where the data begins. Returns where it ends.
std::size_t ReadColourTable(const Fields& f, const InfoHeader& info, std::uint32_t dataOffset, std::size_t tableStart,
                            BitmapLayout& layout) {
    if (layout.bitCount > MaxPaletteBits) return tableStart;
    const std::size_t maxEntries = std::size_t{1} << layout.bitCount;
    if (info.coloursUsed > maxEntries) Fail(BitmapNotValidMessage);
    std::size_t entries = info.coloursUsed != 0 && !info.core ? info.coloursUsed : maxEntries;
    const std::size_t entrySize = info.core ? 3 : 4;
    if (dataOffset > tableStart) entries = std::min(entries, (dataOffset - tableStart) / entrySize);
    f.Need(tableStart + entries * entrySize);
    layout.palette.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = &f.file[tableStart + i * entrySize];
        layout.palette[i] = {e[2], e[1], e[0]};
    }
    return tableStart + entries * entrySize;
}

}  // namespace

BitmapLayout ReadBitmapLayout(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
    const Fields f{file};
    f.Need(FileHeaderSize);
    if (file[0] != 'B' || file[1] != 'M') Fail(BitmapNotValidMessage);
    const std::uint32_t fileSize = f.U32(2);
    const std::uint32_t dataOffset = f.U32(10);

    BitmapLayout layout;
    const InfoHeader info = ReadInfoHeader(f, layout);
    ChooseCoding(info, layout);
    CheckPictureSize(layout.width, layout.height, maxPixels);
    if (fileSize > file.size()) Fail(StreamReadErrorMessage);

    const std::size_t tableStart = ReadMasks(f, info, layout);
    const std::size_t tableEnd = ReadColourTable(f, info, dataOffset, tableStart, layout);
    layout.pixelOffset = dataOffset != 0 ? dataOffset : tableEnd;
    if (layout.pixelOffset > file.size() || info.imageSize > file.size() - layout.pixelOffset)
        Fail(StreamReadErrorMessage);
    return layout;
}

}  // namespace morvalen
