#include "intake/picture_extent.h"

#include <algorithm>
#include <array>
#include <optional>

namespace morvalen {

namespace {

// Saturating, so that a bound made of huge announced sizes stays a bound.
std::size_t Plus(std::size_t a, std::uint64_t b) {
    return b > NoKnownEnd - a ? NoKnownEnd : a + static_cast<std::size_t>(b);
}

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = length; i-- > 0;) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// JPEG: what segments before the frame header (Exif, ICC profiles, tables)
// and garbage between segments, which libjpeg skips, may take in all.
constexpr std::size_t MaxJpegHeaderBytes = 16 * 1024 * 1024;
// The longest Huffman code is 16 bits; a DC difference adds at most 11 bits, an
// AC coefficient 10; every 0xFF byte of data is followed by a stuffed 0x00.
constexpr std::uint64_t MaxHuffmanCodeBits = 16;
constexpr std::uint64_t MaxDcBits = MaxHuffmanCodeBits + 11;
constexpr std::uint64_t MaxAcBits = MaxHuffmanCodeBits + 10;
constexpr std::uint64_t AcPerBlock = 63;
constexpr std::uint64_t StuffingFactor = 2;
// A progressive file splits each coefficient's bits among its scans rather
// than repeating them; what its scans add (their end-of-band runs, a
// refinement bit per coefficient and pass) stays below as much again.
constexpr std::uint64_t ProgressiveFactor = 2;
constexpr std::uint64_t MaxEntropyBytesPerBlock =
    ProgressiveFactor * StuffingFactor * ((MaxDcBits + AcPerBlock * MaxAcBits + 7) / 8);
// Scan data that repeats one byte value stands for a flat picture at best: a flat
// picture's best codes spend a few bits a block, a real photo's data never
// repeats a byte for long. Bytes past the first few of each such run may take a
// byte for every block of the frame, plus some slack, in all; past that the
// data is a hole or a fill (a sparse file, /dev/zero), and no photo.
constexpr std::size_t ShortRunBytes = 16;
constexpr std::uint64_t RepeatedBytesPerBlock = 1;
constexpr std::uint64_t RepeatedSlackBytes = 256 * 1024;

constexpr std::uint8_t MarkerByte = 0xFF;
constexpr std::uint8_t StuffedZero = 0x00;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t FirstRestart = 0xD0;
constexpr std::uint8_t LastRestart = 0xD7;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t Temporary = 0x01;
constexpr std::size_t JpegMarkerLength = 2;
constexpr std::size_t SegmentHeaderLength = 4;  // marker and length
constexpr std::size_t FrameFieldsLength = 6;    // precision, height, width, components
constexpr std::size_t FrameComponentLength = 3;

bool IsRestart(std::uint8_t code) { return code >= FirstRestart && code <= LastRestart; }
bool StandsAlone(std::uint8_t code) { return IsRestart(code) || code == StartOfImage || code == Temporary; }
// SOF0 to SOF15 but for DHT, JPG and DAC, which share the range.
bool IsFrameHeader(std::uint8_t code) { return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC; }

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// The 8 x 8 blocks of every component of a frame header's segment.
std::uint64_t FrameBlocks(std::span<const std::uint8_t> segment) {
    constexpr std::uint64_t BlockSide = 8;
    constexpr int SamplingBits = 4;
    constexpr std::uint8_t SamplingMask = 0x0F;
    if (segment.size() < FrameFieldsLength) return 0;
    const std::uint64_t height = BigEndian(segment, 1, 2);
    const std::uint64_t width = BigEndian(segment, 3, 2);
    const std::size_t components = std::min<std::size_t>(segment[5], (segment.size() - FrameFieldsLength) / FrameComponentLength);
    std::uint64_t maxH = 1;
    std::uint64_t maxV = 1;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t sampling = segment[FrameFieldsLength + c * FrameComponentLength + 1];
        maxH = std::max<std::uint64_t>(maxH, sampling >> SamplingBits);
        maxV = std::max<std::uint64_t>(maxV, sampling & SamplingMask);
    }
    std::uint64_t blocks = 0;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t sampling = segment[FrameFieldsLength + c * FrameComponentLength + 1];
        const std::uint64_t h = std::max<std::uint64_t>(1, sampling >> SamplingBits);
        const std::uint64_t v = std::max<std::uint64_t>(1, sampling & SamplingMask);
        blocks += CeilDiv(CeilDiv(width * h, maxH), BlockSide) * CeilDiv(CeilDiv(height * v, maxV), BlockSide);
    }
    return blocks;
}

