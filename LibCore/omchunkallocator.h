// An allocator for containers that stay small and are made and dropped by
// the thousand, such as the block tables of the scheduler's date sets: room
// of up to C_Largest bytes comes from the chunk pool of its size class,
// larger room from the general allocator.
#pragma once

#include "omchunkpool.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace omchunkallocator_detail
{

constexpr std::size_t C_Largest = 128;

inline void* take(std::size_t bytes)
{
    if (bytes <= 16) {
        return OmChunkPool<16>::take();
    }
    if (bytes <= 32) {
        return OmChunkPool<32>::take();
    }
    if (bytes <= 64) {
        return OmChunkPool<64>::take();
    }
    if (bytes <= C_Largest) {
        return OmChunkPool<C_Largest>::take();
    }
    return ::operator new(bytes);
}

inline void give(void* p, std::size_t bytes) noexcept
{
    if (bytes <= 16) {
        OmChunkPool<16>::give(p);
    } else if (bytes <= 32) {
        OmChunkPool<32>::give(p);
    } else if (bytes <= 64) {
        OmChunkPool<64>::give(p);
    } else if (bytes <= C_Largest) {
        OmChunkPool<C_Largest>::give(p);
    } else {
        ::operator delete(p);
    }
}

} // namespace omchunkallocator_detail

template <class T> class OmChunkAllocator
{
public:
    // The pool's pieces keep the alignment of new up to 8 bytes.
    static_assert(alignof(T) <= 8, "values aligned beyond the pool's pieces");
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    OmChunkAllocator() noexcept = default;
    template <class U> OmChunkAllocator(const OmChunkAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        return static_cast<T*>(omchunkallocator_detail::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        omchunkallocator_detail::give(p, n * sizeof(T));
    }

    template <class U> bool operator==(const OmChunkAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const OmChunkAllocator<U>&) const noexcept { return false; }
};
