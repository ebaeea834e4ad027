/*
 * Measures slots by full date subtraction, which also holds across a year's end, and turns
 * microsecond counts back into durations.
 */
#include "omdatesetlength.h"

#include "LibDate/date/omduration.h"

std::int64_t omdateset_length_across_years_us(const OmDateSlot& slot)
{
    const OmDate& a = slot.m_start;
    const OmDate& b = slot.m_end;
    const OmDuration d = b - a;
    // A damaged stored slot can span far more than microseconds can count.
    const std::int64_t max_days = INT64_MAX / 1000000 / 86400 - 1;
    // The limit holds one day back as room for the seconds and microseconds.
    if (d.get_days() > max_days || d.get_days() < -max_days) {
        return d.get_days() > 0 ? C_OmDateSetTooLong : -C_OmDateSetTooLong;
    }
    return (d.get_days() * 86400 + d.get_seconds()) * 1000000 + d.get_micro();
}

OmDuration omdateset_duration_us(std::int64_t micro)
{
    return OmDuration(0, micro / 1000000, static_cast<int>(micro % 1000000));
}