// PNG: every chunk but the pixel data (text, profiles, Exif) may take this
// much in all; libpng skips or caps them anyway.
constexpr std::uint64_t MaxPngOtherChunkBytes = 64 * 1024 * 1024;
constexpr std::size_t PngSignatureLength = 8;
constexpr std::size_t ChunkHeaderLength = 8;   // length and type
constexpr std::size_t ChunkOverhead = 12;      // length, type and checksum
constexpr std::size_t HeaderChunkLength = 13;
constexpr std::uint32_t MaxChunkLength = 0x7FFFFFFF;
constexpr std::array<std::uint8_t, 4> HeaderType = {'I', 'H', 'D', 'R'};
constexpr std::array<std::uint8_t, 4> DataType = {'I', 'D', 'A', 'T'};
constexpr std::array<std::uint8_t, 4> EndType = {'I', 'E', 'N', 'D'};
// Deflate stores incompressible data with 5 bytes per 64 KB block; twice the
// raw rows leaves room for any encoder that is not padding on purpose.
constexpr std::uint64_t DeflateSlackFactor = 2;
constexpr std::uint64_t DeflateSlackBytes = 64 * 1024;
// Adam7's seven passes add a filter byte and a partly used byte per row each.
constexpr std::uint64_t InterlaceBytesPerRow = 14;

bool IsType(std::span<const std::uint8_t> bytes, std::size_t at, const std::array<std::uint8_t, 4>& type) {
    for (std::size_t i = 0; i < type.size(); ++i)
        if (bytes[at + i] != type[i]) return false;
    return true;
}

