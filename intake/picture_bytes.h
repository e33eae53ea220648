// A picture file's bytes in memory: one block mapped from the system that
// grows in place as more is read, so that reading costs the bytes once,
// with no copy on the way and no spare room beyond the last page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace morvalen {

class PictureBytes {
public:
    PictureBytes() = default;
    PictureBytes(PictureBytes&& other) noexcept;
    PictureBytes& operator=(PictureBytes&& other) noexcept;
    ~PictureBytes();
    PictureBytes(const PictureBytes&) = delete;
    PictureBytes& operator=(const PictureBytes&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* data() const { return data_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

    // Room for `count` more bytes at the end; Grown says how many of them were
    // filled. Throws std::bad_alloc when the system has no more.
    std::span<std::uint8_t> Room(std::size_t count);
    void Grown(std::size_t count) { size_ += count; }
    // Forgets the bytes past `count`.
    void Truncate(std::size_t count);

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

}  // namespace morvalen
