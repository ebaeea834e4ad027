/*
 * Draws change stamps from one atomic counter shared by the whole process and keeps the clock
 * second of the latest draw beside it. mark_update draws a stamp and stores it in the object,
 * while restore_update puts a given stamp back and leaves the shared state alone. Copying and
 * comparing use the object's own stamp only.
 */
#include "omupdatecounter.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"

#include <ostream>

namespace
{
long counter_clock_seconds()
{
    return static_cast<long>(OmDateUtils::clock_microseconds() / 1000000);
}
} // namespace

std::atomic<long> OmUpdateCounter::m_mainCounter{0};

// The time is set up on the first call, so code running during the static initialisation of
// another file can already use it.
std::atomic<long>& OmUpdateCounter::last_time()
{
    static std::atomic<long> time{counter_clock_seconds()};
    return time;
}

OmUpdateCounter::OmUpdateCounter()
{
    set_defaults(true);
}

OmUpdateCounter::OmUpdateCounter(const OmUpdateCounter& other)
{
    set_defaults(true);
    *this = other;
}

OmUpdateCounter& OmUpdateCounter::operator=(const OmUpdateCounter& other)
{
    if (this != &other) {
        m_lastUpdate = other.m_lastUpdate;
    }
    return *this;
}

OmUpdateCounter::~OmUpdateCounter() = default;

bool OmUpdateCounter::operator==(const OmUpdateCounter& other) const
{
    return m_lastUpdate == other.m_lastUpdate;
}

std::ostream& OmUpdateCounter::dump(std::ostream& os, int indent) const
{
    OmDump d("OmUpdateCounter", os, indent);
    d.add("m_mainCounter", m_mainCounter.load());
    d.add("m_lastTime", last_time().load());
    d.add("m_lastUpdate", m_lastUpdate);
    return d.write();
}

long OmUpdateCounter::get_counter(bool increment)
{
    if (!increment) {
        return m_mainCounter.load();
    }
    // fetch_add returns the value before the addition, hence the second + 1: with the counter at 0
    // the first stamp is 1, above the -1 of an unmarked object.
    const long stamp = m_mainCounter.fetch_add(1) + 1;
    last_time().store(counter_clock_seconds());
    return stamp;
}

void OmUpdateCounter::mark_update()
{
    m_lastUpdate = get_counter(true);
}

void OmUpdateCounter::restore_update(long stamp)
{
    m_lastUpdate = stamp;
}

long OmUpdateCounter::time_since_update() const
{
    return counter_clock_seconds() - last_time().load();
}

void OmUpdateCounter::set_defaults(bool)
{
    m_lastUpdate = -1;
}
