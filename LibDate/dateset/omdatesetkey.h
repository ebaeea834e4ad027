// The order of real dates without the general comparison's calls, and dates
// as one number of the same order: for the sorts of date sets and for the
// copies of entry ends that their searches compare.
#pragma once

#include "LibDate/date/omdateinstant.h"

#include <cstdint>

// A date as one number of the same order, when its fields lie in their
// usual ranges (false otherwise). Dates that are not ok come last, equal.
inline bool omdateset_rank(const OmDate& d, std::uint64_t& rank)
{
    if (!d.is_ok()) {
        rank = UINT64_MAX;
        return true;
    }
    const std::int64_t C_YearBias = std::int64_t(1) << 17;
    const std::int64_t year = d.get_year();
    const int day = d.get_day_of_year();
    const int second = d.get_second_of_day();
    const int micro = d.get_microsecond();
    if (year < -C_YearBias || year >= C_YearBias || day < 0 || day > 366 || second < 0 ||
        second >= OmDate::C_DaySecs || micro < 0 || micro >= OmDate::C_MicroSecs) {
        return false;
    }
    const std::uint64_t days =
        static_cast<std::uint64_t>(year + C_YearBias) * 367 + static_cast<std::uint64_t>(day);
    rank = (days * OmDate::C_DaySecs + static_cast<std::uint64_t>(second)) * OmDate::C_MicroSecs +
           static_cast<std::uint64_t>(micro);
    return true;
}

// The rank of a real date; false for a date that is not ok or has no rank.
inline bool omdateset_key(const OmDate& date, std::uint64_t& key)
{
    if (!date.is_ok() || !omdateset_rank(date, key)) {
        key = UINT64_MAX;
        return false;
    }
    return true;
}
