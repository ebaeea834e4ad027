#include "entrypassclock.h"

#include "LibDate/date/omdateutils.h"

namespace
{
thread_local const EntryPassClock* t_clock = nullptr;
} // namespace

EntryPassClock::EntryPassClock() : m_previous(t_clock)
{
    t_clock = this;
}

EntryPassClock::~EntryPassClock()
{
    t_clock = m_previous;
}

OmDate EntryPassClock::now()
{
    const EntryPassClock* clock = t_clock;
    if (clock == nullptr) {
        return OmDateUtils::now();
    }
    if (!clock->m_read) {
        clock->m_now = OmDateUtils::now();
        clock->m_read = true;
    }
    return clock->m_now;
}
