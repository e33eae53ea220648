#include "document/large_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace morvalen {

namespace {

// The huge page size of x86-64 and of arm64 with 4 KB pages. Elsewhere the
// block is merely aligned more than it needs.
constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

// Blocks given back, for the next request of the same span: as many as a
// batch on a large machine has documents at once, 2 MB each.
struct KeptBlock {
    void* block = nullptr;
    std::size_t span = 0;
};
constexpr std::size_t MostKept = 16;

struct Keeper {
    std::mutex mutex;
    std::array<KeptBlock, MostKept> blocks;
};

Keeper& Kept() {
    static Keeper keeper;
    return keeper;
}

void* MapAligned(std::size_t size, std::size_t span) {
    // Mapped one huge page larger, then trimmed to a span that starts on a
    // huge page boundary, which the kernel needs to place huge pages there.
    void* mapped = ::mmap(nullptr, span + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, HugePage);
    if (aligned != start) ::munmap(mapped, aligned - start);
    if (const std::size_t tail = HugePage - (aligned - start); tail != 0)
        ::munmap(reinterpret_cast<void*>(aligned + span), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Both are hints: a kernel without them, or short of huge pages, leaves
    // ordinary pages to be faulted in as they are first written.
#ifdef MADV_HUGEPAGE
    ::madvise(block, span, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, RoundUp(size, static_cast<std::size_t>(::getpagesize())), MADV_POPULATE_WRITE);
#endif
    return block;
}

}  // namespace

void* AllocateLargePages(std::size_t size) {
    const std::size_t span = RoundUp(size, HugePage);
    {
        Keeper& keeper = Kept();
        const std::lock_guard lock(keeper.mutex);
        const auto found = std::find_if(keeper.blocks.begin(), keeper.blocks.end(),
                                        [span](const KeptBlock& kept) { return kept.span == span; });
        if (found != keeper.blocks.end()) return std::exchange(*found, KeptBlock{}).block;
    }
    return MapAligned(size, span);
}

void ReleaseLargePages(void* block, std::size_t size) noexcept {
    const std::size_t span = RoundUp(size, HugePage);
    {
        Keeper& keeper = Kept();
        const std::lock_guard lock(keeper.mutex);
        const auto free = std::find_if(keeper.blocks.begin(), keeper.blocks.end(),
                                       [](const KeptBlock& kept) { return kept.block == nullptr; });
        if (free != keeper.blocks.end()) {
            *free = {block, span};
            return;
        }
    }
    ::munmap(block, span);
}

}  // namespace morvalen
