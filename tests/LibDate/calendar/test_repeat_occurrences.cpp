// Occurrences of day to year rules that only a calendar walk gets right:
// month ends, the order of days in a period, absent fifth weekdays, yearly
// weekdays of a month, the first occurrence after a start that is none, and
// local times across changes of the clocks (New York).
#include "repeatfixture.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

#include <memory>

namespace
{

using R = OmDateRepeat;

// Runs rules through generate_slots and compares the starts with lists written out by hand. The
// table tests hand rows of rule text, seed and range to run(), which builds the rule for an owner
// that holds a point in time and compares local readings to the minute. A second fixture reuses
// all this in New York time and also compares GMT seconds, since a local reading can skip or
// repeat an hour. In the rule texts T is the type, N the interval, D the days and A the times in
// seconds after midnight.
std::vector<std::string> starts(const std::vector<OmDateSlot>& list)
{
    std::vector<std::string> out;
    for (const OmDateSlot& s : list) {
        out.push_back(s.m_start.to_string("%Y-%m-%d %H:%M"));
    }
    return out;
}

struct Case {
    std::string text;
    // An occurrence to step on from, or a blank slot. It comes back as the first result even when
    // it lies before the range: a seed on 6 January heads the list for a range that starts on the
    // 10th.
    OmDateSlot seed;
    // The start itself counts: daily at 09:00 from 5 January 09:00 begins with that very moment,
    // while a start at 10:00 begins on the 6th.
    OmDateSlot range;
    std::vector<std::string> expected;
    const char* note;
};

class RepeatOccurrences : public RepeatFixture
{
protected:
    // A failing generate_slots leaves this function through ASSERT, so the table's later rows are
    // not tried. A wrong list is only an EXPECT, and the loop goes on; the note and the rule text
    // tell which row it was.
    void run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            FakeConfig config(caps(R::Range_Point));
            OmDateRepeat rule = rule_with(caps(R::Range_Point), c.text);
            std::vector<OmDateSlot> out;
            ASSERT_EQ(rule.generate_slots(c.seed, c.range, 20, &config, out),
                      static_cast<int>(OmErrC_ok));
            EXPECT_EQ(starts(out), c.expected) << c.note << " " << c.text;
        }
    }
    static OmDateSlot from(const OmDate& start, const OmDate& end)
    {
        return OmDateSlot(start, end, false);
    }
    static OmDateSlot at(const OmDate& d) { return OmDateSlot(d, d, false); }
    // No seed: the rule has to find its first occurrence from the start of the range by itself.
    const OmDateSlot none{OmDate::C_Blank, OmDate::C_Blank, false};
};

// The day is worked out from the rule for every month, not from the occurrence before. Index 30,
// the 31st, gives 28 February and then 31 March again; stepping on from the 28th would lose the
// month ends for good.
TEST_F(RepeatOccurrences, DaysPastAMonthsEndAreItsLastDay)
{
    // Year codes are (2 * month + 1) * 100 + day, from 0: 328 is 29 February, which falls on the
    // 28th in common years, and 130 and 729 are 31 January and 30 April. With N=2 a seed in
    // December goes on to February, April and June, so the shortened February does not shift the
    // later ones.
    run({
        {"T=4@N=1@D=30@A=32400;",
         none,
         from(utc(2026, 1, 1), utc(2026, 7, 1)),
         {"2026-01-31 09:00", "2026-02-28 09:00", "2026-03-31 09:00", "2026-04-30 09:00",
          "2026-05-31 09:00", "2026-06-30 09:00"},
         "every month on the 31st"},
        {"T=4@N=1@D=28@A=32400;",
         none,
         from(utc(2026, 1, 1), utc(2026, 4, 1)),
         {"2026-01-29 09:00", "2026-02-28 09:00", "2026-03-29 09:00"},
         "every month on the 29th"},
        {"T=4@N=1@D=29;",
         none,
         from(utc(2028, 1, 1), utc(2028, 4, 1)),
         {"2028-01-30 00:00", "2028-02-29 00:00", "2028-03-30 00:00"},
         "every month on the 30th in a leap year"},
        {"T=4@N=1@D=30@A=32400;",
         at(utc(2026, 1, 31, 9)),
         from(utc(2026, 1, 1), utc(2026, 5, 1)),
         {"2026-01-31 09:00", "2026-02-28 09:00", "2026-03-31 09:00", "2026-04-30 09:00"},
         "stepping on from the 31st"},
        {"T=4@N=2@D=30@A=32400;",
         at(utc(2025, 12, 31, 9)),
         from(utc(2025, 12, 31, 9), utc(2026, 7, 1)),
         {"2025-12-31 09:00", "2026-02-28 09:00", "2026-04-30 09:00", "2026-06-30 09:00"},
         "every other month on the 31st"},
        {"T=5@N=1@D=328@A=32400;",
         none,
         from(utc(2024, 1, 1), utc(2029, 1, 1)),
         {"2024-02-29 09:00", "2025-02-28 09:00", "2026-02-28 09:00", "2027-02-28 09:00",
          "2028-02-29 09:00"},
         "every year on 29 February"},
        {"T=5@N=1@D=130,729;",
         none,
         from(utc(2026, 1, 1), utc(2027, 2, 1)),
         {"2026-01-31 00:00", "2026-04-30 00:00", "2027-01-31 00:00"},
         "every year on 31 January and 30 April"},
    });
}

