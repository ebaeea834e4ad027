// English descriptions of repeat rules, the typed exclusion list and the
// editor's choice lists.
#include "repeatfixture.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

namespace
{

using R = OmDateRepeat;

// Compares the English a rule produces with whole expected phrases, and reads typed exclusion
// lists back into dates. Rules come straight from from_string or through rule_with, which gives
// them an owner's capabilities; the same text can read differently between the two, because times
// and offsets show only where the owner uses them. Expected dates and times are largely built with
// to_string, but the clock-change test spells its texts out.
class RepeatNatural : public RepeatFixture
{
};

// Derives the text from today's midnight plus a duration. That is a different sum from reading a
// wall clock on a day the clocks change, so it suits only tests that run on an ordinary day.
[[maybe_unused]] std::string time_of_day(int seconds)
{
    return (OmDateUtils::start_day(OmDateUtils::now()) + OmDuration(seconds)).to_string("%t");
}

TEST_F(RepeatNatural, DescribesRules)
{
    // Days of a month count from 0, so D=0 is the 1st; negative ones count from the end, and 41 is
    // week 0 (4 - 4), weekday 1. For years, 1102 is (2 * 5 + 1) * 100 + 2, the 3rd of June, and
    // 552 is March's base 500 plus 52, the second Tuesday.
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"T=0;", ""},
        {"T=8;", "When I Choose."},
        {"T=3@N=1;", "Every week"},
        {"T=3@N=2@D=1,3;", "Every 2 weeks on Mon, Wed"},
        {"T=1@N=3600;", "Every 01:00"},
        {"T=4@N=1@D=0,-1,41;", "Every month on 1st, last, 1st Monday"},
        {"T=4@N=6@D=95,-2;", "Every 6 months on last Friday, 2nd last"},
        {"T=5@N=1@D=1102,5012;", "Every year on 3-Jun, Tuesday week 2"},
        {"T=5@N=1@D=299,552;", "Every year on last day in Feb, 2nd Tuesday in Mar"},
        {"T=2@N=0;", "Every 0 days"},
        {"T=6@Y=\"Now +1 Day\";", "Now +1 Day"},
    };
    for (const auto& c : cases) {
        OmDateRepeat rule;
        // No owner repairs these rules, so N=0 is kept as written and described as 0 days.
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok)) << c.text;
        EXPECT_EQ(rule.to_natural(nullptr), c.expected) << c.text;
    }
}

TEST_F(RepeatNatural, TimesUnitsAndRanges)
{
    OmDateRepeat rule;
    rule.from_string("T=2@N=3@A=32400,64800;");
    EXPECT_EQ(rule.to_natural(nullptr), "Every 3 days") << "a day-level owner shows no times";
    const OmDateRepeat timed = rule_with(caps(R::Range_Point), "T=2@N=3@A=32400,64800;");
    EXPECT_EQ(timed.to_natural(nullptr),
              "Every 3 days at " + time_of_day(32400) + ", " + time_of_day(64800));
    EXPECT_EQ(rule.get_interval_unit(), "days");
    OmDateRepeat months;
    months.from_string("T=4@N=1;");
    EXPECT_EQ(months.get_interval_unit(), "month");
    OmDateRepeat hms;
    hms.from_string("T=1@N=60;");
    // An HMS interval is written as a clock time ("Every 01:00"), so it has no unit word.
    EXPECT_EQ(hms.get_interval_unit(), "");
    EXPECT_EQ(to_count(1, "week"), "Every week");
    EXPECT_EQ(to_count(3, "day"), "Every 3 days");

    EXPECT_EQ(rule.range_to_string(true), "");
    const OmDate end = utc(2026, 3, 1, 12);
    rule.set_range_end(end, false);
    EXPECT_EQ(rule.range_to_string(false), "To " + end.to_string("%C"));
    const OmDate start = utc(2026, 2, 1, 12);
    rule.set_range_start(start, false);
    // Added in reverse date order; the list comes out sorted, with 3 to 5 February ahead of the
    // 10th.
    rule.exclude_day(utc(2026, 2, 10));
    rule.exclude_range(OmDateSlot(utc(2026, 2, 3), utc(2026, 2, 5), false));
    const std::string excluded = utc(2026, 2, 3).to_string("%E") + "-" +
                                 utc(2026, 2, 5).to_string("%E") + "," +
                                 utc(2026, 2, 10).to_string("%E");
    EXPECT_EQ(rule.get_exclude_string(), excluded);
    EXPECT_EQ(rule.range_to_string(true), "From " + start.to_string("%C") + " to " +
                                              end.to_string("%C") + " excluding " + excluded);
    EXPECT_EQ(rule.range_to_string(false),
              "From " + start.to_string("%C") + " to " + end.to_string("%C"));
}