bool IsChunkName(std::span<const std::uint8_t> bytes, std::size_t at) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t c = bytes[at + i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// The most IDAT bytes the rows of an IHDR chunk's picture can need.
std::uint64_t MostPixelData(std::span<const std::uint8_t> header) {
    constexpr int BitsPerByte = 8;
    const std::uint64_t width = BigEndian(header, 0, 4);
    const std::uint64_t height = BigEndian(header, 4, 4);
    const std::uint64_t depth = header[8];
    const std::uint64_t channels = std::array<std::uint64_t, 7>{1, 0, 3, 1, 2, 0, 4}[std::min<std::size_t>(header[9], 6)];
    const bool interlaced = header[12] != 0;
    const std::uint64_t rowBytes = CeilDiv(width * std::max<std::uint64_t>(channels, 1) * depth, BitsPerByte);
    std::uint64_t raw = height * (rowBytes + 1);
    if (interlaced) raw += height * InterlaceBytesPerRow;
    return raw * DeflateSlackFactor + DeflateSlackBytes;
}

// BMP: room after the pixel data of a run-length picture for codes that
// move nowhere, which the reader passes over.
constexpr std::uint64_t RunLengthSlackBytes = 64 * 1024;
// A run-length code of one pixel takes two bytes; every row ends in a
// two-byte code, the picture in one more.
constexpr std::uint64_t MaxRunLengthBytesPerPixel = 2;
constexpr std::uint64_t RunLengthBytesPerRow = 2;
constexpr int BitsPerRowUnit = 32;
constexpr int BytesPerRowUnit = 4;
// The fields of the file header and of the info header, or of the OS/2 core header.
constexpr std::size_t FileSizeAt = 2;
constexpr std::size_t DataOffsetAt = 10;
constexpr std::size_t InfoSizeAt = 14;
constexpr std::size_t WidthAt = 18;
constexpr std::size_t HeightAt = 22;
constexpr std::size_t BitCountAt = 28;
constexpr std::size_t CompressionAt = 30;
constexpr std::size_t ImageSizeAt = 34;
constexpr std::size_t CoreWidthAt = 18;
constexpr std::size_t CoreHeightAt = 20;
constexpr std::size_t CoreBitCountAt = 24;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::size_t BitmapHeadersLength = 38;  // through the image size field
constexpr std::uint64_t Rle8Compression = 1;
constexpr std::uint64_t Rle4Compression = 2;

// WebP: the RIFF header gives the length of all that follows it.
constexpr std::size_t RiffHeaderLength = 8;  // "RIFF" and the length
constexpr std::size_t RiffLengthAt = 4;

// HEIF: a sequence of boxes, each with its length first; length 1 puts a
// 64-bit length after the type, length 0 runs the box to the file's end.
constexpr std::size_t BoxHeaderLength = 8;
constexpr std::size_t LargeBoxHeaderLength = 16;
constexpr std::uint64_t LargeBoxLength = 1;
constexpr std::uint64_t BoxToTheEnd = 0;

// A box type is four printable characters; zeros or garbage end the file's boxes.
bool IsBoxType(std::span<const std::uint8_t> bytes, std::size_t at) {
    constexpr std::uint8_t FirstPrintable = 0x20;
    constexpr std::uint8_t LastPrintable = 0x7E;
    for (std::size_t i = 0; i < 4; ++i)
        if (bytes[at + i] < FirstPrintable || bytes[at + i] > LastPrintable) return false;
    return true;
}

// The length of the box at `at`, and of its header; nothing while the bytes
// end before the length does.
struct BoxLength {
    std::uint64_t length = 0;
    std::size_t header = BoxHeaderLength;
};

std::optional<BoxLength> BoxLengthAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    BoxLength box{BigEndian(bytes, at, 4)};
    if (box.length != LargeBoxLength) return box;
    if (bytes.size() - at < LargeBoxHeaderLength) return std::nullopt;
    box.length = std::uint64_t{BigEndian(bytes, at + BoxHeaderLength, 4)} << 32 | BigEndian(bytes, at + BoxHeaderLength + 4, 4);
    box.header = LargeBoxHeaderLength;
    return box;
}

// File header, the largest info header, three masks and 256 colours.
constexpr std::uint64_t MostBytesBeforePixels = 14 + 124 + 12 + 256 * 4;

}  // namespace

std::size_t PictureExtent::EndAt(std::size_t end) {
    scanned_ = NoKnownEnd;
    bound_ = end;
    return end;
}

std::size_t PictureExtent::Reach(std::span<const std::uint8_t> bytes) {
    if (scanned_ == NoKnownEnd) return bound_;  // the end was found
    switch (kind_) {
        case PictureKind::Jpeg: return JpegReach(bytes);
        case PictureKind::Png: return PngReach(bytes);
        case PictureKind::Bitmap: return BitmapReach(bytes);
        case PictureKind::Webp: return WebpReach(bytes);
        case PictureKind::Heif: return HeifReach(bytes);
        case PictureKind::Unknown: break;
    }
    return NoKnownEnd;
}