// Without a seed the range start need not match the rule, and it must not show up as an
// occurrence: Tuesdays from Saturday the 10th begin on the 13th. The interval counts from the
// first real occurrence, so every other Thursday from Wednesday 7 January gives the 8th, then the
// 22nd. With a seed its own weeks count: 6 January with N=2 leads to the 20th, and the 13th is
// passed although it is the first Tuesday in the range.
TEST_F(RepeatOccurrences, FirstOccurrenceIsTheFirstTheRuleDescribes)
{
    // Saturday 10 January 2026; Tuesday 6 January is before it.
    run({
        {"T=3@N=1@D=2@A=32400,61200;",
         none,
         from(utc(2026, 1, 10, 10), utc(2026, 1, 21)),
         {"2026-01-13 09:00", "2026-01-13 17:00", "2026-01-20 09:00", "2026-01-20 17:00"},
         "Tuesdays 09:00 and 17:00 from a Saturday"},
        {"T=3@N=1@D=2@A=32400,61200;",
         at(utc(2026, 1, 6, 9)),
         from(utc(2026, 1, 10, 10), utc(2026, 1, 21)),
         {"2026-01-06 09:00", "2026-01-13 09:00", "2026-01-13 17:00", "2026-01-20 09:00",
          "2026-01-20 17:00"},
         "the same with a seed in the past"},
        {"T=3@N=1@D=4@A=32400;",
         none,
         from(utc(2026, 1, 7), utc(2026, 1, 23)),
         {"2026-01-08 09:00", "2026-01-15 09:00", "2026-01-22 09:00"},
         "weekly on Thursday from a Wednesday"},
        {"T=3@N=2@D=4@A=32400;",
         none,
         from(utc(2026, 1, 7), utc(2026, 2, 6)),
         {"2026-01-08 09:00", "2026-01-22 09:00", "2026-02-05 09:00"},
         "every other Thursday from a Wednesday"},
        {"T=3@N=2@D=2@A=32400;",
         at(utc(2026, 1, 6, 9)),
         from(utc(2026, 1, 10, 10), utc(2026, 2, 4)),
         {"2026-01-06 09:00", "2026-01-20 09:00", "2026-02-03 09:00"},
         "every other Tuesday keeps the seed's weeks"},
        {"T=4@N=1@D=14@A=32400;",
         none,
         from(utc(2026, 1, 20), utc(2026, 3, 20)),
         {"2026-02-15 09:00", "2026-03-15 09:00"},
         "monthly on the 15th from the 20th"},
        {"T=2@N=1@A=32400;",
         none,
         from(utc(2026, 1, 5, 9), utc(2026, 1, 7, 12)),
         {"2026-01-05 09:00", "2026-01-06 09:00", "2026-01-07 09:00"},
         "a range start that is an occurrence is the first"},
        {"T=2@N=1@A=32400;",
         none,
         from(utc(2026, 1, 5, 10), utc(2026, 1, 7, 12)),
         {"2026-01-06 09:00", "2026-01-07 09:00"},
         "daily from after the day's time"},
    });
}

// The month comes from the code, not from where the search starts. From June the next February is
// in the following year, and the weekday has to be looked up there.
TEST_F(RepeatOccurrences, YearlyWeekdayOfAMonthIsFoundInThatMonth)
{
    // 392 is February's base 300 plus 92: 9 - 4 = 5 for the last week and 2 for Tuesday. The date
    // moves from year to year, from 23 February 2027 to the 29th in 2028, so adding a year to the
    // previous occurrence would miss it. 552 is March's 500 plus 52, the second Tuesday.
    run({
        {"T=5@N=1@D=392@A=32400;",
         none,
         from(utc(2026, 6, 10), utc(2029, 12, 31)),
         {"2027-02-23 09:00", "2028-02-29 09:00", "2029-02-27 09:00"},
         "last Tuesday of February from June"},
        {"T=5@N=1@D=392@A=32400;",
         at(utc(2026, 2, 24, 9)),
         from(utc(2026, 2, 24, 9), utc(2028, 12, 31)),
         {"2026-02-24 09:00", "2027-02-23 09:00", "2028-02-29 09:00"},
         "stepping on from last February's"},
        {"T=5@N=1@D=552;",
         none,
         from(utc(2026, 6, 10), utc(2028, 12, 31)),
         {"2027-03-09 00:00", "2028-03-14 00:00"},
         "2nd Tuesday of March from June"},
    });
}