TEST_F(RepeatNatural, WorkdayAndOffsetPhrases)
{
    FakeConfig due(caps(R::Range_StartDue));
    OmDateRepeat task = rule_with(caps(R::Range_StartDue), "T=2@N=1@W=2;");
    // The first argument chooses between a sentence of its own and a fragment with a leading
    // space, which to_natural puts after "Every day". Without a config there is no phrase at all.
    EXPECT_EQ(task.workday_to_natural(true, &due), "Only on work days.");
    EXPECT_EQ(task.workday_to_natural(true, nullptr), "");
    task.set_workday(R::Work_Next, 4);
    EXPECT_EQ(task.workday_to_natural(false, &due), " on next Night day");
    EXPECT_EQ(task.to_natural(&due), "Every day on next Night day");
    task.set_workday(R::Work_IfAvailable, -1);
    EXPECT_EQ(task.workday_to_natural(true, &due), "If work days available.");

    // 30 hours read as 1 day 06:00. An owner with a due date counts them back from the end; the
    // start-and-end owner below counts the same 108000 seconds, stored as 108010, on from the
    // start.
    task.set_offset_duration(OmDuration(30 * 3600));
    EXPECT_EQ(task.offset_to_natural(), "1 day 06:00 before end.");
    task.set_offset_time(OmDuration(9 * 3600), 1);
    EXPECT_EQ(task.offset_to_natural(), "1 day before at " + time_of_day(9 * 3600));
    task.set_offset_time(OmDuration(9 * 3600), 2);
    EXPECT_EQ(task.offset_to_natural(), "2 days before at " + time_of_day(9 * 3600));
    task.set_offset_time(OmDuration(9 * 3600), 0);
    EXPECT_EQ(task.offset_to_natural(), "Due date at " + time_of_day(9 * 3600));
    task.set_offset_last();
    EXPECT_EQ(task.offset_to_natural(), "End of last repeat.");

    OmDateRepeat appointment = rule_with(caps(R::Range_StartEnd), "T=2@N=1@O=108010;");
    EXPECT_EQ(appointment.offset_to_natural(), "1 day 06:00 after start.");
    // The code is one day before at 00:00 (100000 + 0 + 10), but a point in time has no end to
    // place, so nothing is said.
    OmDateRepeat point = rule_with(caps(R::Range_Point), "T=2@N=1@O=-100010;");
    EXPECT_EQ(point.offset_to_natural(), "");
}

// A rule's times of day are read off the wall clock on every day: on the
// days the clocks change (Berlin, 28 March and 31 October 2027) a day is 23
// or 25 hours long, and 02:30 is a time the spring change skips. The texts
// are written out by hand.
TEST_F(RepeatNatural, TimesOfDayReadAsTheClockOnTheDaysTheClocksChange)
{
    const int first = 2 * 3600 + 1800;
    const int second = 10 * 3600;
    const std::string at = std::to_string(first) + "," + std::to_string(second);
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        const omdatetest::TzScope tz(zone);
        ASSERT_TRUE(omlocale()->is_24hour_clock());
        for (const int month : {3, 10, 5}) {
            // 12 May is an ordinary day in both zones. In Berlin, ten hours of elapsed time after
            // midnight would read 11:00 on 28 March and 09:00 on 31 October, so 10:00 on all three
            // days proves the time is not a sum of seconds.
            const int day = month == 3 ? 28 : month == 10 ? 31 : 12;
            // OmDate counts months and days from 0, hence both subtractions.
            const OmDate noon(2027, month - 1, day - 1, 12, 0, 0, 0, OmDate::C_DefaultTime);
            const std::int64_t micro = noon.get_time_t() * 1000000;
            OmDateUtils::set_clock([micro] { return micro; });
            SCOPED_TRACE(std::string(zone) + " on " + noon.to_string("%E"));
            const OmDateRepeat daily = rule_with(caps(R::Range_Point), "T=2@N=1@A=" + at + ";");
            EXPECT_EQ(daily.to_natural(nullptr), "Every day at 02:30, 10:00");
            OmDateRepeat task = rule_with(caps(R::Range_StartDue), "T=2@N=1;");
            task.set_offset_time(OmDuration(second), 0);
            EXPECT_EQ(task.offset_to_natural(), "Due date at 10:00");
            task.set_offset_time(OmDuration(first), 2);
            EXPECT_EQ(task.offset_to_natural(), "2 days before at 02:30");
        }
    }
}

