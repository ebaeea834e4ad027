#include "ommemory.h"

#include <malloc.h>

void om_keep_freed_memory()
{
    // Large blocks come from the heap like small ones (not from their own
    // mappings, which are unmapped when freed), and the free end of the heap
    // is given back only past this size. When the heap cannot grow, the C
    // library still maps memory for a request.
    const int C_KeepFree = 512 << 20;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, C_KeepFree);
}
