// Read-ahead for walks over items that lie far apart in memory: asking for
// the lines of an item a few steps on while this one is used lets the waits
// for them overlap. The one place that knows the line size and the
// compiler's hint. A hint never faults, whatever the address.
#pragma once

#include <cstddef>

// The cache line of the processors the program is built for.
constexpr std::size_t C_CacheLine = 64;

// How many items ahead a walk over scattered items asks for: the work on
// that many items about covers one trip to memory.
constexpr int C_ReadAhead = 8;

// The compiler counts a hint as a statement without effects: a function
// that only reads and asks for lines ahead counts as one whose call can go,
// and gcc drops such hints, whole read-ahead loops included. An empty
// statement that takes the address, which the compiler must keep, keeps the
// hint with it.
inline void om_keep_hint(const void* p)
{
    __asm__ volatile("" : : "r"(p));
}

// The line that holds p, to be read.
inline void om_prefetch(const void* p)
{
    __builtin_prefetch(p);
    om_keep_hint(p);
}

// The line that holds p, to be written.
inline void om_prefetch_for_write(const void* p)
{
    __builtin_prefetch(p, 1);
    om_keep_hint(p);
}

// count lines from p on, one line apart.
inline void om_prefetch_lines(const void* p, std::size_t count)
{
    const char* c = static_cast<const char*>(p);
    for (std::size_t k = 0; k < count; ++k) {
        om_prefetch(c + k * C_CacheLine);
    }
}

// Every line of the bytes from p on (bytes > 0), wherever they start.
inline void om_prefetch_span(const void* p, std::size_t bytes)
{
    const char* c = static_cast<const char*>(p);
    for (std::size_t off = 0; off < bytes; off += C_CacheLine) {
        om_prefetch(c + off);
    }
    om_prefetch(c + bytes - 1);
}

// The lines of the first and the last byte of [first, end): all of it when
// it lies in at most two lines.
inline void om_prefetch_ends(const void* first, const void* end)
{
    om_prefetch(first);
    om_prefetch(static_cast<const char*>(end) - 1);
}

// A static_assert with offsetof on a class with virtual functions, in one of
// its member functions. gcc and clang lay such a class out like any other;
// their warning only says that the standard leaves offsetof on it to them.
// clang-format off
#define OM_ASSERT_LAYOUT(...)                                                  \
    _Pragma("GCC diagnostic push")                                             \
    _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                   \
    static_assert(__VA_ARGS__);                                                \
    _Pragma("GCC diagnostic pop")
// clang-format on