// Codes must become dates before they are sorted, and anew for each month, since a day counted
// from the end moves against one counted from the start.
TEST_F(RepeatOccurrences, MonthDaysAreTakenInDateOrder)
{
    // For D=27,-2 February 2026 has 28 days: -2 is the 27th and index 27 the 28th, so the second
    // code comes first. In March they are the 30th and the 28th, the other way round.
    run({
        {"T=4@N=1@D=-1,5@A=32400;",
         at(utc(2026, 1, 6, 9)),
         from(utc(2026, 1, 6, 9), utc(2026, 4, 1)),
         {"2026-01-06 09:00", "2026-01-31 09:00", "2026-02-06 09:00", "2026-02-28 09:00",
          "2026-03-06 09:00", "2026-03-31 09:00"},
         "the last day and the 6th"},
        {"T=4@N=1@D=5,-1@A=32400;",
         none,
         from(utc(2026, 1, 1), utc(2026, 3, 1)),
         {"2026-01-06 09:00", "2026-01-31 09:00", "2026-02-06 09:00", "2026-02-28 09:00"},
         "written the other way round"},
        {"T=4@N=1@D=27,-2;",
         none,
         from(utc(2026, 2, 1), utc(2026, 4, 1)),
         {"2026-02-27 00:00", "2026-02-28 00:00", "2026-03-28 00:00", "2026-03-30 00:00"},
         "the 28th and the day before the last swap places in February"},
    });
}

// A month without the weekday gives no occurrence, and the search goes on to the next month that
// has it. It must neither stop there nor fall back to the fourth week.
TEST_F(RepeatOccurrences, MonthsWithoutAFifthWeekdayArePassed)
{
    // 84 is week 8 - 4 = 4, the fifth, on weekday 4, Thursday; 94 is the last Thursday. In April
    // 2026 both are the 30th, which must appear once and not twice.
    run({
        {"T=4@N=1@D=84@A=32400;",
         at(utc(2026, 1, 29, 9)),
         from(utc(2026, 1, 29, 9), utc(2027, 1, 1)),
         {"2026-01-29 09:00", "2026-04-30 09:00", "2026-07-30 09:00", "2026-10-29 09:00",
          "2026-12-31 09:00"},
         "fifth Thursday"},
        {"T=4@N=1@D=84@A=32400;",
         none,
         from(utc(2026, 2, 1), utc(2026, 8, 1)),
         {"2026-04-30 09:00", "2026-07-30 09:00"},
         "fifth Thursday from a month without one"},
        {"T=4@N=1@D=94,84;",
         none,
         from(utc(2026, 2, 1), utc(2026, 5, 1)),
         {"2026-02-26 00:00", "2026-03-26 00:00", "2026-04-30 00:00"},
         "last and fifth Thursday fall together in April"},
    });
}

// Rules in the computer's local time, in New York.
class RepeatLocalTime : public RepeatOccurrences
{
protected:
    void SetUp() override
    {
        // The zone is in force before the base fixture sets itself up. TearDown goes in reverse:
        // the locale's setting first, then the base fixture, and the zone last.
        m_tz.reset(new omdatetest::TzScope("America/New_York"));
        RepeatOccurrences::SetUp();
        m_savedLocal = omlocale()->get_local_timezone();
        omlocale()->set_local_timezone(-36000);
    }
    void TearDown() override
    {
        omlocale()->set_local_timezone(m_savedLocal);
        RepeatOccurrences::TearDown();
        m_tz.reset();
    }
    // A local wall-clock time; months and days from 1.
    static OmDate local(int y, int mo, int d, int h = 0, int mi = 0)
    {
        // OmDate takes months and days from 0, so callers can write ordinary calendar dates.
        return OmDate(y, mo - 1, d - 1, h, mi, 0, 0, OmDate::C_LocalTime);
    }
    // Held by pointer so that the zone outlasts SetUp and ends exactly where TearDown resets it.
    std::unique_ptr<omdatetest::TzScope> m_tz;
    int m_savedLocal = 0;
};

