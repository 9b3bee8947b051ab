#include "common/temporary_files.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace ruvola {
namespace {

// A fixed table: a signal handler can neither allocate nor take a lock. A
// slot is claimed (Free -> Filling), filled, and published (Ready); the
// handler only touches Ready slots, whose path is complete.
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

constexpr std::size_t kSlots = 64;
constexpr std::size_t kPathRoom = 4096;

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathRoom];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

}  // namespace

int RegisterTemporaryFile(const std::string& path) {
    if (path.empty() || path.size() >= kPathRoom) return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(kReady);
        return static_cast<int>(i);
    }
    return -1;
}

void UnregisterTemporaryFile(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= kSlots) return;
    g_slots[slot].state.store(kFree);
}

void RemoveTemporaryFilesNow() noexcept {
    for (Slot& slot : g_slots) {
        if (slot.state.load() == kReady) ::unlink(slot.path);
    }
}

}  // namespace ruvola
