// Day, week, month and year rules over thousands of generated rules (fixed
// seeds), compared with a model that lists occurrences the plain way: walk
// the periods counted from the start's own period, every interval-th one,
// take the days of each that the rule names and its times on them, each read
// on the computer's wall clock (the C library's zone rules). Starts fall
// often in the first hours of the days the clocks change, in New York,
// London and Sydney.
#include "repeatzones.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace
{

using R = OmDateRepeat;
using repeatzones::real_instant;
using repeatzones::real_wall;

// Civil calendar, months and days from 1.
std::int64_t days_from_civil(int y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int y, m, d;
};

Civil civil_from_days(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// 0 Sunday ... 6 Saturday.
int weekday(std::int64_t days)
{
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

int month_length(int y, int m)
{
    return static_cast<int>(days_from_civil(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) -
                            days_from_civil(y, m, 1));
}

// The day of the month (from 1) a month-day code names, or 0 for none: a
// day past the month's end is its last day, a negative code counts from the
// end, 40 and above is the n-th (or, for 5, the last) weekday.
int month_day(int y, int m, int code)
{
    const int len = month_length(y, m);
    if (code >= 0 && code < 40) {
        return std::min(code + 1, len);
    }
    if (code < 0) {
        return std::max(1, len + code + 1);
    }
    const int nth = (code - 40) / 10;
    const int wd = (code - 40) % 10;
    std::vector<int> days;
    for (int d = 1; d <= len; ++d) {
        if (weekday(days_from_civil(y, m, d)) == wd) {
            days.push_back(d);
        }
    }
    if (nth == 5) {
        return days.back();
    }
    return nth < static_cast<int>(days.size()) ? days[static_cast<size_t>(nth)] : 0;
}

struct Rule {
    int type = R::Repeat_Days;
    int interval = 1;
    std::vector<int> days;
    std::vector<int> times;

    std::string text() const
    {
        std::ostringstream s;
        s << "T=" << type << "@N=" << interval;
        for (size_t i = 0; i < days.size(); ++i) {
            s << (i == 0 ? "@D=" : ",") << days[i];
        }
        for (size_t i = 0; i < times.size(); ++i) {
            s << (i == 0 ? "@A=" : ",") << times[i];
        }
        s << ';';
        return s.str();
    }

    // The local days (days since 1970) of the period that holds day.
    std::vector<std::int64_t> days_of_period(std::int64_t day, long k) const
    {
        std::vector<std::int64_t> out;
        const Civil c = civil_from_days(day);
        if (type == R::Repeat_Days) {
            out.push_back(day + k);
        } else if (type == R::Repeat_Weeks) {
            // Weeks start on Monday.
            const std::int64_t monday = day - (weekday(day) + 6) % 7 + 7 * k;
            for (const int wd : days) {
                out.push_back(monday + (wd + 6) % 7);
            }
        } else if (type == R::Repeat_Months) {
            const long months = c.y * 12L + (c.m - 1) + k;
            const int y = static_cast<int>(months / 12);
            const int m = static_cast<int>(months % 12) + 1;
            for (const int code : days) {
                const int d = month_day(y, m, code);
                if (d != 0) {
                    out.push_back(days_from_civil(y, m, d));
                }
            }
        } else {
            const int y = static_cast<int>(c.y + k);
            for (const int code : days) {
                if (code < 5000) {
                    const int m = code / 200 + 1;
                    const int d = month_day(y, m, code % 200 - 100);
                    if (d != 0) {
                        out.push_back(days_from_civil(y, m, d));
                    }
                } else {
                    // The week (from Monday) holding day 7 x index of the
                    // year, and the weekday in it, when still in the year.
                    const int week = (code - 5000) / 10;
                    const int wd = (code - 5000) % 10;
                    const std::int64_t base = days_from_civil(y, 1, 1) + 7 * week;
                    const std::int64_t day_in = base - (weekday(base) + 6) % 7 + (wd + 6) % 7;
                    if (civil_from_days(day_in).y == y) {
                        out.push_back(day_in);
                    }
                }
            }
        }
        return out;
    }

    // The first count occurrences at (inclusive) or after the start.
    std::vector<std::int64_t> occurrences(std::int64_t start, bool inclusive, size_t count) const
    {
        const std::string wall = real_wall(start);
        const std::int64_t start_day =
            days_from_civil(std::stoi(wall.substr(0, 4)), std::stoi(wall.substr(5, 2)),
                            std::stoi(wall.substr(8, 2)));
        std::vector<std::int64_t> out;
        for (long k = 0; out.size() < count && k < 400L * interval; k += interval) {
            std::vector<std::int64_t> period;
            for (const std::int64_t day : days_of_period(start_day, k)) {
                const Civil c = civil_from_days(day);
                for (const int t : times.empty() ? std::vector<int>{0} : times) {
                    const std::int64_t i =
                        real_instant(c.y, c.m, c.d, t / 3600, (t % 3600) / 60, t % 60);
                    if (i > start || (inclusive && i == start)) {
                        period.push_back(i);
                    }
                }
            }
            std::sort(period.begin(), period.end());
            period.erase(std::unique(period.begin(), period.end()), period.end());
            out.insert(out.end(), period.begin(), period.end());
        }
        if (out.size() > count) {
            out.resize(count);
        }
        return out;
    }
};

struct Gen {
    std::mt19937 g;
    explicit Gen(unsigned seed) : g(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    bool coin(int percent) { return in(0, 99) < percent; }

    Rule rule()
    {
        Rule r;
        r.type = in(R::Repeat_Days, R::Repeat_Years);
        r.interval = coin(50) ? 1 : in(2, 4);
        const int ndays = r.type == R::Repeat_Days ? 0 : in(1, 3);
        for (int i = 0; i < ndays; ++i) {
            if (r.type == R::Repeat_Weeks) {
                r.days.push_back(in(0, 6));
            } else {
                int code = 0;
                const int kind = in(0, 2);
                if (kind == 0) {
                    code = in(0, 30);
                } else if (kind == 1) {
                    code = -in(1, 3);
                } else {
                    code = 40 + 10 * in(0, 5) + in(0, 6);
                }
                if (r.type == R::Repeat_Years) {
                    code =
                        coin(80) ? in(0, 11) * 200 + 100 + code : 5000 + 10 * in(0, 52) + in(0, 6);
                }
                r.days.push_back(code);
            }
        }
        const int ntimes = in(0, 3);
        for (int i = 0; i < ntimes; ++i) {
            // Often in the hours the clocks change, or the last one.
            const int t = coin(50)   ? in(0, 8) * 1800
                          : coin(30) ? 82800 + in(0, 3) * 900
                                     : in(0, 95) * 900;
            r.times.push_back(t);
        }
        return r;
    }
};

// Days (since 1970) near which the computer's offset changes.
std::vector<std::int64_t> change_days(int from_year, int to_year)
{
    std::vector<std::int64_t> out;
    for (std::int64_t d = days_from_civil(from_year, 1, 1); d < days_from_civil(to_year, 1, 1);
         ++d) {
        if (repeatzones::offset_at(d * 86400 - 43200) !=
            repeatzones::offset_at(d * 86400 + 43200)) {
            out.push_back(d);
        }
    }
    return out;
}

class RepeatIndependent : public RepeatFixture
{
};

TEST_F(RepeatIndependent, OccurrencesMatchAPlainListingOnTheWallClock)
{
    const char* const zones[] = {"America/New_York", "Europe/London", "Australia/Sydney", "UTC"};
    Gen gen(20260308);
    int rules = 0;
    int failures = 0;
    for (const char* tz : zones) {
        repeatzones::ZoneScope scope(tz);
        const std::vector<std::int64_t> changes = change_days(2025, 2030);
        for (int round = 0; round < 2000; ++round) {
            const Rule model = gen.rule();
            const std::string text = model.text();
            // The start: a wall-clock time, often early on a day of change.
            std::int64_t start = 0;
            if (!changes.empty() && gen.coin(50)) {
                const std::int64_t day =
                    changes[static_cast<size_t>(gen.in(0, static_cast<int>(changes.size()) - 1))] +
                    gen.in(-1, 0);
                const Civil c = civil_from_days(day);
                start = real_instant(c.y, c.m, c.d, gen.in(0, 3), gen.in(0, 3) * 15);
            } else {
                const Civil c =
                    civil_from_days(gen.in(static_cast<int>(days_from_civil(2025, 1, 1)),
                                           static_cast<int>(days_from_civil(2029, 6, 1))));
                start = real_instant(c.y, c.m, c.d, gen.in(0, 23), gen.in(0, 3) * 15);
            }
            OmDate from;
            from.set_time_t(start, OmDate::C_LocalTime);
            const bool seeded = gen.coin(50);
            const size_t count = 10;

            FakeConfig config(caps(R::Range_Point));
            OmDateRepeat rule = rule_with(caps(R::Range_Point), text);
            std::vector<OmDateSlot> out;
            const OmDateSlot seed = seeded ? OmDateSlot(from, from, false) : OmDateSlot::C_Blank;
            ASSERT_EQ(rule.generate_slots(seed, OmDateSlot(from, OmDate::C_Blank, false),
                                          static_cast<int>(count + (seeded ? 1 : 0)), &config, out),
                      static_cast<int>(OmErrC_ok));
            std::vector<std::int64_t> got;
            std::vector<std::string> shown;
            for (size_t i = seeded ? 1 : 0; i < out.size(); ++i) {
                got.push_back(out[i].m_start.get_time_t());
                shown.push_back(out[i].m_start.to_string("%Y-%m-%d %H:%M"));
            }
            const std::vector<std::int64_t> expected = model.occurrences(start, !seeded, count);
            ++rules;

            // The checks one by one, then the whole list.
            bool ok = true;
            for (size_t i = 0; i < got.size(); ++i) {
                ok = ok && (seeded ? got[i] > start : got[i] >= start);
                ok = ok && (i == 0 || got[i] > got[i - 1]);
                // The date layer shows each on the computer's wall clock.
                ok = ok && shown[i] == real_wall(got[i]);
            }
            ok = ok && got == expected;
            if (!ok && ++failures <= 10) {
                std::ostringstream msg;
                msg << tz << " " << text << (seeded ? " seeded at " : " from ") << real_wall(start)
                    << "\n  got:     ";
                for (size_t i = 0; i < got.size(); ++i) {
                    msg << real_wall(got[i]) << " (shown " << shown[i] << ")  ";
                }
                msg << "\n  expected:";
                for (const std::int64_t e : expected) {
                    msg << " " << real_wall(e);
                }
                ADD_FAILURE() << msg.str();
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << rules << " rules";
}

} // namespace
