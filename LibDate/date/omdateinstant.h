// The order of two dates as instants, on their UTC fields alone: inline for
// the comparisons of dates and the sorts and searches of date sets.
#pragma once

#include "omdate.h"

// -1, 0 or 1 as a is earlier than, at or later than b.
inline int om_date_instant_cmp(const OmDate& a, const OmDate& b)
{
    if (a.get_year() != b.get_year()) {
        return a.get_year() < b.get_year() ? -1 : 1;
    }
    if (a.get_day_of_year() != b.get_day_of_year()) {
        return a.get_day_of_year() < b.get_day_of_year() ? -1 : 1;
    }
    if (a.get_second_of_day() != b.get_second_of_day()) {
        return a.get_second_of_day() < b.get_second_of_day() ? -1 : 1;
    }
    if (a.get_microsecond() != b.get_microsecond()) {
        return a.get_microsecond() < b.get_microsecond() ? -1 : 1;
    }
    return 0;
}
