#include "output/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace morvalen {

namespace {

// More than the saves that can run at once (one per conversion thread); a
// save that finds no free place still works, only unseen by the handler.
constexpr std::size_t Slots = 512;

struct Slot {
    std::atomic<bool> claimed{false};
    char name[PATH_MAX]{};
};

// Static storage, zero from the start: pages of it that no name reaches cost
// nothing. (Set up at run time, the flags would touch all 512 pages, 2 MB, at
// every start of either program.)
constinit std::array<Slot, Slots> table{};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flags");

}  // namespace

TemporaryFileClaim::TemporaryFileClaim(const std::string& pattern) {
    if (pattern.size() < PATH_MAX) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            bool expected = false;
            if (!table[i].claimed.load(std::memory_order_relaxed) &&
                table[i].claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
                // The pattern goes in while the place is claimed: the handler
                // then sees it, or the name mkstemp makes of it, never stale bytes.
                std::memcpy(table[i].name, pattern.c_str(), pattern.size() + 1);
                slot_ = static_cast<int>(i);
                name_ = table[i].name;
                return;
            }
        }
    }
    spare_ = pattern;
    name_ = spare_.data();
}

TemporaryFileClaim::~TemporaryFileClaim() {
    if (slot_ >= 0) table[static_cast<std::size_t>(slot_)].claimed.store(false, std::memory_order_release);
}

void RemoveTemporaryFiles() noexcept {
    // A pattern whose file does not exist yet, or a name already renamed
    // over its target, is simply not found. Folders go once their files have.
    for (Slot& slot : table)
        if (slot.claimed.load(std::memory_order_acquire)) ::unlink(slot.name);
    for (Slot& slot : table)
        if (slot.claimed.load(std::memory_order_acquire)) ::rmdir(slot.name);
}

}  // namespace morvalen
