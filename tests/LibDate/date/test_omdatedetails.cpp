// Broken-down dates: week numbers, weekdays of a month and of a week, days
// of the year.
#include "datetestutil.h"

#include "LibDate/date/omdatedetails.h"

using namespace omdatetest;

namespace
{

class DateDetailsTest : public DateFixture
{
};

// Months, days of the month and days of the year count from 0, and weekday 0 is Sunday, so {2024,
// 1, 28} is 29 February 2024, a Thursday (4).
TEST_F(DateDetailsTest, BrokenDownDates)
{
    struct Weekday {
        int y, m, d, weekday;
    } weekdays[] = {{1970, 0, 0, 4},  {1969, 0, 0, 3}, {1969, 11, 30, 3},
                    {2024, 1, 28, 4}, {1600, 0, 0, 6}, {2400, 11, 30, 0}};
    for (const Weekday& c : weekdays) {
        OmDateDetails dd;
        dd.m_year = c.y;
        dd.m_month = c.m;
        dd.m_dayMonth = c.d;
        dd.recalculate();
        EXPECT_EQ(dd.m_dayWeek, c.weekday) << c.y << "/" << c.m << "/" << c.d;
    }
    OmDateDetails leap;
    leap.m_year = 2000;
    leap.m_month = 1;
    leap.m_dayMonth = 28;
    leap.recalculate();
    EXPECT_EQ(leap.m_dayYear, 59);
    // The object is reused with its derived fields still set for 2000. The missing 29 February
    // 2100 carries over to 1 March, month index 2.
    leap.m_year = 2100;
    leap.m_month = 1;
    leap.m_dayMonth = 28;
    leap.recalculate();
    EXPECT_EQ(leap.m_month, 2) << "2100 has no 29 February";

    // 1 January 2023 is a Sunday. With Monday first, 2 January opens week 1; with Sunday first,
    // week 0 runs through 7 January. In January the week of the month equals the week of the year,
    // so one expected number serves both fields.
    struct Week {
        int firstday, m, d, week;
    } weeks[] = {{1, 0, 0, 0}, {1, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 7, 1}, {0, 0, 6, 0}};
    for (const Week& c : weeks) {
        omlocale()->set_firstday(c.firstday);
        OmDateDetails dd;
        dd.m_year = 2023;
        dd.m_month = c.m;
        dd.m_dayMonth = c.d;
        dd.recalculate();
        EXPECT_EQ(dd.m_weekYear, c.week) << c.firstday << " " << c.d;
        EXPECT_EQ(dd.m_weekMonth, c.week) << c.firstday << " " << c.d;
    }

    // The input fields come first, then the same fields after normalizing. One second before 1
    // March 2024 borrows through minute, hour, day and month and lands on 29 February 23:59:59.
    struct Carry {
        int year, month, day, hour, minute, second, micro;
        int ey, em, ed, eh, emi, es, eu;
        const char* note;
    } carries[] = {
        {2024, 0, -1, 0, 0, 0, 0, 2023, 11, 30, 0, 0, 0, 0, "day -1"},
        {2024, 12, 0, 0, 0, 0, 0, 2025, 0, 0, 0, 0, 0, 0, "month 12"},
        {2024, -1, 0, 0, 0, 0, 0, 2023, 11, 0, 0, 0, 0, 0, "month -1"},
        {2024, 2, 0, 0, 0, -1, 0, 2024, 1, 28, 23, 59, 59, 0, "second -1"},
        {2024, 2, 0, 0, 0, 0, -1, 2024, 1, 28, 23, 59, 59, 999999, "micro -1"},
        {2024, 2, 0, 0, 0, 0, 1500000, 2024, 2, 0, 0, 0, 1, 500000, "1.5 million micro"},
    };
    for (const Carry& c : carries) {
        OmDateDetails dd;
        dd.m_year = c.year;
        dd.m_month = c.month;
        dd.m_dayMonth = c.day;
        dd.m_hour = c.hour;
        dd.m_minute = c.minute;
        dd.m_second = c.second;
        dd.m_micro = c.micro;
        dd.recalculate();
        EXPECT_EQ(dd.m_year, c.ey) << c.note;
        EXPECT_EQ(dd.m_month, c.em) << c.note;
        EXPECT_EQ(dd.m_dayMonth, c.ed) << c.note;
        EXPECT_EQ(dd.m_hour, c.eh) << c.note;
        EXPECT_EQ(dd.m_minute, c.emi) << c.note;
        EXPECT_EQ(dd.m_second, c.es) << c.note;
        EXPECT_EQ(dd.m_micro, c.eu) << c.note;
    }

    OmDateDetails nye(OmDate(2024, 11, 30, 8, 15, 0, 0, 0), 0);
    // Adding 86400 seconds crosses the year end, so the day of the year restarts at 0 while the
    // clock time stays 8:15.
    nye.add_seconds(86400);
    EXPECT_EQ(nye.m_year, 2025);
    EXPECT_EQ(nye.m_dayYear, 0);
    EXPECT_EQ(nye.m_hour, 8);
    EXPECT_EQ(nye.m_minute, 15);

    // The number counts from 0, and 5 asks for the last such weekday: February 2024 has four
    // Mondays, so {1, 5} gives the 26th, index 25.
    struct Nth {
        int weekday, number, month, year, day;
    } nths[] = {{1, 5, 1, 2024, 25},
                {4, 0, 1, 2024, 0},
                {4, 4, 1, 2024, 28},
                {4, 5, 1, 2024, 28},
                {1, 1, 0, 2024, 7}};
    for (const Nth& c : nths) {
        OmDateDetails dd;
        dd.set_weekdayno(c.weekday, c.number, c.month, c.year);
        EXPECT_EQ(dd.m_dayMonth, c.day) << c.weekday << " " << c.number;
    }
    // The date passed in is Thursday 15 February 2024. Its week ends on Sunday the 18th when
    // Monday is first, but begins on Sunday the 11th when Sunday is first.
    struct SameWeek {
        int firstday, day;
    } same[] = {{1, 17}, {0, 10}};
    for (const SameWeek& c : same) {
        omlocale()->set_firstday(c.firstday);
        OmDateDetails dd;
        dd.set_weekday(0, 14, 1, 2024);
        EXPECT_EQ(dd.m_month, 1);
        EXPECT_EQ(dd.m_dayMonth, c.day) << c.firstday;
    }
    // Day index 59 is 29 February in a leap year and 1 March otherwise. Index 400 of 2023 runs
    // past the year: 400 - 365 = 35, which is 5 February.
    struct DayYear {
        int year, day, em, ed;
    } dys[] = {{2024, 59, 1, 28}, {2023, 59, 2, 0}, {2023, 400, 1, 4}};
    for (const DayYear& c : dys) {
        OmDateDetails dd;
        dd.m_year = c.year;
        dd.set_dayyear(c.day);
        EXPECT_EQ(dd.m_month, c.em) << c.year << " " << c.day;
        EXPECT_EQ(dd.m_dayMonth, c.ed) << c.year << " " << c.day;
    }
    OmDateDetails wd;
    for (int d = 0; d < 7; ++d) {
        // The weekday alone decides here, so no date is set and nothing is recalculated.
        wd.m_dayWeek = d;
        EXPECT_EQ(OmDateDetails::is_workday(wd), d != 0 && d != 6) << d;
    }
}

} // namespace
