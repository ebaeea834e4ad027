/*
 * Builds date expressions from lists of terms, applies them to a base date and compares the
 * resulting date or the written text. The fixture freezes the clock at a Wednesday noon, which
 * gives terms such as Now and Tomorrow a fixed result. Working days come from the configuration
 * passed to apply(), or from the Monday to Friday default when that is null. Two small
 * configurations steer the search for a working day, one of them so that it finds none and must
 * stop at its limits. Further tests feed in huge steps and deeply nested groups.
 */
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateexp.h"
#include "LibDate/date/omrepeatconfig.h"

#include <chrono>
#include <climits>
#include <vector>

using namespace omdatetest;
using T = OmDateExpTerm;

namespace
{

// Takes the month and day as people write them and shifts both to the 0-based values of OmDate, so
// day(2024, 3, 1) is built from month 2 and day 0. The zone is 0, which is UTC.
OmDate day(int y, int m, int d, int h = 10, int mi = 0)
{
    return OmDate(y, m - 1, d - 1, h, mi, 0, 0, 0);
}

// Keeps the order of the list, which matters because terms act one after another on the date
// reached so far.
OmDateExp exp_of(const std::vector<OmDateExpTerm>& terms)
{
    OmDateExp e;
    for (const auto& t : terms) {
        e.add_term(t);
    }
    return e;
}

// Refuses all days, so a search for a working day ends just by its own limits.
class NeverWorks : public OmRepeatConfig
{
public:
    bool is_workday(const OmDateDetails&, const std::string&) const override { return false; }
};

// Every day works except Mondays, and the tag names the time type asked for.
class NoMondays : public OmRepeatConfig
{
public:
    bool is_workday(const OmDateDetails& d, const std::string& tag) const override
    {
        last_tag = tag;
        return d.m_dayWeek != 1;
    }
    // Mutable because is_workday() is const; it holds the tag of the latest call, for the test to
    // read afterwards.
    mutable std::string last_tag;
};

class ExpTest : public DateFixture
{
protected:
    // The locale and the clock are set after the base set-up, so these values are the ones the
    // tests see.
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        freeze(utc(2024, 3, 6, 12)); // Wednesday 6 March 2024, 12:00 UTC
    }
};

