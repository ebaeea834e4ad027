// A store of equal-sized pieces of memory for small values made and dropped
// by the million, such as the entries of the scheduler's date sets. The C
// library's general allocator costs about a hundred instructions a call for
// them once its small per-thread cache runs dry; here each thread keeps a
// list of free pieces, and lists of a few hundred pieces move between
// threads through one shared, locked depot, so a piece made on one thread
// may be dropped on another. Memory taken from the system stays with the
// store and is reused; it is not handed back.
// Under the address and thread sanitizers every piece goes to the general
// allocator, so that they see each one.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OM_CHUNK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OM_CHUNK_POOL_OFF 1
#endif
#endif

namespace omchunkpool_detail
{

struct Free {
    Free* next;
};

struct Cache {
    Free* head;
    int count;
    bool armed; // the thread's flush at exit is registered
    bool gone;  // the thread's flush at exit has run
};

// Pieces a thread keeps before it hands a list to the depot.
constexpr int C_Batch = 256;

// The slow paths, shared by every size: a list from the depot (or a new
// slab), a list handed to it, and the whole cache handed over at thread end.
void* refill(Cache& cache, int pool);
void spill(Cache& cache, int pool, void* piece) noexcept;
void flush(Cache& cache, int pool) noexcept;
// The depot of one piece size; made on first use and never destroyed, so
// that values freed by static destructors still find it.
int pool_of(std::size_t size);
// Pieces cut from the system's memory so far for the depot.
std::size_t carved(int pool);

} // namespace omchunkpool_detail

template <std::size_t Size> class OmChunkPool
{
public:
    static_assert(Size > 0, "pieces of no size");
    // Pieces hold the free list's link and keep the alignment of new for
    // values up to 8 bytes aligned.
    static constexpr std::size_t C_Piece = (Size < 8 ? 8 : (Size + 7) / 8 * 8);

#ifdef OM_CHUNK_POOL_OFF
    static constexpr bool C_On = false;
#else
    static constexpr bool C_On = true;
#endif

    static void* take()
    {
#ifdef OM_CHUNK_POOL_OFF
        return ::operator new(Size);
#else
        omchunkpool_detail::Cache& c = s_cache;
        if (c.head) {
            omchunkpool_detail::Free* f = c.head;
            c.head = f->next;
            --c.count;
            return f;
        }
        arm(c);
        return omchunkpool_detail::refill(c, pool());
#endif
    }

    static void give(void* piece) noexcept
    {
#ifdef OM_CHUNK_POOL_OFF
        ::operator delete(piece);
#else
        omchunkpool_detail::Cache& c = s_cache;
        if (c.count >= 2 * omchunkpool_detail::C_Batch || c.gone) {
            omchunkpool_detail::spill(c, pool(), piece);
            return;
        }
        if (c.count == 0) {
            arm(c);
        }
        auto* f = static_cast<omchunkpool_detail::Free*>(piece);
        f->next = c.head;
        c.head = f;
        ++c.count;
#endif
    }

    // Pieces ever cut from the system's memory, in use or free: what the
    // store holds. 0 when the store is off.
    static std::size_t held()
    {
#ifdef OM_CHUNK_POOL_OFF
        return 0;
#else
        return omchunkpool_detail::carved(pool());
#endif
    }

private:
#ifndef OM_CHUNK_POOL_OFF
    struct Flusher {
        ~Flusher() { omchunkpool_detail::flush(s_cache, pool()); }
    };
    static int pool()
    {
        static const int p = omchunkpool_detail::pool_of(C_Piece);
        return p;
    }
    // The first use on a thread registers the flush that hands the thread's
    // pieces back when it ends.
    static void arm(omchunkpool_detail::Cache& c)
    {
        if (!c.armed && !c.gone) {
            c.armed = true;
            static thread_local Flusher flusher;
            (void)&flusher;
        }
    }
    // Plain data with no destructor, so it stays readable after the flush.
    static thread_local omchunkpool_detail::Cache s_cache;
#endif
};

#ifndef OM_CHUNK_POOL_OFF
template <std::size_t Size>
thread_local omchunkpool_detail::Cache OmChunkPool<Size>::s_cache = {nullptr, 0, false, false};
#endif