// Rules by the day or longer keep the wall-clock time, whatever number of hours lies between two
// occurrences; only the hourly rule counts elapsed time.
TEST_F(RepeatLocalTime, SpringChangeNeitherStopsNorBendsTheRule)
{
    // The clocks go from 02:00 to 03:00 on Sunday 8 March 2026.
    run({
        {"T=2@N=1@A=32400;",
         at(local(2026, 3, 6, 9)),
         from(local(2026, 3, 6, 9), local(2026, 3, 10, 12)),
         {"2026-03-06 09:00", "2026-03-07 09:00", "2026-03-08 09:00", "2026-03-09 09:00",
          "2026-03-10 09:00"},
         "daily at 09:00 stays at 09:00"},
        {"T=3@N=1@D=0@A=81000;",
         none,
         from(local(2026, 2, 25), local(2026, 3, 20)),
         {"2026-03-01 22:30", "2026-03-08 22:30", "2026-03-15 22:30"},
         "Sundays at 22:30 over the change"},
        {"T=4@N=1@D=30@A=32400;",
         none,
         from(local(2026, 1, 1), local(2026, 5, 1)),
         {"2026-01-31 09:00", "2026-02-28 09:00", "2026-03-31 09:00", "2026-04-30 09:00"},
         "month ends over the change"},
    });
    // Hourly from the eve of the change: one hour apart to the end of the
    // range (each time shown in the offset of its own day).
    FakeConfig hours(caps(R::Range_Point));
    OmDateRepeat hourly = rule_with(caps(R::Range_Point), "T=1@N=3600;");
    std::vector<OmDateSlot> out;
    const OmDate eve = local(2026, 3, 7, 21, 15);
    hourly.generate_slots(at(eve), from(eve, local(2026, 3, 8, 6)), 20, &hours, out);
    std::vector<std::int64_t> gmt;
    for (const OmDateSlot& s : out) {
        gmt.push_back(s.m_start.get_time_t());
    }
    std::vector<std::int64_t> expected;
    // 21:15 on the eve is 02:15 GMT. The range ends at 06:00 local, by then 10:00 GMT, so the last
    // of the eight is 09:15. Local readings would jump from 01:15 to 03:15, which is why GMT
    // seconds are compared.
    for (int h = 2; h <= 9; ++h) {
        expected.push_back(utc(2026, 3, 8, h, 15).get_time_t());
    }
    EXPECT_EQ(gmt, expected) << "02:15 to 09:15 GMT";

    // Daily at 09:00 local is 14:00 GMT before the change and 13:00 after.
    FakeConfig config(caps(R::Range_Point));
    OmDateRepeat daily = rule_with(caps(R::Range_Point), "T=2@N=1@A=32400;");
    // From 14:00 GMT on the 7th to 13:00 on the 8th is 23 hours; a fixed step of 24 would land on
    // 10:00 local.
    const OmDate next = daily.next_date(local(2026, 3, 7, 9), &config);
    EXPECT_EQ(next.get_time_t(), utc(2026, 3, 8, 13).get_time_t());
}

TEST_F(RepeatLocalTime, AutumnChangeStepsByTheClock)
{
    // The clocks go from 02:00 back to 01:00 on Sunday 1 November 2026.
    FakeConfig config(caps(R::Range_Point));
    OmDateRepeat hourly = rule_with(caps(R::Range_Point), "T=1@N=3600;");
    std::vector<OmDateSlot> out;
    const OmDate start = local(2026, 10, 31, 23, 15);
    hourly.generate_slots(at(start), from(start, local(2026, 11, 1, 5)), 20, &config, out);
    ASSERT_EQ(out.size(), 7u) << "23:15, 00:15, 01:15 twice, 02:15 to 04:15";
    // 01:15 occurs twice on the local clock, an hour apart. A rule that stepped by the local
    // reading would give it once and leave a gap of 7200 seconds.
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i].m_start.get_time_t() - out[i - 1].m_start.get_time_t(), 3600) << i;
    }
    OmDateRepeat daily = rule_with(caps(R::Range_Point), "T=2@N=1@A=32400;");
    // The vector still holds the seven hourly results; exactly three are expected afterwards, so
    // generate_slots has to replace its contents and not append. From 31 October to 1 November is
    // a step of 25 hours.
    daily.generate_slots(at(local(2026, 10, 31, 9)),
                         from(local(2026, 10, 31, 9), local(2026, 11, 2, 12)), 20, &config, out);
    EXPECT_EQ(starts(out), (std::vector<std::string>{"2026-10-31 09:00", "2026-11-01 09:00",
                                                     "2026-11-02 09:00"}));
}

} // namespace