// Values follow the fields they set: SetDay counts from 0, with -1 for the last day and -2 for the
// one before. SetWeekday with one digit picks a day of the current week; with two digits the units
// are the weekday and the tens the occurrence, so 52 is the second Tuesday and 92 the last.
TEST_F(ExpTest, EvaluationTable)
{
    struct Case {
        OmDate base;
        // Terms run from left to right. FixedWorkday repeats the steps before it until a working
        // day comes up: from Friday 1 March, +1 day gives Saturday, then Sunday, then Monday the
        // 4th. A group takes the first alternative that lands after its starting date and keeps
        // that date if none does, so (-1 | +2) gives 3 March and (-1 | -2) stays on 1 March.
        std::vector<OmDateExpTerm> terms;
        // Tomorrow and Yesterday take their day from the frozen clock, 6 March, and their time
        // from the base, hence 7 March at 10:00. After Zone 7200 the hour is set on that zone's
        // clock, so the expected date carries the zone as well.
        OmDate expected;
        const char* note;
    } cases[] = {
        {day(2024, 3, 1), {}, day(2024, 3, 1), "empty keeps the base"},
        // From now, the date is in the user's zone.
        {OmDate::C_Blank, {}, in_default_zone(day(2024, 3, 6, 12)), "empty on blank is now"},
        {OmDate(),
         {{T::AddDay, 1}},
         in_default_zone(day(2024, 3, 7, 12)),
         "invalid base counts from now"},
        {day(2024, 1, 31), {{T::AddMonth, 1}}, day(2024, 2, 29), "month end, leap year"},
        {day(2023, 1, 31), {{T::AddMonth, 1}}, day(2023, 2, 28), "month end"},
        {day(2023, 1, 29), {{T::AddMonth, 1}}, day(2023, 2, 28), "29 Jan, not leap"},
        {day(2024, 3, 31), {{T::AddMonth, 1}}, day(2024, 4, 30), "31 March"},
        {day(2024, 3, 15), {{T::SetDay, -1}}, day(2024, 3, 31), "last day"},
        {day(2024, 2, 15), {{T::SetDay, -2}}, day(2024, 2, 28), "day before last"},
        {day(2024, 3, 1), {{T::SetWeekday, 52}}, day(2024, 3, 12), "second Tuesday"},
        {day(2024, 3, 1), {{T::SetWeekday, 92}}, day(2024, 3, 26), "last Tuesday"},
        {day(2024, 3, 6), {{T::SetWeekday, 1}}, day(2024, 3, 4), "Monday of this week"},
        {day(2024, 3, 2), {{T::AddWorkday, 0}}, day(2024, 3, 4), "Saturday to Monday"},
        {day(2024, 3, 6), {{T::AddWorkday, 0}}, day(2024, 3, 6), "Wednesday stays"},
        {day(2024, 3, 1), {{T::AddWorkday, 2}}, day(2024, 3, 5), "Friday +2 is Tuesday"},
        {day(2024, 3, 1), {{T::AddWorkday, -1}}, day(2024, 3, 4), "negative moves like 1"},
        {day(2024, 3, 1),
         {{T::AddDay, 1}, {T::FixedWorkday, 0}},
         day(2024, 3, 4),
         "passes until a working day"},
        {day(2024, 3, 1),
         {{T::GroupStart, 0}, {T::AddDay, 1}, {T::GroupOr, 0}, {T::AddDay, 2}, {T::GroupEnd, 0}},
         day(2024, 3, 2),
         "first alternative"},
        {day(2024, 3, 1),
         {{T::GroupStart, 0}, {T::AddDay, -1}, {T::GroupOr, 0}, {T::AddDay, 2}, {T::GroupEnd, 0}},
         day(2024, 3, 3),
         "first later alternative"},
        {day(2024, 3, 1),
         {{T::GroupStart, 0}, {T::AddDay, -1}, {T::GroupOr, 0}, {T::AddDay, -2}, {T::GroupEnd, 0}},
         day(2024, 3, 1),
         "no later alternative"},
        {day(2024, 3, 1, 12), {{T::PM, 1}}, day(2024, 3, 1, 12), "PM on 12"},
        {day(2024, 3, 1, 12), {{T::AM, 1}}, day(2024, 3, 1, 0), "AM on 12"},
        {day(2024, 3, 1, 9), {{T::PM, 1}}, day(2024, 3, 1, 21), "PM on 9"},
        {day(2024, 3, 1), {{T::Tomorrow, 0}}, day(2024, 3, 7), "tomorrow keeps the time"},
        {day(2024, 3, 1), {{T::Yesterday, 0}}, day(2024, 3, 5), "yesterday"},
        {day(2024, 3, 1), {{T::Now, 0}}, day(2024, 3, 6, 12), "now"},
        {day(2024, 3, 1), {{T::SetWeek, 0}}, day(2024, 1, 5), "week 0, same weekday cycle"},
        {day(2024, 3, 1), {{T::Blank, 0}}, OmDate::C_Blank, "blank"},
        {day(2024, 3, 1), {{T::Invalid, 0}}, OmDate(), "invalid"},
        {day(2024, 3, 1),
         {{T::Zone, 7200}, {T::SetHour, 10}},
         OmDate(2024, 2, 0, 10, 0, 0, 0, 7200),
         "zone then wall clock"},
        {day(2024, 12, 31, 23), {{T::AddHour, 2}}, day(2025, 1, 1, 1), "carry into the year"},
    };
    for (const auto& c : cases) {
        // With a null configuration Saturday and Sunday are days off, which is why Friday +2
        // working days is Tuesday.
        EXPECT_EQ(exp_of(c.terms).apply(c.base, nullptr), c.expected) << c.note;
    }
}

