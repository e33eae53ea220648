#include "document/large_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace morvalen {
namespace {

template <std::size_t Size>
struct Block {
    explicit Block(int* counter) : destroyed(counter) {}
    ~Block() { ++*destroyed; }
    int* destroyed;
    std::array<std::uint8_t, Size> bytes;
};

// Blocks below, at and above one huge page are aligned, writable in full,
// destroyed with their object, and their memory is reused for the next
// object of the same size.
TEST(LargePages, BlocksAreWritableDestroyedWithTheirObjectAndReused) {
    const auto check = [](auto block, int& destroyed) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % alignof(std::max_align_t), 0u);
        std::fill(block->bytes.begin(), block->bytes.end(), std::uint8_t{0xA5});
        const void* address = block.get();
        block.reset();
        EXPECT_EQ(destroyed, 1);
        return address;
    };
    int small = 0;
    const void* first = check(MakeOnLargePages<Block<100>>(&small), small);
    int again = 0;
    EXPECT_EQ(check(MakeOnLargePages<Block<100>>(&again), again), first);
    int exact = 0;
    check(MakeOnLargePages<Block<(std::size_t{2} << 20) - sizeof(int*)>>(&exact), exact);
    int larger = 0;
    check(MakeOnLargePages<Block<(std::size_t{5} << 20) + 1>>(&larger), larger);
}

// More blocks than are kept at once: all distinct while held, all given back.
TEST(LargePages, ManyBlocksAtOnceAreDistinct) {
    constexpr int Count = 40;
    int destroyed = 0;
    std::vector<LargePagesPtr<Block<64>>> blocks;
    for (int i = 0; i < Count; ++i) {
        blocks.push_back(MakeOnLargePages<Block<64>>(&destroyed));
        blocks.back()->bytes.fill(static_cast<std::uint8_t>(i));
    }
    for (int i = 0; i < Count; ++i) EXPECT_EQ(blocks[static_cast<std::size_t>(i)]->bytes[63], i);
    blocks.clear();
    EXPECT_EQ(destroyed, Count);
}

struct Failing {
    Failing() { throw std::runtime_error("constructor failed"); }
};

TEST(LargePages, AConstructorThatThrowsPassesItsExceptionOn) {
    EXPECT_THROW(MakeOnLargePages<Failing>(), std::runtime_error);
}

}  // namespace
}  // namespace morvalen
