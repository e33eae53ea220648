// One block of memory for large buffers that are written in full soon after
// they are made, such as a document's workspace and previews (1.6 MB). It is
// placed on a transparent huge page where the system grants one (a single
// page fault instead of about 400, each of which costs more than writing its
// page), and is otherwise filled in with one system call rather than one
// fault per page. Blocks given back are kept for reuse: a batch makes one
// document per picture, and a kept block costs no page faults at all.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace morvalen {

// Memory of at least size bytes, aligned for any object; its content is
// undefined. Throws std::bad_alloc.
void* AllocateLargePages(std::size_t size);
// Gives back memory from AllocateLargePages(size).
void ReleaseLargePages(void* block, std::size_t size) noexcept;

template <typename T>
struct LargePagesDelete {
    void operator()(T* object) const noexcept {
        object->~T();
        ReleaseLargePages(object, sizeof(T));
    }
};

template <typename T>
using LargePagesPtr = std::unique_ptr<T, LargePagesDelete<T>>;

template <typename T, typename... Args>
LargePagesPtr<T> MakeOnLargePages(Args&&... args) {
    void* block = AllocateLargePages(sizeof(T));
    try {
        return LargePagesPtr<T>(::new (block) T(std::forward<Args>(args)...));
    } catch (...) {
        ReleaseLargePages(block, sizeof(T));
        throw;
    }
}

}  // namespace morvalen