TEST_F(ExpTest, WorkdaysWithAConfiguration)
{
    // The base class counts weekends as working days: Friday 1 March +2 is Sunday the 3rd.
    const OmRepeatConfig every_day;
    EXPECT_EQ(exp_of({{T::AddWorkday, 2}}).apply(day(2024, 3, 1), &every_day), day(2024, 3, 3));
    NoMondays no_mondays;
    // From Saturday 2 March the first step is Sunday the 3rd, Monday is skipped, and the second
    // step is Tuesday the 5th.
    EXPECT_EQ(exp_of({{T::AddWorkday, 2, "OFFICE"}}).apply(day(2024, 3, 2), &no_mondays),
              day(2024, 3, 5));
    EXPECT_EQ(no_mondays.last_tag, "OFFICE");

    // Every pass ends on the same Monday: after the passes run out it is the result.
    EXPECT_EQ(
        exp_of({{T::SetWeekday, 1}, {T::FixedWorkday, 0}}).apply(day(2024, 3, 1), &no_mondays),
        day(2024, 2, 26));
    EXPECT_EQ(
        exp_of({{T::SetWeekday, 1}, {T::FixedWorkday, 0}}).apply(day(2024, 3, 1), &no_mondays),
        day(2024, 2, 26));

    // No working day at all: the step stops after its day limit.
    const NeverWorks never;
    const OmDate end = exp_of({{T::AddWorkday, 1}}).apply(day(2024, 3, 1), &never);
    // The search moves one day at a time, so the distance from the base equals the limit.
    EXPECT_EQ((end - day(2024, 3, 1)).get_days(), OmDateExpTerm::C_MaxWorkdays);
}

// Nested groups of unfinished ranges multiply their passes; the work budget
// and the depth limit keep one evaluation short.
TEST_F(ExpTest, CraftedExpressionsEndQuickly)
{
    const NeverWorks never;
    // Each level: ( +1 Day <next level> Fixed ), so every pass of a level
    // runs all passes of the level inside it.
    OmDateExp e;
    // Thirty groups open here and the later loop closes them from the inside out. Even two passes
    // per level would run the innermost step 2^30 times, about a billion, if nothing bounded the
    // total.
    for (int i = 0; i < 30; ++i) {
        e.add_term(T::GroupStart, 0);
        e.add_term(T::AddDay, 1);
    }
    e.add_term(T::AddWorkday, 5);
    for (int i = 0; i < 30; ++i) {
        // Fixed stands before the end of its group, so it repeats the steps of that group,
        // including the groups inside it.
        e.add_term(T::FixedWorkday, 0);
        e.add_term(T::GroupEnd, 0);
    }
    // The steady clock measures real elapsed time, which the frozen test clock does not provide.
    const auto t0 = std::chrono::steady_clock::now();
    const OmDate result = e.apply(day(2024, 3, 1), &never);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    // Running out of budget must still leave a usable date later than the base, not an invalid
    // one.
    EXPECT_TRUE(result.is_ok());
    EXPECT_GT(result, day(2024, 3, 1));
    EXPECT_LT(ms, 5000);
}

TEST_F(ExpTest, HugeStoredStepsAreCapped)
{
    // A damaged file can hold any step; adding it must not overflow a field.
    for (T::E_Type type : {T::AddMicro, T::AddSecond, T::AddMinute, T::AddHour, T::AddDay,
                           T::AddWeek, T::AddMonth, T::AddYear}) {
        // INT_MAX / 7 + 1 is 306783379, which fits an int, but seven times that is 2147483653,
        // just past INT_MAX, so it catches weeks turned into days. INT_MIN has no positive
        // counterpart in an int.
        for (int value : {INT_MAX, INT_MIN, INT_MAX / 7 + 1}) {
            OmDateExp e;
            e.add_term(type, value);
            const OmDate result = e.apply(day(2024, 3, 1), nullptr);
            EXPECT_FALSE(result.is_blank()) << type << " " << value;
        }
    }
}

