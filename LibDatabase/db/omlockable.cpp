/*
 * Marks a record as taken by an id. lock and unlock test and change the state under one mutex, so
 * of two callers competing for a free record exactly one succeeds. The loser gets an error at once
 * instead of waiting for the record. The queries read the atomics without the mutex.
 */
#include "omlockable.h"

#include "LibComms/thread/ommutex.h"
#include "LibCore/error/omerror.h"

#include <atomic>
#include <ostream>
#include <string>

// Built on first use, so it is ready even when asked for during static initialisation.
const OmErrCodeTable& om_lockable_error_codes()
{
    static const OmErrCodeTable table({
        {"OmErrC_ObjectNotLocked", "Attempting to edit a record that is not locked."},
        {"OmErrC_ObjectLocked", "The specified record is locked elsewhere."},
    });
    return table;
}

// The numbers are row positions in the table above, so rows and constants must keep the same
// order.
const OmErrCodeVar OmLockable::OmErrC_ObjectNotLocked(&om_lockable_error_codes, 0);
const OmErrCodeVar OmLockable::OmErrC_ObjectLocked(&om_lockable_error_codes, 1);

struct OmLockable::Impl {
    std::atomic<int> lockId{-1};
    std::atomic<int> state{1}; // 1 free, 0 taken
    OmMutex mutex;
};

OmLockable::OmLockable() : impl(std::make_unique<Impl>())
{
    set_defaults(true);
}

// A lock belongs to one object: the copy gets its own mutex and starts free, even when the source
// is locked.
OmLockable::OmLockable(const OmLockable&) : impl(std::make_unique<Impl>())
{
    set_defaults(true);
}

// Assignment keeps this object's own lock, so overwriting a locked record does not release it.
OmLockable& OmLockable::operator=(const OmLockable&)
{
    return *this;
}

OmLockable::~OmLockable() = default;

std::ostream& OmLockable::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    os << pad << "OmLockable\n";
    os << pad << " id:    " << impl->lockId.load() << "\n";
    os << pad << " state: " << impl->state.load() << "\n";
    return os;
}

// Drops a lock that is held, without an error and without taking the mutex.
void OmLockable::set_defaults(bool)
{
    impl->lockId = -1;
    impl->state = 1;
}

int OmLockable::lock(int id)
{
    bool taken = false;
    impl->mutex.lock();
    if (impl->state == 1) {
        impl->state = 0;
        impl->lockId = id;
        taken = true;
    }
    impl->mutex.unlock();
    // The error is raised after the mutex is released, so reporting it never holds up other
    // callers.
    if (!taken) {
        return omerror(OmErrC_ObjectLocked, OMLOC, "Could not lock for ID %d", id);
    }
    return OmErrC_ok;
}

// Takes no id, so the state alone decides; a second unlock in a row returns
// OmErrC_ObjectNotLocked.
int OmLockable::unlock()
{
    bool freed = false;
    impl->mutex.lock();
    if (impl->state != 1) {
        impl->state = 1;
        impl->lockId = -1;
        freed = true;
    }
    impl->mutex.unlock();
    if (!freed) {
        return omerror(OmErrC_ObjectNotLocked, OMLOC, "Object already unlocked.");
    }
    return OmErrC_ok;
}

int OmLockable::get_lock_id() const
{
    return impl->lockId;
}

bool OmLockable::is_locked() const
{
    return impl->state != 1;
}
