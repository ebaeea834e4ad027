// Tells ThreadSanitizer about locks it cannot see. The toolkit's mutexes
// lock through futexes inside an uninstrumented library, so without these
// notes every access made under OmMutex or OmCondVar looks unordered to it.
// In a build without the sanitizer they compile to nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define OM_TSAN_NOTES 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OM_TSAN_NOTES 1
#endif
#endif

#ifdef OM_TSAN_NOTES
#include <sanitizer/tsan_interface.h>
#endif

namespace omsync
{

// Around a blocking lock of the mutex at addr.
inline void before_lock(const void* addr)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_pre_lock(const_cast<void*>(addr), 0);
#else
    (void)addr;
#endif
}

inline void after_lock(const void* addr)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_post_lock(const_cast<void*>(addr), 0, 0);
#else
    (void)addr;
#endif
}

// Around an attempt that may fail.
inline void before_try_lock(const void* addr)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_pre_lock(const_cast<void*>(addr), __tsan_mutex_try_lock);
#else
    (void)addr;
#endif
}

inline void after_try_lock(const void* addr, bool locked)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_post_lock(const_cast<void*>(addr),
                           __tsan_mutex_try_lock | (locked ? 0U : __tsan_mutex_try_lock_failed), 0);
#else
    (void)addr;
    (void)locked;
#endif
}

inline void before_unlock(const void* addr)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_pre_unlock(const_cast<void*>(addr), 0);
#else
    (void)addr;
#endif
}

inline void after_unlock(const void* addr)
{
#ifdef OM_TSAN_NOTES
    __tsan_mutex_post_unlock(const_cast<void*>(addr), 0);
#else
    (void)addr;
#endif
}

} // namespace omsync
