/*
 * Gives the current date, made again only when the clock second or time zone changes while a pass
 * clock lives on the thread. Clocks nest, so they must be destroyed in reverse order of creation.
 */
#include "entrypassclock.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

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
    const std::int64_t micro = OmDateUtils::clock_microseconds();
    std::int64_t second = micro / 1000000;
    // Division rounds towards zero, so a negative count needs one less: -1500000 gives -1, then
    // -2.
    if (micro % 1000000 < 0) {
        --second;
    }
    const int zone = omlocale()->get_timezone();
    if (!clock->m_read || clock->m_second != second || clock->m_zone != zone) {
        // As the date layer makes the date of a clock second.
        clock->m_now = OmDate();
        clock->m_now.set_time_t(second, OmDate::C_DefaultTime);
        clock->m_second = second;
        clock->m_zone = zone;
        clock->m_read = true;
    }
    return clock->m_now;
}
