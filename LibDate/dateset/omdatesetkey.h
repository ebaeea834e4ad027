// The order of real dates without the general comparison's calls, and dates
// as one number of the same order: for the sorts of date sets and for the
// copies of entry ends that their searches compare.
#pragma once

#include "LibDate/date/omdateinstant.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

#include <cstdint>

// Years from this far before year 0 rank from zero.
constexpr std::int64_t C_OmDateSetYearBias = std::int64_t(1) << 17;

// A date as one number of the same order, when its fields lie in their
// usual ranges (false otherwise). Dates that are not ok come last, equal.
inline bool omdateset_rank(const OmDate& d, std::uint64_t& rank)
{
    if (!d.is_ok()) {
        rank = UINT64_MAX;
        return true;
    }
    const std::int64_t year = d.get_year();
    const int day = d.get_day_of_year();
    const int second = d.get_second_of_day();
    const int micro = d.get_microsecond();
    if (year < -C_OmDateSetYearBias || year >= C_OmDateSetYearBias || day < 0 || day > 366 ||
        second < 0 || second >= OmDate::C_DaySecs || micro < 0 || micro >= OmDate::C_MicroSecs) {
        return false;
    }
    const std::uint64_t days = static_cast<std::uint64_t>(year + C_OmDateSetYearBias) * 367 +
                               static_cast<std::uint64_t>(day);
    rank = (days * OmDate::C_DaySecs + static_cast<std::uint64_t>(second)) * OmDate::C_MicroSecs +
           static_cast<std::uint64_t>(micro);
    return true;
}

// The fields of the date of a rank made by omdateset_rank.
struct OmDateSetRankFields {
    explicit OmDateSetRankFields(std::uint64_t rank)
    {
        const std::uint64_t seconds = rank / OmDate::C_MicroSecs;
        const std::uint64_t days = seconds / OmDate::C_DaySecs;
        year = static_cast<int>(static_cast<std::int64_t>(days / 367) - C_OmDateSetYearBias);
        day = static_cast<int>(days % 367);
        second = static_cast<int>(seconds % OmDate::C_DaySecs);
        micro = static_cast<int>(rank % OmDate::C_MicroSecs);
    }
    int year;
    int day;
    int second;
    int micro;
};

// The date of a rank, in the given zone: the same fields as the date ranked
// when the zone is the one it had and explicit.
inline OmDate omdateset_date_of_rank(std::uint64_t rank, int zone)
{
    const OmDateSetRankFields f(rank);
    return OmDate(f.year, f.day, f.second, f.micro, zone);
}

// The time from the date of rank b to the date of rank a, as the difference
// of the two dates (OmDate::operator-) gives it.
inline OmDuration omdateset_rank_difference(std::uint64_t a, std::uint64_t b)
{
    const OmDateSetRankFields fa(a);
    const OmDateSetRankFields fb(b);
    std::int64_t days = static_cast<std::int64_t>(fa.day) - fb.day;
    if (fa.year != fb.year) {
        days += OmDateUtils::days_before_year(fa.year) - OmDateUtils::days_before_year(fb.year);
    }
    return OmDuration(days, static_cast<std::int64_t>(fa.second) - fb.second, fa.micro - fb.micro);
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
