/*
 * Implements the lock as one atomic word that holds either C_Free or the id. lock() fills the
 * word; unlock(), set_defaults() and the destructor empty it, and each real transition also
 * updates two process-wide counters. The counters change just after the word, so another thread
 * can briefly see them lag behind.
 */
#include "omlockable.h"

#include "LibCore/error/omerror.h"

#include <ostream>
#include <string>

const OmErrCodeTable& om_lockable_error_codes()
{
    static const OmErrCodeTable table({
        {"OmErrC_ObjectNotLocked", "Attempting to edit a record that is not locked."},
        {"OmErrC_ObjectLocked", "The specified record is locked elsewhere."},
    });
    return table;
}

namespace
{
std::atomic<int>& held()
{
    static std::atomic<int> count{0};
    return count;
}

std::atomic<long>& events()
{
    static std::atomic<long> count{0};
    return count;
}

void freed()
{
    --held();
    ++events();
}
} // namespace

// The numbers are positions in the table above, so its order must match these two definitions.
const OmErrCodeVar OmLockable::OmErrC_ObjectNotLocked(&om_lockable_error_codes, 0);
const OmErrCodeVar OmLockable::OmErrC_ObjectLocked(&om_lockable_error_codes, 1);

OmLockable::OmLockable() = default;

OmLockable::OmLockable(const OmLockable&) {}

OmLockable& OmLockable::operator=(const OmLockable&)
{
    // The target keeps its own word: assigning over a locked object leaves it locked and held()
    // correct.
    return *this;
}

OmLockable::~OmLockable()
{
    if (m_word.load() != C_Free) {
        freed();
    }
}

std::ostream& OmLockable::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    os << pad << "OmLockable\n";
    os << pad << " id:    " << get_lock_id() << "\n";
    os << pad << " state: " << (is_locked() ? 0 : 1) << "\n";
    return os;
}

void OmLockable::set_defaults(bool)
{
    // The exchange returns the former word, so a lock is counted as freed once even if two threads
    // release it together.
    if (m_word.exchange(C_Free) != C_Free) {
        freed();
    }
}

int OmLockable::lock(int id)
{
    std::int64_t expected = C_Free;
    // Not re-entrant: after lock(7), a second lock(7) fails as well.
    if (!m_word.compare_exchange_strong(expected, id)) {
        return omerror(OmErrC_ObjectLocked, OMLOC, "Could not lock for ID %d", id);
    }
    ++held();
    ++events();
    return OmErrC_ok;
}

int OmLockable::unlock()
{
    if (m_word.exchange(C_Free) == C_Free) {
        return omerror(OmErrC_ObjectNotLocked, OMLOC, "Object already unlocked.");
    }
    freed();
    return OmErrC_ok;
}

int OmLockable::get_lock_id() const
{
    const std::int64_t word = m_word.load();
    // An id of -1 reads the same as a free lock here; is_locked() tells them apart.
    return word == C_Free ? -1 : static_cast<int>(word);
}

bool OmLockable::is_locked() const
{
    return m_word.load() != C_Free;
}

int OmLockable::held_locks()
{
    return held().load();
}

long OmLockable::lock_events()
{
    return events().load();
}
