/*
 * Moves lists of free pieces between the threads' caches and one depot per piece size. refill()
 * gives an empty cache a whole list, spill() takes C_Batch pieces from a full one, and flush()
 * hands over the remainder when a thread ends. The index they take comes from pool_of(). One lock
 * guards the table of depots, and each depot has its own for its lists and slabs.
 */
#include "omchunkpool.h"

#include <mutex>
#include <new>
#include <vector>

namespace omchunkpool_detail
{

namespace
{

struct List {
    Free* head;
    int count;
};

struct Depot {
    std::size_t size = 0;
    std::mutex lock;
    std::vector<List> lists;
    // Kept so that the slabs stay reachable for leak checkers.
    std::vector<void*> slabs;
};

struct Depots {
    std::mutex lock;
    std::vector<Depot*> all;
};

Depots& depots()
{
    static Depots* d = new Depots;
    return *d;
}

// The table can move its storage as it grows, so the lookup is locked. The Depot is a separate
// heap object, so the reference outlives the lock.
Depot& depot(int pool)
{
    Depots& d = depots();
    std::lock_guard<std::mutex> guard(d.lock);
    return *d.all[static_cast<std::size_t>(pool)];
}

// A list from the depot, or a new slab cut into pieces; under the lock.
List take_list(Depot& d)
{
    if (!d.lists.empty()) {
        const auto list = d.lists.back();
        d.lists.pop_back();
        return list;
    }
    char* slab = static_cast<char*>(::operator new(d.size* C_Batch));
    d.slabs.push_back(slab);
    Free* head = nullptr;
    // Linking from the back makes the list run in rising address order.
    for (int i = C_Batch - 1; i >= 0; --i) {
        auto* f = reinterpret_cast<Free*>(slab + d.size * static_cast<std::size_t>(i));
        f->next = head;
        head = f;
    }
    return {head, C_Batch};
}

} // namespace

int pool_of(std::size_t size)
{
    Depots& d = depots();
    std::lock_guard<std::mutex> guard(d.lock);
    for (std::size_t i = 0; i < d.all.size(); ++i) {
        // Sizes are already rounded, so OmChunkPool<10> and OmChunkPool<16> both ask for 16 and
        // share a depot.
        if (d.all[i]->size == size) {
            return static_cast<int>(i);
        }
    }
    auto* fresh = new Depot;
    fresh->size = size;
    d.all.push_back(fresh);
    return static_cast<int>(d.all.size() - 1);
}

std::size_t carved(int pool)
{
    Depot& d = depot(pool);
    std::lock_guard<std::mutex> guard(d.lock);
    return d.slabs.size() * C_Batch;
}

void* refill(Cache& cache, int pool)
{
    Depot& d = depot(pool);
    std::unique_lock<std::mutex> guard(d.lock);
    auto list = take_list(d);
    Free* piece = list.head;
    list.head = piece->next;
    --list.count;
    if (cache.gone) {
        // The thread's flush has run: keep nothing that no flush would return.
        if (list.count > 0) {
            d.lists.push_back(list);
        }
        return piece;
    }
    guard.unlock();
    // This overwrites the cache, so refill() may be called only when the cache is empty, as take()
    // does.
    cache.head = list.head;
    cache.count = list.count;
    return piece;
}

void spill(Cache& cache, int pool, void* piece) noexcept
{
    Depot& d = depot(pool);
    auto* f = static_cast<Free*>(piece);
    if (cache.gone) {
        f->next = nullptr;
        std::lock_guard<std::mutex> guard(d.lock);
        d.lists.push_back({f, 1});
        return;
    }
    f->next = cache.head;
    cache.head = f;
    ++cache.count;
    // The first C_Batch pieces go; the rest stay with the thread.
    Free* last = cache.head;
    // A cache of 512 pieces becomes 513 with the new one; 256 go and 257 stay. The walk comes
    // before the lock, which then covers only the push.
    for (int i = 1; i < C_Batch; ++i) {
        last = last->next;
    }
    Free* first = cache.head;
    cache.head = last->next;
    cache.count -= C_Batch;
    last->next = nullptr;
    std::lock_guard<std::mutex> guard(d.lock);
    d.lists.push_back({first, C_Batch});
}

void flush(Cache& cache, int pool) noexcept
{
    if (cache.head) {
        Depot& d = depot(pool);
        std::lock_guard<std::mutex> guard(d.lock);
        d.lists.push_back({cache.head, cache.count});
    }
    cache.head = nullptr;
    cache.count = 0;
    // Set even for an empty cache, so that pieces freed by later thread-exit destructors go
    // straight to the depot.
    cache.gone = true;
}

} // namespace omchunkpool_detail
