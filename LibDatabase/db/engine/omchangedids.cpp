#include "omchangedids.h"

#include <atomic>
#include <cstddef>
#include <mutex>

namespace
{
// Past this many the reader is better off looking at everything.
constexpr std::size_t C_MaxIds = std::size_t(1) << 16;

// One per watched database. A stamp of any object of the process looks
// for its database here, so the look is a short scan without a lock; a
// database beyond the last slot is never whole and its reader looks at
// everything.
struct Slot {
    std::atomic<const OmDatabase*> database{nullptr};
    std::atomic<bool> whole{false};
    std::mutex mutex;
    std::vector<int> ids;
};

constexpr int C_Slots = 16;
Slot g_slots[C_Slots];
// Taken to claim or free a slot.
std::mutex g_claim;
std::atomic<int> g_count{0};

Slot* find(const OmDatabase& database)
{
    for (Slot& slot : g_slots) {
        if (slot.database.load(std::memory_order_acquire) == &database) {
            return &slot;
        }
    }
    return nullptr;
}

void empty(Slot& slot)
{
    slot.ids = std::vector<int>();
    slot.whole = false;
}
} // namespace

bool OmChangedIds::take(const OmDatabase& database, std::vector<int>& ids)
{
    ids.clear();
    Slot* slot = find(database);
    bool fresh = false;
    if (slot == nullptr) {
        std::lock_guard<std::mutex> claim(g_claim);
        slot = find(database);
        for (int i = 0; slot == nullptr && i < C_Slots; ++i) {
            if (g_slots[i].database.load() == nullptr) {
                slot = &g_slots[i];
                fresh = true;
                slot->database.store(&database, std::memory_order_release);
                ++g_count;
            }
        }
        if (slot == nullptr) {
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(slot->mutex);
    const bool whole = !fresh && slot->whole.load();
    ids.swap(slot->ids);
    slot->whole = true;
    return whole;
}

void OmChangedIds::note(const OmDatabase& database, int id)
{
    if (g_count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    Slot* slot = find(database);
    if (slot == nullptr || !slot->whole.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> lock(slot->mutex);
    if (!slot->whole.load()) {
        return;
    }
    if (slot->ids.size() >= C_MaxIds) {
        empty(*slot);
        return;
    }
    slot->ids.push_back(id);
}

void OmChangedIds::forget(const OmDatabase& database)
{
    if (g_count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    if (Slot* slot = find(database)) {
        std::lock_guard<std::mutex> lock(slot->mutex);
        empty(*slot);
    }
}

void OmChangedIds::drop(const OmDatabase& database)
{
    if (g_count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    std::lock_guard<std::mutex> claim(g_claim);
    if (Slot* slot = find(database)) {
        std::lock_guard<std::mutex> lock(slot->mutex);
        empty(*slot);
        slot->database.store(nullptr, std::memory_order_release);
        --g_count;
    }
}