TEST_F(ExpTest, EqualityRelativeAndText)
{
    OmDateExp a;
    a.add_term(T::Relative, 0, "START");
    a.add_term(T::AddDay, 1);
    EXPECT_EQ(a.get_relative(), "START");
    OmDateExp b;
    // Appending to an empty expression must copy the tag too, or the comparison below would fail.
    b.add_exp(a);
    EXPECT_EQ(a, b);
    OmDateExp c = exp_of({{T::AddDay, 1}});
    EXPECT_NE(c, a);
    a.set_defaults();
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.get_relative(), "");

    // A clock text such as 5:30:15 is written when hour, minute, second and microsecond are all
    // set and in range. If one is missing, or is -3 or 1000000, the fields are written by name.
    // The comma in "3rd, Tue" keeps a day and a weekday apart from an ordinal weekday like "2nd
    // Tue". Zones count 7200 to the hour, so 39600 is +5:30.
    struct Case {
        std::vector<OmDateExpTerm> terms;
        const char* text;
    } cases[] = {
        {{{T::AM, 1}}, "AM"},
        {{{T::Blank, 0}}, ""},
        {{{T::GroupStart, 0}, {T::AddDay, 1}, {T::GroupEnd, 0}}, "( +1 Day)"},
        {{{T::Invalid, 0}}, "INVALID"},
        {{{T::AddWorkday, -1}}, " +-1 WorkDay"},
        {{{T::AddWorkday, 0, "OFFICE"}}, " WorkDayFor OFFICE"},
        {{{T::DST, 0}}, " NODST"},
        {{{T::DST, 1}}, " DST"},
        {{{T::Zone, OmDate::C_LocalTime}}, " LOCAL"},
        {{{T::Zone, OmDate::C_DefaultTime}}, " DEFAULTZONE"},
        {{{T::Zone, 0}}, " UTC"},
        {{{T::Zone, -36001}}, " UTC-4"},
        {{{T::Zone, 39600}}, " UTC+5:30"},
        {{{T::SetDay, -1}}, " last"},
        {{{T::SetDay, 2}}, " 3rd"},
        {{{T::SetDay, 2}, {T::SetWeekday, 2}}, " 3rd, Tue"},
        {{{T::SetWeekday, 52}}, " 2nd Tue"},
        {{{T::AddWeek, 2}}, " +2 Week"},
        {{{T::SetHour, 7}}, " Hour 7"},
        {{{T::SetHour, 5}, {T::SetMinute, 30}, {T::SetSecond, 15}, {T::SetMicro, 5}, {T::PM, 1}},
         " 5:30:15.000005PM"},
        {{{T::SetHour, 5}, {T::SetMinute, 30}, {T::SetSecond, 0}, {T::SetMicro, 0}}, " 5:30:00"},
        {{{T::SetHour, 5}, {T::SetMinute, 30}}, " Hour 5 Minute 30"},
        {{{T::SetHour, 5}, {T::SetMinute, 3}, {T::SetSecond, 2}, {T::SetMicro, 1000000}},
         " Hour 5 Minute 3 Second 2 uSecond 1000000"},
        {{{T::SetHour, 5}, {T::SetMinute, -3}, {T::SetSecond, 2}, {T::SetMicro, 0}},
         " Hour 5 Minute -3 Second 2 uSecond 0"},
        {{{T::SetMinute, 30}, {T::SetSecond, 15}}, " Minute 30 Second 15"},
        {{{T::SetSecond, 15}, {T::SetMicro, 0}}, " Second 15 uSecond 0"},
        {{{T::SetMicro, 5}}, " uSecond 5"},
        {{{T::FixedWorkday, 0}}, " Fixed"},
    };
    for (const auto& c2 : cases) {
        EXPECT_EQ(exp_of(c2.terms).to_string(), c2.text);
    }
}

} // namespace
