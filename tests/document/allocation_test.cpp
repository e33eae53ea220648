// Replaces the global allocator of this test binary to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "output/viewer/viewer_program.h"
#include "document/convert_sequence.h"
#include "support/recording_observer.h"

namespace {
// Atomic, so allocations on other threads are counted too. The constant initial value is in place
// before any dynamic initialiser can allocate.
std::atomic<long> allocationCount{0};
}  // namespace

// The library's default array form calls this one, so new[] is counted as well. A request for 0
// bytes asks for 1, because malloc(0) may return null while operator new must not.
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace morvalen {
namespace {

TEST(Allocation, ConvertAllocatesNothingInAnyDitherMode) {
    auto ws = NewWorkspace();
    auto source = std::make_unique<PreviewSurface>();
    auto result = std::make_unique<PreviewSurface>();
    // The unsigned product wraps modulo 2^32, which scatters neighbouring values of i. The mask
    // keeps the 24 colour bits.
    for (int i = 0; i < PixelCount; ++i) source->pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    testing::NullObserver observer;
    for (DitherMode mode : {DitherMode::None, DitherMode::Ordered4x4, DitherMode::Ordered8x8, DitherMode::Custom,
                            DitherMode::FloydSteinberg, DitherMode::Atkinson, DitherMode::JarvisJudiceNinke,
                            DitherMode::Stucki, DitherMode::Sierra}) {
        ConversionSettings settings;
        settings.dither = mode;
        // Read just before the call, so the buffers and settings made above are not counted.
        const long before = allocationCount.load();
        Convert(*ws, *source, *result, settings, observer);
        EXPECT_EQ(allocationCount.load() - before, 0) << "mode " << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace morvalen
