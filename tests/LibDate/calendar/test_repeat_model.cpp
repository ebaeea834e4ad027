// The repeat rule's setters, encodings, type changes and repair.
#include "repeatfixture.h"

#include "LibDate/date/omlocale.h"

namespace
{

using R = OmDateRepeat;

// Checks what a rule holds after its setters have run, without generating any dates: the tests
// change an OmDateRepeat through setters, from_string or initialise, then read it back through the
// getters. Many expectations pin the packed integers a rule stores for workdays, offsets and days,
// so a change of packing fails here even if it still reads back correctly. The locale's first
// weekday is shared state, and the test that changes it puts it back.
class RepeatModel : public RepeatFixture
{
};

TEST_F(RepeatModel, WorkdayCodes)
{
    // The kind shows in the range of the code: Work_Next with id 4 is 10 + 4 = 14, Work_Only is
    // the negated id, and Work_IfAvailable adds 1000000000. Without an id the codes are 1, 2 and
    // 3. Work_None stores 0 whatever the id, so 7 reads back as 0.
    const struct {
        R::E_WorkdayType kind;
        int id;
        int stored;
        R::E_WorkdayType back_kind;
        int back_id;
    } cases[] = {
        {R::Work_Next, -1, 1, R::Work_Next, -1},
        {R::Work_Next, 4, 14, R::Work_Next, 4},
        {R::Work_Only, -1, 2, R::Work_Only, -1},
        {R::Work_Only, 4, -4, R::Work_Only, 4},
        {R::Work_IfAvailable, -1, 3, R::Work_IfAvailable, -1},
        {R::Work_IfAvailable, 4, 1000000004, R::Work_IfAvailable, 4},
        {R::Work_None, -1, 0, R::Work_None, 0},
        {R::Work_None, 7, 0, R::Work_None, 0},
    };
    for (const auto& c : cases) {
        OmDateRepeat rule;
        rule.set_workday(c.kind, c.id);
        EXPECT_EQ(rule.get_work_code(), c.stored) << c.kind << "/" << c.id;
        EXPECT_EQ(rule.get_workday().first, c.back_kind) << c.stored;
        EXPECT_EQ(rule.get_workday().second, c.back_id) << c.stored;
    }
    // The lowest code a damaged text can hold has no id to negate: it reads
    // as the highest id.
    OmDateRepeat damaged;
    ASSERT_EQ(damaged.from_string("T=2@W=-2147483648;"), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(damaged.get_workday().first, R::Work_Only);
    EXPECT_EQ(damaged.get_workday().second, 2147483647);
}

TEST_F(RepeatModel, OffsetCodes)
{
    OmDateRepeat rule;
    rule.set_type(R::Repeat_Days);
    OmDuration d;
    int days = 0;

    // A time of day is stored as -(days * 100000 + seconds + 10), here -(200000 + 34200 + 10). A
    // day has 86400 seconds, so the time part stays below 100000 and cannot run into the day
    // count.
    rule.set_offset_time(OmDuration(9 * 3600 + 1800), 2);
    EXPECT_EQ(rule.get_offset_code(), -234210);
    EXPECT_EQ(rule.get_offset_details(d, days), 1);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(d, OmDuration(34200));

    // A negative day count is stored as 0 days, leaving only 34200 + 10 under the minus sign.
    rule.set_offset_time(OmDuration(34200), -3);
    EXPECT_EQ(rule.get_offset_code(), -34210);

    // A plain duration is positive, seconds + 10, so a zero length still has a code of its own,
    // distinct from 0.
    rule.set_offset_duration(OmDuration(0));
    EXPECT_EQ(rule.get_offset_code(), 10);
    EXPECT_EQ(rule.get_offset_details(d, days), 0);
    EXPECT_EQ(d, OmDuration(0));

    rule.set_offset_blank();
    EXPECT_EQ(rule.get_offset_details(d, days), 3);
    rule.set_offset_last();
    EXPECT_EQ(rule.get_offset_details(d, days), 2);

    // The lowest code a damaged text can hold has no negation, and its day
    // count does not fit: it reads as the most days there are.
    OmDateRepeat damaged;
    ASSERT_EQ(damaged.from_string("T=2@O=-9223372036854775808;"), static_cast<int>(OmErrC_ok));
    // The magnitude is read as 9223372036854775807: its last five digits, 75807, less 10 give the
    // 75797 seconds, and the days in front of them are cut to the int limit.
    EXPECT_EQ(damaged.get_offset_details(d, days), 1);
    EXPECT_EQ(days, 2147483647);
    EXPECT_EQ(d, OmDuration(75797));

    OmDateRepeat expression;
    expression.set_exp("Now +1 Day", false);
    expression.set_offset_duration(OmDuration(60));
    EXPECT_EQ(expression.get_offset_details(d, days), 4) << "expression rules always give 4";
}

TEST_F(RepeatModel, TypeChangesKeepWhatTheNewTypeUses)
{
    OmDateRepeat rule;
    rule.set_type(R::Repeat_Days);
    rule.set_interval(3);
    rule.set_at_times({OmDuration(32400)});
    rule.set_offset_duration(OmDuration(600));
    rule.set_range_end(utc(2026, 6, 1), false);
    rule.exclude_day(utc(2026, 1, 10, 14));

    // An interval counts units of its type, so 3 days does not turn into 3 weeks but goes back to
    // 1. The times and the offset (600 + 10) mean the same for weeks and stay.
    rule.set_type(R::Repeat_Weeks);
    EXPECT_EQ(rule.get_interval(), 1);
    EXPECT_EQ(rule.get_at_times().size(), 1u);
    EXPECT_EQ(rule.get_offset_code(), 610);
    EXPECT_TRUE(rule.get_days().empty());

    rule.set_type(R::Repeat_HMS);
    EXPECT_EQ(rule.get_interval(), 3600);
    EXPECT_TRUE(rule.get_at_times().empty());

    rule.set_type(R::Repeat_None);
    EXPECT_FALSE(rule.get_range_end().is_ok());
    EXPECT_EQ(rule.get_exclude().size(), 0);

    OmDateRepeat odd;
    // The types run from 0 to 8, so 9 is the first value past the end. Out of range on either side
    // becomes Repeat_None.
    odd.set_type_int(9);
    EXPECT_EQ(odd.get_type(), R::Repeat_None);
    odd.set_type_int(-1);
    EXPECT_EQ(odd.get_type(), R::Repeat_None);
}

TEST_F(RepeatModel, IntervalDaysAndTimes)
{
    OmDateRepeat rule;
    rule.set_type(R::Repeat_Days);
    rule.set_interval(3);
    rule.adjust_interval(-5);
    EXPECT_EQ(rule.get_interval(), 1);
    OmDateRepeat hms;
    hms.set_type(R::Repeat_HMS);
    hms.adjust_interval(-5);
    EXPECT_EQ(hms.get_interval(), 3600);

    // The order of a weekly rule's days follows the locale's first weekday, which outlives this
    // test. The checks before it is restored are EXPECTs, which carry on after a failure, so the
    // restoring line is still reached.
    const int first_day = omlocale()->get_firstday();
    omlocale()->set_firstday(1);
    OmDateRepeat weeks;
    weeks.set_type(R::Repeat_Weeks);
    weeks.set_days({9, 1, 1, 3});
    EXPECT_EQ(weeks.get_days(), (std::vector<int>{1, 3}));
    weeks.set_days({0, 6, 1});
    EXPECT_EQ(weeks.get_days(), (std::vector<int>{1, 6, 0})) << "week order from Monday";
    omlocale()->set_firstday(first_day);
    OmDateRepeat months;
    months.set_type(R::Repeat_Months);
    // The same list is only sorted for months: 9 is a day there, and the repeated 1 stays.
    months.set_days({9, 1, 1, 3});
    EXPECT_EQ(months.get_days(), (std::vector<int>{1, 1, 3, 9}));

    rule.set_at_times({OmDuration(32400), OmDuration(28800), OmDuration(32400), OmDuration(32400)});
    EXPECT_EQ(rule.get_at_times(), (std::vector<OmDuration>{OmDuration(28800), OmDuration(32400)}));
}

TEST_F(RepeatModel, SetDatesAndExpressions)
{
    OmDateRepeat rule;
    rule.set_range_end(utc(2026, 6, 1), false);
    // Sets the type as well as the dates. They are sorted, but unlike times of day a repeated one
    // is kept.
    rule.set_dateset({utc(2026, 3, 1), utc(2026, 2, 1), utc(2026, 2, 1)});
    EXPECT_EQ(rule.get_type(), R::Repeat_SetDates);
    EXPECT_EQ(rule.get_dateset(),
              (std::vector<OmDate>{utc(2026, 2, 1), utc(2026, 2, 1), utc(2026, 3, 1)}));
    EXPECT_TRUE(rule.get_range_end().is_ok()) << "the range stays";

    OmDateRepeat exp;
    exp.set_exp("Now +1 Day", false);
    exp.set_offset_exp("@TIME +1 Hour", false);
    EXPECT_EQ(exp.get_exp(), "Now +1 Day");
    exp.set_offset_exp("", false);
    EXPECT_EQ(exp.get_type(), R::Repeat_None);
    EXPECT_EQ(exp.get_exp(), "") << "an empty offset expression clears the start expression too";
}

TEST_F(RepeatModel, ExclusionsAndRepair)
{
    OmDateRepeat rule;
    rule.set_type(R::Repeat_Days);
    rule.exclude_day(utc(2026, 1, 10, 14));
    ASSERT_EQ(rule.get_exclude().size(), 1);
    EXPECT_TRUE(rule.is_excluded(utc(2026, 1, 10, 0, 0, 0)));
    EXPECT_TRUE(rule.is_excluded(utc(2026, 1, 10, 23, 59, 59)));
    EXPECT_FALSE(rule.is_excluded(utc(2026, 1, 11)));

    // Entries that ended 31 and 29 days ago: only the first goes.
    OmDateSet set;
    set.add(OmDateSlot(utc(2025, 12, 5), utc(2025, 12, 5, 8), false), 0);
    set.add(OmDateSlot(utc(2025, 12, 7), utc(2025, 12, 7, 8), false), 0);
    R::clean_exclude(set);
    EXPECT_EQ(set.size(), 1);

    OmDateRepeat appointment;
    FakeConfig start_end(caps(R::Range_StartEnd));
    appointment.set_type(R::Repeat_Days);
    appointment.set_at_times({OmDuration(32400)});
    // Repair adds what the owner needs: with a start and an end, the rule gets a length of one
    // hour, 3600 + 10. Repairing it again for a day-level owner takes the times and the offset
    // away.
    appointment.initialise(&start_end);
    EXPECT_EQ(appointment.get_offset_code(), 3610);

    FakeConfig prayer(caps(R::Range_Point, R::Level_Day));
    appointment.initialise(&prayer);
    EXPECT_TRUE(appointment.get_at_times().empty());
    EXPECT_EQ(appointment.get_offset_code(), 0);
}

// Rules are copied and repaired for every entry copied; one that excludes
// nothing has no use for the time.
TEST_F(RepeatModel, RepairReadsTheClockOnlyForExclusions)
{
    const std::int64_t now = utc(2026, 1, 5, 8).get_time_t() * 1000000;
    int reads = 0;
    // Counts the reads. It is in place before the rule is built, so reads made while constructing,
    // setting the type or copying would show too.
    OmDateUtils::set_clock([now, &reads] {
        ++reads;
        return now;
    });
    FakeConfig start_end(caps(R::Range_StartEnd));
    OmDateRepeat rule;
    rule.set_type(R::Repeat_Days);
    rule.initialise(&start_end);
    OmDateRepeat copy(rule);
    copy.initialise(&start_end);
    OmDateSet empty;
    R::clean_exclude(empty);
    EXPECT_EQ(reads, 0);

    rule.exclude_day(utc(2026, 1, 10));
    EXPECT_GT(reads, 0);
    EXPECT_EQ(rule.get_exclude().size(), 1);
}

TEST_F(RepeatModel, DayCodesAndSpacing)
{
    bool weekday_form = false;
    int a = 0;
    int b = 0;
    // A day of the year is (2 * month + 1) * 100 + day, both from 0, so 514 is month 2, day 14. In
    // the weekday form, 5021 less 5000 is 21: week 2, weekday 1.
    R::from_yearday(514, weekday_form, a, b);
    EXPECT_FALSE(weekday_form);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 14);
    R::from_yearday(5021, weekday_form, a, b);
    EXPECT_TRUE(weekday_form);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The tens digit is the week plus 4 and the units digit the weekday: 95 is week 5, weekday 5,
    // and week 1, weekday 2 gives 52.
    EXPECT_EQ(R::from_weekday_of_month(95), std::make_pair(5, 5));
    EXPECT_EQ(R::to_weekday_of_month(1, 2), 52);
    // Day -1 counts back from the end of month 1: 300 - 1 = 299. Month bases lie 200 apart, which
    // leaves room below each for such days.
    EXPECT_EQ(R::to_yearday(-1, 1), 299);

    OmDateRepeat weeks;
    weeks.set_type(R::Repeat_Weeks);
    EXPECT_DOUBLE_EQ(weeks.days_between(), 7);
    weeks.set_days({1, 3, 5});
    EXPECT_DOUBLE_EQ(weeks.days_between(), 2);
    OmDateRepeat none;
    EXPECT_DOUBLE_EQ(none.days_between(), 3650);
}

} // namespace
