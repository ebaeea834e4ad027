#include "ommemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
const char* const C_Tunables = "GLIBC_TUNABLES";
const char* const C_LargePages = "glibc.malloc.hugetlb";
// Freed memory is handed back to the system only past this size.
const std::size_t C_KeepFree = std::size_t(512) << 20;
// The room given large pages at start-up: below the size kept free, so
// that freeing it keeps it in the heap; a project that needs more gets the
// rest in ordinary pages.
const std::size_t C_LargeRoom = std::size_t(480) << 20;
bool s_onLargePages = false;

bool large_pages_on_request()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[always]") != std::string::npos ||
           modes.find("[madvise]") != std::string::npos;
}
} // namespace

void om_keep_freed_memory()
{
    // Large blocks come from the heap like small ones (not from their own
    // mappings, which are unmapped when freed), and the free end of the heap
    // is given back only past this size. When the heap cannot grow, the C
    // library still maps memory for a request.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(C_KeepFree));
    // One heap for every thread: what one thread freed serves the next
    // request of any thread. With a heap per thread, the memory a save or
    // a load freed on the window's thread stays idle while the
    // recalculation thread grows a heap of its own for its copy, and the
    // process holds both.
    mallopt(M_ARENA_MAX, 1);
}

void om_use_large_pages()
{
// The checkers' allocators keep heaps of their own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (s_onLargePages) {
        return;
    }
    // The user's own choice of the C library's large pages stands: with it
    // on, the library asks for them itself.
    const char* tunables = std::getenv(C_Tunables);
    if ((tunables != nullptr && std::string(tunables).find(C_LargePages) != std::string::npos) ||
        !large_pages_on_request()) {
        return;
    }
    om_keep_freed_memory();
    // The heap grows by the room at once and keeps it when it is freed:
    // marked now, before anything touches it, every later block in it lies
    // on large pages. Nothing is taken from the system until it is used.
    void* room = std::malloc(C_LargeRoom);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (room == nullptr || pageSize <= 0) {
        std::free(room);
        return;
    }
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto begin = (reinterpret_cast<std::uintptr_t>(room) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(room) + C_LargeRoom) & ~(page - 1);
    s_onLargePages = madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
    std::free(room);
#endif
}

bool om_runs_on_large_pages()
{
    return s_onLargePages;
}