std::size_t PictureExtent::JpegReach(std::span<const std::uint8_t> bytes) {
    std::size_t at = std::max(scanned_, JpegMarkerLength);  // past the start-of-image marker
    while (at < bytes.size()) {
        if (inEntropyData_) {
            if (!ScanEntropyData(bytes, at)) break;
            if (repeatedBytes_ > repeatedAllowance_) return EndAt(at);
            continue;
        }
        if (bytes[at] == MarkerByte && at + 1 < bytes.size() && bytes[at + 1] == StuffedZero) {
            at += JpegMarkerLength;  // libjpeg passes over a stuffed zero between segments as garbage
            continue;
        }
        if (bytes[at] != MarkerByte || at + 1 >= bytes.size() || bytes[at + 1] == MarkerByte) {
            // Garbage or fill bytes before a marker, which libjpeg passes over, up to a point.
            if (bound_ == NoKnownEnd && at > MaxJpegHeaderBytes) return EndAt(at);
            if (at + 1 >= bytes.size()) break;
            ++at;
            continue;
        }
        const std::uint8_t code = bytes[at + 1];
        if (code == EndOfImage) return EndAt(at + JpegMarkerLength);
        if (StandsAlone(code)) {
            at += JpegMarkerLength;
            continue;
        }
        if (at + SegmentHeaderLength > bytes.size()) break;
        const std::size_t length = BigEndian(bytes, at + JpegMarkerLength, 2);
        // libjpeg skips no data of a segment too short to hold its own length
        // and reads on from there (or refuses the file, for the segments it needs).
        const std::size_t segmentEnd = at + JpegMarkerLength + std::max<std::size_t>(length, 2);
        if (IsFrameHeader(code) && bound_ == NoKnownEnd) {
            if (length < 2) return EndAt(at);  // libjpeg refuses such a frame
            if (segmentEnd > bytes.size()) break;
            const std::uint64_t blocks = FrameBlocks(bytes.subspan(at + SegmentHeaderLength, length - 2));
            bound_ = Plus(Plus(segmentEnd, MaxJpegHeaderBytes), blocks * MaxEntropyBytesPerBlock);
            repeatedAllowance_ = RepeatedSlackBytes + blocks * RepeatedBytesPerBlock;
        }
        inEntropyData_ = code == StartOfScan;
        runLength_ = 0;
        at = segmentEnd;
    }
    scanned_ = at;
    if (bound_ == NoKnownEnd && scanned_ > MaxJpegHeaderBytes) return EndAt(scanned_);
    return bound_ != NoKnownEnd ? bound_ : MaxJpegHeaderBytes;
}

// A scan's data ends at the first marker that is neither a stuffed zero nor
// a restart; as libjpeg reads it, any number of 0xFF fill bytes may stand
// before either. Moves `at` on through the data, counting its repeated bytes,
// and returns whether the end was found before the bytes read so far ran out.
bool PictureExtent::ScanEntropyData(std::span<const std::uint8_t> bytes, std::size_t& at) {
    while (at + 1 < bytes.size()) {
        const std::uint8_t byte = bytes[at];
        runLength_ = byte == runByte_ ? runLength_ + 1 : 1;
        runByte_ = byte;
        if (runLength_ > ShortRunBytes && ++repeatedBytes_ > repeatedAllowance_) return true;
        if (byte == MarkerByte) {
            const std::uint8_t next = bytes[at + 1];
            if (next != MarkerByte && next != StuffedZero && !IsRestart(next)) {
                inEntropyData_ = false;
                return true;
            }
        }
        ++at;
    }
    return false;
}

std::size_t PictureExtent::PngReach(std::span<const std::uint8_t> bytes) {
    std::size_t at = std::max(scanned_, PngSignatureLength);
    while (at + ChunkHeaderLength <= bytes.size()) {
        const std::uint32_t length = BigEndian(bytes, at, 4);
        // libpng stops at a chunk that has no name or too long a length.
        if (!IsChunkName(bytes, at + 4) || length > MaxChunkLength) return EndAt(at + ChunkHeaderLength);
        const std::size_t chunkEnd = at + ChunkOverhead + length;
        if (IsType(bytes, at + 4, HeaderType) && bound_ == NoKnownEnd) {
            if (length < HeaderChunkLength) return EndAt(chunkEnd);
            if (at + ChunkHeaderLength + HeaderChunkLength > bytes.size()) break;
            mostPixelData_ = MostPixelData(bytes.subspan(at + ChunkHeaderLength, HeaderChunkLength));
            bound_ = Plus(Plus(chunkEnd, mostPixelData_), MaxPngOtherChunkBytes + ChunkOverhead);
        } else if (bound_ == NoKnownEnd) {
            return EndAt(chunkEnd);  // the header must come first
        }
        if (IsType(bytes, at + 4, EndType)) return EndAt(chunkEnd);
        if (IsType(bytes, at + 4, DataType)) {
            pixelDataBytes_ += length;
            if (pixelDataBytes_ > mostPixelData_) return EndAt(at);
        }
        otherBytes_ += ChunkOverhead + (IsType(bytes, at + 4, DataType) ? 0 : length);
        if (otherBytes_ > MaxPngOtherChunkBytes) return EndAt(at);
        at = chunkEnd;
    }
    scanned_ = at;
    return bound_;
}

