#include "omdatesetlength.h"

#include "LibDate/date/omduration.h"

std::int64_t omdateset_length_us(const OmDateSlot& slot)
{
    const OmDate& a = slot.m_start;
    const OmDate& b = slot.m_end;
    if (a.get_year() == b.get_year()) {
        // The common case, without counting the days before the year.
        return ((static_cast<std::int64_t>(b.get_day_of_year()) - a.get_day_of_year()) * 86400 +
                (b.get_second_of_day() - a.get_second_of_day())) *
                   1000000 +
               (b.get_microsecond() - a.get_microsecond());
    }
    const OmDuration d = b - a;
    // A damaged stored slot can span far more than microseconds can count.
    const std::int64_t max_days = INT64_MAX / 1000000 / 86400 - 1;
    if (d.get_days() > max_days || d.get_days() < -max_days) {
        return d.get_days() > 0 ? C_OmDateSetTooLong : -C_OmDateSetTooLong;
    }
    return (d.get_days() * 86400 + d.get_seconds()) * 1000000 + d.get_micro();
}

OmDuration omdateset_duration_us(std::int64_t micro)
{
    return OmDuration(0, micro / 1000000, static_cast<int>(micro % 1000000));
}