TEST_F(RepeatNatural, ChoiceLists)
{
    const OmIdString types = R::get_types();
    ASSERT_EQ(types.size(), 9);
    EXPECT_EQ(types.get_row_name(0), "Not repeating");
    EXPECT_EQ(types.get_row_name(7), "Set Dates");

    const int first_day = omlocale()->get_firstday();
    omlocale()->set_firstday(1);
    OmDateRepeat rule;
    const OmIdString weeks = rule.get_days_options(R::Repeat_Weeks, false);
    // Restored before the first ASSERT, which would leave the test on failure and pass the changed
    // weekday on to later ones.
    omlocale()->set_firstday(first_day);
    ASSERT_EQ(weeks.size(), 7);
    const int ids[] = {1, 2, 3, 4, 5, 6, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(weeks.get_row_id(i).m_id, ids[i]);
    }

    const OmIdString months = rule.get_days_options(R::Repeat_Months, false);
    ASSERT_EQ(months.size(), 78);
    // A plain day's row number equals its code, so row 30 is the 31st. In 96 below, 9 - 4 = 5 is
    // the last week and 6 is Saturday.
    EXPECT_EQ(months.get_row_name(30), "31st");
    EXPECT_EQ(months.get_id_name(OmId(-2, -1, -1)), "2nd last");
    EXPECT_EQ(months.get_id_name(OmId(96, -1, -1)), "last Saturday");

    // With the flag set, years offer week numbers, again from 0: row 52 is week 53.
    EXPECT_EQ(rule.get_days_options(R::Repeat_Years, true).size(), 53);
    EXPECT_EQ(rule.get_days_options(R::Repeat_Years, true).get_row_name(52), "Week 53");
    EXPECT_EQ(rule.get_days_options(R::Repeat_Years, false).size(), 0);
    EXPECT_EQ(rule.get_days_options(R::Repeat_Days, false).size(), 0);
}

TEST_F(RepeatNatural, ExclusionsFromText)
{
    OmDateRepeat rule;
    // Commas part the items and "&" joins the two ends of a run. The ends may come in either
    // order: 25&22 is stored as 22 to 25 January, up to the last second of the 25th. The flag
    // marks the list as fixed, and clearing the list with false takes the mark away.
    rule.set_exclude("20 Jan 2026,,25 Jan 2026&22 Jan 2026,1 Nov 2025", true);
    EXPECT_TRUE(rule.get_fixed(R::Fixed_Exclude));
    ASSERT_EQ(rule.get_exclude().size(), 2) << "an empty item and an old day are skipped";
    // Days as the user's clock has them.
    EXPECT_EQ(rule.get_exclude()[1].m_date.m_start, wall(2026, 1, 22));
    EXPECT_EQ(rule.get_exclude()[1].m_date.m_end, wall(2026, 1, 25, 23, 59, 59));
    rule.set_exclude("", false);
    EXPECT_EQ(rule.get_exclude().size(), 0);
    EXPECT_FALSE(rule.get_fixed(R::Fixed_Exclude));

    // An empty first piece is today (Monday 5 January 2026 here).
    const struct {
        const char* text;
        OmDate start;
        OmDate end;
    } runs[] = {
        {"&22 Jan 2026", wall(2026, 1, 5), wall(2026, 1, 22, 23, 59, 59)},
        {"&1 Jan 2026", wall(2026, 1, 1), wall(2026, 1, 5, 23, 59, 59)},
        {"12 Jan 2026&", wall(2026, 1, 12), wall(2026, 1, 12, 23, 59, 59)},
    };
    // Today is filled in first and the ends are ordered afterwards, so "&1 Jan 2026" runs from the
    // 1st to the 5th. A missing second piece leaves a single day.
    for (const auto& r : runs) {
        rule.set_exclude(r.text, false);
        ASSERT_EQ(rule.get_exclude().size(), 1) << r.text;
        EXPECT_EQ(rule.get_exclude()[0].m_date, OmDateSlot(r.start, r.end)) << r.text;
    }
    rule.set_exclude("&", false);
    EXPECT_EQ(rule.get_exclude().size(), 0) << "no piece names a day";
}

} // namespace