std::size_t PictureExtent::BitmapReach(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < BitmapHeadersLength) return NoKnownEnd;
    const std::uint64_t fileSize = LittleEndian(bytes, FileSizeAt, 4);
    const std::uint64_t dataOffset = LittleEndian(bytes, DataOffsetAt, 4);
    const bool core = LittleEndian(bytes, InfoSizeAt, 4) == CoreHeaderSize;
    const std::uint64_t width = core ? LittleEndian(bytes, CoreWidthAt, 2) : LittleEndian(bytes, WidthAt, 4);
    const auto rawHeight = static_cast<std::int32_t>(core ? LittleEndian(bytes, CoreHeightAt, 2) : LittleEndian(bytes, HeightAt, 4));
    const std::uint64_t height = rawHeight < 0 ? 0 - static_cast<std::int64_t>(rawHeight) : rawHeight;
    const std::uint64_t bitCount = LittleEndian(bytes, core ? CoreBitCountAt : BitCountAt, 2);
    const std::uint64_t compression = core ? 0 : LittleEndian(bytes, CompressionAt, 4);
    const std::uint64_t imageSize = core ? 0 : LittleEndian(bytes, ImageSizeAt, 4);
    std::uint64_t pixelBytes = 0;
    if (compression == Rle8Compression || compression == Rle4Compression)
        pixelBytes = width * height * MaxRunLengthBytesPerPixel + (height + 1) * RunLengthBytesPerRow + RunLengthSlackBytes;
    else
        pixelBytes = CeilDiv(width * bitCount, BitsPerRowUnit) * BytesPerRowUnit * height;
    // Without an offset, the pixels follow the headers, masks and colour table.
    const std::uint64_t pixelStart = dataOffset != 0 ? dataOffset : MostBytesBeforePixels;
    // The reader holds a file to the sizes its header announces, too.
    return EndAt(Plus(0, std::max({fileSize, Plus(dataOffset, imageSize), Plus(pixelStart, pixelBytes)})));
}

std::size_t PictureExtent::WebpReach(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < RiffHeaderLength) return NoKnownEnd;
    return EndAt(Plus(RiffHeaderLength, LittleEndian(bytes, RiffLengthAt, 4)));
}

bool HeifBoxesRunPastTheEnd(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < BoxHeaderLength) return true;
        const std::optional<BoxLength> box = BoxLengthAt(bytes, at);
        if (!box) return true;
        if (box->length == BoxToTheEnd || box->length < box->header) return false;
        if (box->length > bytes.size() - at) return true;
        at += static_cast<std::size_t>(box->length);
    }
    return false;
}

std::size_t PictureExtent::HeifReach(std::span<const std::uint8_t> bytes) {
    std::size_t at = scanned_;
    // `at` saturates at NoKnownEnd after a box of a huge length.
    while (at < bytes.size() && bytes.size() - at >= BoxHeaderLength) {
        if (!IsBoxType(bytes, at + 4)) return EndAt(at);
        const std::optional<BoxLength> box = BoxLengthAt(bytes, at);
        if (!box || box->length == BoxToTheEnd) break;
        if (box->length < box->header) return EndAt(at);  // libheif refuses the box
        at = Plus(at, box->length);
    }
    scanned_ = at;
    return NoKnownEnd;
}

}  // namespace morvalen
