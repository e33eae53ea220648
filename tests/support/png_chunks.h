// The pieces of a PNG file that the tests write themselves: big-endian
// numbers and chunks with their checksums.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace morvalen::testing {

inline void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, &out[typeAt], static_cast<uInt>(data.size() + 4))));
}

// The IHDR chunk of a picture compressed by deflate, filtered by method 0.
inline void PutHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                      std::uint8_t colourType, bool interlaced) {
    std::vector<std::uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, static_cast<std::uint8_t>(interlaced)});
    PutChunk(out, "IHDR", header);
}

// Pixel data deflated as it comes, for an IDAT chunk.
class Deflater {
public:
    Deflater() { deflateInit(&stream_, Z_BEST_COMPRESSION); }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Add(const std::uint8_t* bytes, std::size_t count) { Run(bytes, count, Z_NO_FLUSH); }
    std::vector<std::uint8_t> Finish() {
        Run(nullptr, 0, Z_FINISH);
        return std::move(data_);
    }

private:
    void Run(const std::uint8_t* bytes, std::size_t count, int flush) {
        std::vector<std::uint8_t> out(1 << 16);
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(count);
        do {
            stream_.next_out = out.data();
            stream_.avail_out = static_cast<uInt>(out.size());
            deflate(&stream_, flush);
            data_.insert(data_.end(), out.data(), stream_.next_out);
        } while (stream_.avail_out == 0);
    }

    z_stream stream_{};
    std::vector<std::uint8_t> data_;
};

inline const std::vector<std::uint8_t> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace morvalen::testing
