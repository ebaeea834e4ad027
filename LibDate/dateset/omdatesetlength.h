// Lengths of date-set slots in microseconds, for the searches that skip
// ahead by the longest entry.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <cstdint>

class OmDuration;

// The length in microseconds; C_OmDateSetTooLong (with the sign of the
// length) when it does not fit.
const std::int64_t C_OmDateSetTooLong = INT64_MAX;
// Slots across a year's end.
std::int64_t omdateset_length_across_years_us(const OmDateSlot& slot);
// Inline: the order checks of every change of a set ask for it.
inline std::int64_t omdateset_length_us(const OmDateSlot& slot)
{
    const OmDate& a = slot.m_start;
    const OmDate& b = slot.m_end;
    if (a.get_year() != b.get_year()) {
        return omdateset_length_across_years_us(slot);
    }
    // The common case, without counting the days before the year.
    return ((static_cast<std::int64_t>(b.get_day_of_year()) - a.get_day_of_year()) * 86400 +
            (b.get_second_of_day() - a.get_second_of_day())) *
               1000000 +
           (b.get_microsecond() - a.get_microsecond());
}
OmDuration omdateset_duration_us(std::int64_t micro);
