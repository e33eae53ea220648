#include "document/large_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace morvalen {
namespace {

template <std::size_t Size>
struct Block {
    explicit Block(int* counter) : destroyed(counter) {}
    ~Block() { ++*destroyed; }
    int* destroyed;
    std::array<std::uint8_t, Size> bytes;  // left as the system gave them
};

// Blocks below, at and above one huge page come zero-filled, aligned, in full
// writable, and are destroyed with the object.
TEST(LargePages, BlocksAreZeroFilledWritableAndReleasedWithTheirObject) {
    const auto check = [](auto block, int& destroyed) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(std::all_of(block->bytes.begin(), block->bytes.end(), [](std::uint8_t b) { return b == 0; }));
        std::fill(block->bytes.begin(), block->bytes.end(), std::uint8_t{0xA5});
        block.reset();
        EXPECT_EQ(destroyed, 1);
    };
    int small = 0;
    check(MakeOnLargePages<Block<100>>(&small), small);
    int exact = 0;
    check(MakeOnLargePages<Block<(std::size_t{2} << 20) - sizeof(int*)>>(&exact), exact);
    int larger = 0;
    check(MakeOnLargePages<Block<(std::size_t{5} << 20) + 1>>(&larger), larger);
}

struct Failing {
    Failing() { throw std::runtime_error("constructor failed"); }
};

TEST(LargePages, AConstructorThatThrowsPassesItsExceptionOn) {
    EXPECT_THROW(MakeOnLargePages<Failing>(), std::runtime_error);
}

}  // namespace
}  // namespace morvalen
