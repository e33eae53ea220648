// Replaces the global allocator of this test binary to see the largest block
// a rejected load asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <zlib.h>

#include "core/user_error.h"
#include "intake/bmp_reader.h"
#include "intake/jpeg_decoder.h"
#include "intake/png_decoder.h"
#include "support/test_data.h"

namespace {
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Out of line, so that the compiler cannot pair an inlined delete with malloc.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace morvalen {
namespace {

// Far below what the announced pictures would need (gigabytes).
constexpr std::size_t SmallBlock = 16 * 1024 * 1024;

// A JPEG whose frame header announces 65000 x 65000 pixels.
std::vector<std::uint8_t> GiganticJpeg() {
    auto bytes = testing::ReadBytes(testing::DataPath("jpeg/jfif_colour_420.jpg"));
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = bytes[i + 7] = 0xFD;
            bytes[i + 6] = bytes[i + 8] = 0xE8;
            break;
        }
    return bytes;
}

// A 24-bit bitmap whose header announces 60000 x 60000 pixels.
std::vector<std::uint8_t> GiganticBitmap() {
    auto bytes = testing::ReadBytes(testing::DataPath("bmpsuite/g/rgb24.bmp"));
    for (std::size_t field : {18u, 22u}) {
        bytes[field] = 0x60;
        bytes[field + 1] = 0xEA;
        bytes[field + 2] = 0;
        bytes[field + 3] = 0;
    }
    return bytes;
}

// A PNG whose header announces 60000 x 60000 pixels, its checksum made right.
std::vector<std::uint8_t> GiganticPng() {
    auto bytes = testing::ReadBytes(testing::DataPath("pngsuite/basn2c08.png"));
    constexpr std::size_t IhdrType = 12, IhdrData = 16, IhdrLength = 13;
    for (std::size_t field : {IhdrData, IhdrData + 4}) {
        bytes[field + 2] = 0xEA;
        bytes[field + 3] = 0x60;
    }
    const uLong crc = crc32(0, &bytes[IhdrType], IhdrLength + 4);
    for (int i = 0; i < 4; ++i) bytes[IhdrData + IhdrLength + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

TEST(IntakeAllocation, GiganticHeadersAreRejectedBeforeAllocating) {
    const auto jpeg = GiganticJpeg();
    const auto bitmap = GiganticBitmap();
    const auto png = GiganticPng();
    largestAllocation = 0;
    EXPECT_THROW(DecodeJpeg(jpeg), UserError);
    EXPECT_THROW(DecodeBitmap(bitmap), UserError);
    EXPECT_THROW(DecodePng(png), UserError);
    EXPECT_LT(largestAllocation.load(), SmallBlock);
}

}  // namespace
}  // namespace morvalen
