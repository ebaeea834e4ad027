// The edit lock of a stored object: a flag with the id it was taken for.
// Only the stored object's own edit transaction takes and releases it.
#pragma once

#include "LibCore/error/omerrorcodes.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>

class OmLockable
{
public:
    OmLockable();
    // A copy is a fresh, free lock: the lock is not part of a value.
    OmLockable(const OmLockable& other);
    OmLockable& operator=(const OmLockable& other);
    virtual ~OmLockable();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    void set_defaults(bool full);
    int lock(int id);
    int unlock();
    int get_lock_id() const;
    bool is_locked() const;
    // Process-wide: the locks held now, and a count that moves whenever a
    // lock is taken or freed, so a screen can tell that no edit began or
    // ended since it last drew.
    static int held_locks();
    static long lock_events();

    static const OmErrCodeVar OmErrC_ObjectNotLocked;
    static const OmErrCodeVar OmErrC_ObjectLocked;

private:
    // The id the lock was taken for, or C_Free. One word, so taking and
    // freeing are single atomic steps and every stored object carries its
    // lock without an allocation of its own.
    static constexpr std::int64_t C_Free = INT64_MIN;
    std::atomic<std::int64_t> m_word{C_Free};
};

const OmErrCodeTable& om_lockable_error_codes();
