// How far into a file its picture can reach, worked out from what has been
// read of it so far, so that a file or stream is read no further than its
// picture may need: a JPEG to its end-of-image marker, a PNG to its IEND
// chunk, a BMP to the end of its pixel data and of what its header announces,
// a WebP to the end its RIFF header gives, a HEIF to where its boxes end.
// Until a JPEG's or PNG's end is seen, its header bounds how much data the
// announced picture can use; bytes past that could not change the decode.
// A JPEG's scan data is held to what it can be, too: a long run of one byte
// (a sparse file's hole, endless zeros) ends it once it is longer than any
// flat picture of that frame needs.
// Where a file stops making sense (no marker where one belongs, a chunk type
// that is no name), the bytes after it are not needed either: the decoder
// fails or ends the picture there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "intake/signature.h"

namespace morvalen {

inline constexpr std::size_t NoKnownEnd = std::numeric_limits<std::size_t>::max();

// Whether a HEIF file's boxes run on past its end: the file was cut short.
// libheif then speaks of a missing box or of data outside the file.
bool HeifBoxesRunPastTheEnd(std::span<const std::uint8_t> bytes);

class PictureExtent {
public:
    explicit PictureExtent(PictureKind kind) : kind_(kind) {}

    // Given the first bytes of the file (the same ones each call, more of them
    // each time), the most bytes the picture can need: its end once seen,
    // before that a bound, or NoKnownEnd.
    std::size_t Reach(std::span<const std::uint8_t> bytes);

private:
    std::size_t JpegReach(std::span<const std::uint8_t> bytes);
    std::size_t PngReach(std::span<const std::uint8_t> bytes);
    std::size_t BitmapReach(std::span<const std::uint8_t> bytes);
    std::size_t WebpReach(std::span<const std::uint8_t> bytes);
    std::size_t HeifReach(std::span<const std::uint8_t> bytes);
    bool ScanEntropyData(std::span<const std::uint8_t> bytes, std::size_t& at);
    // The picture ends at `end`: every later call answers that.
    std::size_t EndAt(std::size_t end);

    PictureKind kind_;
    std::size_t scanned_ = 0;      // where the next marker or chunk starts
    bool inEntropyData_ = false;   // a JPEG scan's data runs from scanned_
    std::size_t bound_ = NoKnownEnd;  // once the header has set one
    std::uint8_t runByte_ = 0;          // JPEG: the byte value of the run of scan data under way
    std::uint64_t runLength_ = 0;
    std::uint64_t repeatedBytes_ = 0;   // JPEG: scan bytes past the start of long runs
    std::uint64_t repeatedAllowance_ = 0;
    std::uint64_t pixelDataBytes_ = 0;  // PNG: IDAT bytes seen
    std::uint64_t otherBytes_ = 0;      // PNG: bytes of every other chunk seen
    std::uint64_t mostPixelData_ = 0;   // PNG: the most IDAT bytes the header allows
};

}  // namespace morvalen
