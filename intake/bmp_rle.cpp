// Run-length data is a string of byte pairs: a count n > 0 with a colour byte
// repeats that byte (for 4 bits, its two nibbles alternately) n times; a 0
// escape is followed by 0 (end of row), 1 (end of picture), 2 (a delta of dx, dy
// pixels) or n >= 3 (n literal pixels, padded to an even number of bytes).
// Rows run bottom up.
#include "intake/bmp_rle.h"

#include "core/user_error.h"

namespace morvalen {

namespace {

constexpr std::uint8_t EscapeEndOfRow = 0;
constexpr std::uint8_t EscapeEndOfPicture = 1;
constexpr std::uint8_t EscapeDelta = 2;
constexpr int RgbChannels = 3;

class RunLengthDecoder {
public:
    RunLengthDecoder(std::span<const std::uint8_t> data, const BitmapLayout& layout, Picture& picture)
        : data_(data), layout_(layout), picture_(picture) {}

    void Run() {
        while (row_ < layout_.height) {
            const std::uint8_t count = Next();
            const std::uint8_t value = Next();
            if (count > 0) {
                for (int i = 0; i < count; ++i) Put(Nibble(value, i));
            } else if (value == EscapeEndOfRow) {
                x_ = 0;
                ++row_;
            } else if (value == EscapeEndOfPicture) {
                return;
            } else if (value == EscapeDelta) {
                const std::uint8_t dx = Next();
                const std::uint8_t dy = Next();
                x_ += dx;
                row_ += dy;
                if (x_ > layout_.width || row_ > layout_.height || (row_ == layout_.height && x_ > 0))
                    throw UserError(BitmapNotValidMessage);
            } else {
                Literal(value);
            }
        }
    }

private:
    std::uint8_t Next() {
        if (at_ >= data_.size()) throw UserError(StreamReadErrorMessage);
        return data_[at_++];
    }

    // The i-th pixel a byte holds: the byte itself, or for 4 bits its high
    // nibble first.
    std::uint8_t Nibble(std::uint8_t value, int i) const {
        if (layout_.coding == BitmapCoding::Rle8) return value;
        return static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F);
    }

    void Literal(int count) {
        const bool fourBits = layout_.coding == BitmapCoding::Rle4;
        const int bytes = fourBits ? (count + 1) / 2 : count;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t byte = fourBits && i % 2 == 1 ? data_[at_ - 1] : Next();
            Put(Nibble(byte, i));
        }
        if (bytes % 2 == 1) Next();
    }

    void Put(std::uint8_t index) {
        if (x_ >= layout_.width || row_ >= layout_.height || index >= layout_.palette.size())
            throw UserError(BitmapNotValidMessage);
        const std::int64_t y = layout_.height - 1 - row_;
        std::uint8_t* p = &picture_.rgb[static_cast<std::size_t>((y * layout_.width + x_) * RgbChannels)];
        const auto& colour = layout_.palette[index];
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
        ++x_;
    }

    std::span<const std::uint8_t> data_;
    const BitmapLayout& layout_;
    Picture& picture_;
    std::size_t at_ = 0;
    std::int64_t x_ = 0;
    std::int64_t row_ = 0;  // counted from the bottom
};

}  // namespace

void DecodeRunLength(std::span<const std::uint8_t> file, const BitmapLayout& layout, Picture& picture) {
    RunLengthDecoder(file.subspan(layout.pixelOffset), layout, picture).Run();
}

}  // namespace morvalen
