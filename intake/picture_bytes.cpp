#include "intake/picture_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace morvalen {

namespace {

// The mapping grows by at least this much at a time, so that a long read
// moves it seldom; pages not yet read into cost nothing.
constexpr std::size_t GrowthBytes = std::size_t{1} << 20;

std::size_t PageRounded(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

PictureBytes::PictureBytes(PictureBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

PictureBytes& PictureBytes::operator=(PictureBytes&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    return *this;
}

PictureBytes::~PictureBytes() {
    if (data_ != nullptr) ::munmap(data_, mapped_);
}

std::span<std::uint8_t> PictureBytes::Room(std::size_t count) {
    if (mapped_ - size_ < count) {
        const std::size_t wanted = PageRounded(size_ + std::max(count, GrowthBytes));
        void* grown = data_ == nullptr ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                       : ::mremap(data_, mapped_, wanted, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(grown);
        mapped_ = wanted;
    }
    return {data_ + size_, count};
}

void PictureBytes::Truncate(std::size_t count) { size_ = std::min(size_, count); }

}  // namespace morvalen
