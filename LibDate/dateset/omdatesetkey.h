// Dates as one ordered number, for the copies of entry ends that the
// date-set searches compare without reading the entries.
#pragma once

#include "LibDate/date/omdate.h"

#include <cstdint>

// The key of a date; false when the date is not ok or its fields lie outside
// the ranges in which keys order as the dates do.
inline bool omdateset_key(const OmDate& date, std::int64_t& key)
{
    const int year = date.get_year();
    const int day = date.get_day_of_year();
    const int second = date.get_second_of_day();
    const int micro = date.get_microsecond();
    if (!date.is_ok() || year < OmDate::C_MinYear || year > OmDate::C_MaxYear || day < 0 ||
        day >= 366 || second < 0 || second >= 86400 || micro < 0 || micro >= 1000000) {
        key = INT64_MAX;
        return false;
    }
    key = ((static_cast<std::int64_t>(year) * 366 + day) * 86400 + second) * 1000000 + micro;
    return true;
}
