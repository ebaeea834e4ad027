// Compiling rules into expressions and generating occurrence slots, against
// a fake owner calendar (workdays Monday to Friday, a weekend-only "Night"
// time type, optional holidays) and a clock fixed at Monday 5 January 2026.
#include "repeatfixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using R = OmDateRepeat;
using T = OmDateExpTerm;

class RepeatGenerate : public RepeatFixture
{
protected:
    static std::vector<std::string> texts(const std::vector<OmDateSlot>& list)
    {
        std::vector<std::string> out;
        for (const OmDateSlot& s : list) {
            out.push_back(slot_text(s));
        }
        return out;
    }

    static OmDateRepeat daily_at(int hour, int capability)
    {
        OmDateRepeat rule;
        FakeConfig config(capability);
        rule.initialise(&config);
        rule.set_type(R::Repeat_Days);
        rule.set_at_times({OmDuration(hour * 3600)});
        return rule;
    }
};

// An expected expression, term by term: Exp()(T::AddDay, 1).at(9, 0).
struct Exp {
    Exp& operator()(T::E_Type type, int value = 0, const char* tag = "")
    {
        e.add_term(type, value, tag);
        return *this;
    }
    // The three terms that set a time of day.
    Exp& at(int hour, int minute)
    {
        return (*this)(T::SetHour, hour)(T::SetMinute, minute)(T::SetSecond, 0);
    }
    // Lets a finished chain stand where an OmDateExp is expected, as in the case tables. It
    // returns a copy, since the chained Exp is a temporary that ends with the statement.
    operator OmDateExp() const { return e; }
    OmDateExp e;
};

// Point slots (start and end the same) at the given times.
std::vector<std::string> points(std::initializer_list<const char*> times)
{
    // Builds the text slot_text gives for a slot without length, such as 2026-01-05
    // 09:00..2026-01-05 09:00.
    std::vector<std::string> out;
    for (const char* t : times) {
        out.push_back(std::string(t) + ".." + t);
    }
    return out;
}

TEST_F(RepeatGenerate, CompilesStepExpressions)
{
    FakeConfig config(caps(R::Range_Point));
    // Times of day are seconds from midnight: 32400 is 09:00, 64800 is 18:00, 30600 is 08:30. The
    // first case shows how several times compile: one branch sets 18:00 on the same day, and only
    // the other adds two days and goes back to 09:00. Weekdays 1 and 4 work alike, with the week
    // added only on the way back to 1. In a yearly rule 514 becomes day 14 with month value 2, and
    // 5021 becomes week 2 and weekday 1.
    const struct {
        std::string text;
        OmDateExp expected;
        // Null compiles without an owner. The table has T=1@N=5400@W=1 both ways: with the config
        // the step ends in a workday term, without it only the seconds are left.
        const OmRepeatConfig* config;
    } cases[] = {
        {"T=2@N=2@A=32400,64800;",
         Exp()(T::GroupStart).at(18, 0)(T::GroupOr)(T::AddDay, 2).at(9, 0)(T::GroupEnd), &config},
        {"T=2@N=1;", Exp().at(0, 0)(T::AddDay, 1), &config},
        {"T=3@N=1@D=1,4@A=30600;",
         Exp()(T::GroupStart)(T::SetWeekday, 4)(T::GroupOr)(T::AddWeek, 1)(T::SetWeekday,
                                                                           1)(T::GroupEnd)
             .at(8, 30),
         &config},
        {"T=4@N=1@D=52@A=0;", Exp()(T::AddMonth, 1)(T::SetWeekday, 52).at(0, 0), &config},
        {"T=5@N=2@D=5021@A=0;", Exp()(T::AddYear, 2)(T::SetWeek, 2)(T::SetWeekday, 1).at(0, 0),
         &config},
        {"T=5@N=1@D=514@A=0;", Exp()(T::AddYear, 1)(T::SetDay, 14)(T::SetMonth, 2).at(0, 0),
         &config},
        {"T=1@N=5400@W=1;", Exp()(T::AddSecond, 5400)(T::AddWorkday), &config},
        {"T=2@N=1@A=0@W=-4;", Exp()(T::AddDay, 1).at(0, 0)(T::FixedWorkday, 0, "Night"), &config},
        {"T=3@N=1@D=1@A=0@W=1000000004;",
         Exp()(T::AddWeek, 1)(T::AddWorkday, 0, "Night")(T::SetWeekday, 1).at(0, 0), &config},
        {"T=0;", Exp()(T::AddDay, 3650)(T::AddSecond), &config},
        {"T=7@S=" + digits(utc(2025, 1, 1)) + ";", Exp()(T::GroupStart)(T::GroupEnd), &config},
        {"T=3@N=1@A=0;", Exp().at(0, 0), &config},
        {"T=1@N=5400@W=1;", Exp()(T::AddSecond, 5400), nullptr},
        {"T=2@N=1@A=32400@W=14;", Exp()(T::AddDay, 1).at(9, 0)(T::AddWorkday, 0, "Night"), &config},
    };
    for (const auto& c : cases) {
        OmDateRepeat rule;
        rule.initialise(&config);
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok)) << c.text;
        rule.populate_expressions(c.config);
        EXPECT_TRUE(rule.get_expr() == c.expected) << c.text << "\n got: " << rule.expr_to_string()
                                                   << "\nwant: " << c.expected.to_string();
        // State 1 means the expressions are compiled; generating slots later takes the state to 2.
        EXPECT_EQ(rule.get_state(), 1);
    }
}

TEST_F(RepeatGenerate, CompilesOffsetExpressions)
{
    // The offset numbers, taken apart: 7210 less 10 is 7200 seconds, added for an appointment and
    // subtracted for a task. The larger negative ones hold a time of day and a count of days:
    // 161210 less 10 is 161200, which is 1 day and 61200 seconds, so 17:00; 232410 gives 2 days
    // and 32400 seconds, so 09:00. Here too the capability decides whether the days go forward or
    // back.
    const struct {
        int capability;
        std::string text;
        OmDateExp expected;
        const char* note;
    } cases[] = {
        {caps(R::Range_StartDue), "T=2@N=1@O=7210;",
         Exp()(T::Relative, 0, "TIME")(T::AddSecond, -7200),
         "a task's start-after lies before its due date"},
        {caps(R::Range_StartEnd), "T=2@N=1@O=7210;",
         Exp()(T::Relative, 0, "TIME")(T::AddSecond, 7200),
         "an appointment's end lies after its start"},
        {caps(R::Range_StartEnd), "T=2@N=1@O=-161210;",
         Exp()(T::Relative, 0, "TIME")(T::AddDay, 1).at(17, 0), "17:00 one day after"},
        {caps(R::Range_StartDue), "T=2@N=1@O=-232410;",
         Exp()(T::Relative, 0, "TIME")(T::AddDay, -2).at(9, 0), "09:00 two days before"},
        {caps(R::Range_StartDue), "T=2@N=1@O=-32410;", Exp()(T::Relative, 0, "TIME").at(9, 0),
         "the same day: no day step"},
        {caps(R::Range_StartDue), "T=2@N=1@O=0;", Exp()(T::Relative, 0, "LAST"),
         "end of the last repeat"},
        {caps(R::Range_StartDue), "T=2@N=1@O=2;", Exp()(T::Yesterday), "blank"},
    };
    for (const auto& c : cases) {
        const OmDateRepeat read = rule_with(c.capability, c.text);
        // Compiled on a copy, so the offset and the owner's kind of range have to survive copying.
        OmDateRepeat rule(read);
        rule.populate_expressions(nullptr);
        EXPECT_TRUE(rule.get_offset_expr() == c.expected)
            << c.note << "\n got: " << rule.offexpr_to_string()
            << "\nwant: " << c.expected.to_string();
    }

    // An offset expression text counts from the occurrence only with the
    // relative marker.
    OmDateRepeat expression =
        rule_with(caps(R::Range_StartEnd), "T=6@Y=\"+1 Week\"@Z=\"@TIME +2 Hour\";");
    expression.populate_expressions(nullptr);
    EXPECT_EQ(expression.get_offset_expr().get_relative(), "TIME");
    expression.set_offset_exp("+2 Hour", false);
    expression.populate_expressions(nullptr);
    EXPECT_EQ(expression.get_offset_expr().get_relative(), "");
}

TEST_F(RepeatGenerate, GeneratesSequences)
{
    const OmDate mon = utc(2026, 1, 5);
    const OmDateSlot week(mon, utc(2026, 1, 9, 23, 59), false);
    const OmDateSlot seed(utc(2026, 1, 5, 9), utc(2026, 1, 5, 9), false);
    // With a blank seed the list opens with the first occurrence found in the range; with a real
    // seed it opens with the seed itself.
    const OmDateSlot none(OmDate::C_Blank, OmDate::C_Blank, false);
    FakeConfig point(caps(R::Range_Point));
    FakeConfig holiday(caps(R::Range_Point));
    // A Tuesday, so rules that look at workdays go from Monday the 12th to Wednesday the 14th.
    holiday.add_holiday(utc(2026, 1, 13));
    FakeConfig week_off(caps(R::Range_Point));
    // Monday to Friday off, and with the weekend the whole week has no workday. The rule with W=3
    // then drops the 12th, while the one without a workday kind keeps it.
    for (int day = 12; day <= 16; ++day) {
        week_off.add_holiday(utc(2026, 1, day));
    }
    FakeConfig idle(caps(R::Range_Point));
    idle.m_noWorkdays = true;

    struct Case {
        std::string text;
        OmDateSlot seed;
        OmDateSlot range;
        int count;
        const FakeConfig* config;
        std::vector<std::string> expected;
        const char* note;
    };
    // Two cases worked through. Daily at 09:00 with W=1 and the holiday on the 13th: Friday the
    // 9th stands, Saturday the 10th moves to Monday the 12th, Tuesday the 13th moves to Wednesday
    // the 14th, and the 15th at 09:00 lies past the range end at midnight. Weekly on Saturday with
    // W=1: the Saturdays 10, 17, 24 and 31 January become the Mondays 12, 19 and 26 January and 2
    // February, so the last one falls in another month than the day it came from.
    const Case cases[] = {
        {"T=2@N=1@A=32400;", seed, week, 10, &point,
         points({"2026-01-05 09:00", "2026-01-06 09:00", "2026-01-07 09:00", "2026-01-08 09:00",
                 "2026-01-09 09:00"}),
         "daily, seed first"},
        {"T=2@N=1@A=32400;", seed, week, 3, &point,
         points({"2026-01-05 09:00", "2026-01-06 09:00", "2026-01-07 09:00"}),
         "count includes the seed"},
        {"T=2@N=1@A=32400@E=" + digits(utc(2026, 1, 7, 12)) + ";", seed, week, 10, &point,
         points({"2026-01-05 09:00", "2026-01-06 09:00", "2026-01-07 09:00"}), "rule range end"},
        {"T=2@N=1@A=32400@B=" + digits(utc(2026, 1, 7)) + ";", seed, week, 10, &point,
         points({"2026-01-05 09:00", "2026-01-07 09:00", "2026-01-08 09:00", "2026-01-09 09:00"}),
         "rule range start skips generated slots, not the seed"},
        {"T=3@N=1@D=1,4@A=30600;", none, OmDateSlot(mon, utc(2026, 1, 18), false), 10, &point,
         points({"2026-01-05 08:30", "2026-01-08 08:30", "2026-01-12 08:30", "2026-01-15 08:30"}),
         "weekly on Monday and Thursday"},
        {"T=4@N=1@D=-1;", none, OmDateSlot(mon, utc(2026, 5, 1), false), 10, &point,
         points({"2026-01-31 00:00", "2026-02-28 00:00", "2026-03-31 00:00", "2026-04-30 00:00"}),
         "monthly on the last day, the range start's month included"},
        {"T=2@N=1@A=32400@W=1;", none, OmDateSlot(utc(2026, 1, 9), utc(2026, 1, 14), false), 10,
         &point, points({"2026-01-09 09:00", "2026-01-12 09:00", "2026-01-13 09:00"}),
         "next workday moves Saturday to Monday"},
        {"T=2@N=1@A=32400@W=1;", none, OmDateSlot(utc(2026, 1, 9), utc(2026, 1, 15), false), 10,
         &holiday, points({"2026-01-09 09:00", "2026-01-12 09:00", "2026-01-14 09:00"}),
         "a holiday is no workday"},
        {"T=2@N=1@A=32400@W=2;", none, OmDateSlot(utc(2026, 1, 9), utc(2026, 1, 15), false), 10,
         &holiday, points({"2026-01-09 09:00", "2026-01-12 09:00", "2026-01-14 09:00"}),
         "only workdays skips the weekend and the holiday"},
        {"T=2@N=1@A=32400@W=14;", none, OmDateSlot(utc(2026, 1, 9), utc(2026, 1, 25), false), 10,
         &point,
         points({"2026-01-10 09:00", "2026-01-11 09:00", "2026-01-17 09:00", "2026-01-18 09:00",
                 "2026-01-24 09:00"}),
         "next workday of the weekend time type moves Monday to Saturday"},
        {"T=3@N=1@D=1@A=32400;", none, OmDateSlot(mon, utc(2026, 2, 1), false), 10, &week_off,
         points({"2026-01-05 09:00", "2026-01-12 09:00", "2026-01-19 09:00", "2026-01-26 09:00"}),
         "weekly on Monday ignores the calendar without a workday kind"},
        {"T=3@N=1@D=1@A=32400@W=3;", none, OmDateSlot(mon, utc(2026, 2, 1), false), 10, &week_off,
         points({"2026-01-05 09:00", "2026-01-19 09:00", "2026-01-26 09:00"}),
         "if available: a week without a workday is passed over"},
        {"T=2@N=1@A=32400@W=2;",
         none,
         OmDateSlot(mon, utc(2027, 1, 5), false),
         10,
         &idle,
         {},
         "only workdays in a calendar without any ends after the pass limit"},
        {"T=2@N=1@A=32400@W=1;",
         none,
         OmDateSlot(mon, utc(2027, 1, 5), false),
         10,
         &idle,
         {},
         "next workday in a calendar without any ends after the day limit"},
        {"T=2@N=1@A=32400@W=-4;", none, OmDateSlot(utc(2026, 1, 9), utc(2026, 1, 19), false), 10,
         &point,
         points({"2026-01-10 09:00", "2026-01-11 09:00", "2026-01-17 09:00", "2026-01-18 09:00"}),
         "only workdays of the weekend time type"},
        {"T=3@N=1@D=6@A=32400@W=2;",
         none,
         OmDateSlot(mon, utc(2026, 2, 5), false),
         10,
         &point,
         {},
         "only workdays, but every occurrence is on a Saturday"},
        {"T=3@N=1@D=6@A=32400@W=1;", none, OmDateSlot(mon, utc(2026, 2, 3), false), 10, &point,
         points({"2026-01-12 09:00", "2026-01-19 09:00", "2026-01-26 09:00", "2026-02-02 09:00"}),
         "every Saturday moved to the next workday"},
        {"T=2@N=1@A=32400@X=2026011020260111;", none,
         OmDateSlot(utc(2026, 1, 9, 10), utc(2026, 1, 13), false), 10, &point,
         points({"2026-01-12 09:00"}), "excluded weekend"},
        {"T=7@S=" + digits(utc(2026, 1, 6, 9)) + "," + digits(utc(2026, 1, 7, 9)) + "@X=20260107;",
         none, week, 10, &point, points({"2026-01-06 09:00"}),
         "an excluded date the step cannot leave ends the list"},
        {"T=0;", seed, week, 10, &point, points({"2026-01-05 09:00"}),
         "not repeating gives the seed only"},
    };
    for (const Case& c : cases) {
        OmDateRepeat rule;
        rule.initialise(c.config);
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok)) << c.text;
        std::vector<OmDateSlot> out;
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(rule.generate_slots(c.seed, c.range, c.count, c.config, out),
                  static_cast<int>(OmErrC_ok));
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(texts(out), c.expected) << c.note;
        // Generous for loaded and sanitizer builds; a runaway walk takes seconds.
        EXPECT_LT(took.count(), 1000.0) << c.note;
    }
}

TEST_F(RepeatGenerate, StopsAtTheCountLimit)
{
    FakeConfig point(caps(R::Range_Point));
    OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=1@N=60;");
    std::vector<OmDateSlot> out;
    // A year has 525600 minutes, far more than the 10000 allowed, so the count ends the list and
    // not the range.
    rule.generate_slots(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false),
                        OmDateSlot(utc(2026, 1, 5), utc(2027, 1, 5), false), 10000, &point, out);
    ASSERT_EQ(out.size(), 10000u);
    // With a blank seed the first occurrence is one step after the range start, at 00:01. The ten
    // thousandth is therefore 10000 minutes after the range start, 22:40 on 11 January.
    EXPECT_EQ(out.back().m_start, utc(2026, 1, 5) + OmDuration(10000 * 60));
}

TEST_F(RepeatGenerate, CachedGenerationStopsAtTheSharedLimit)
{
    FakeConfig point(caps(R::Range_Point));
    OmDateRepeat hourly = rule_with(caps(R::Range_Point), "T=1@N=3600;");
    const OmDateSlot seed(utc(2026, 1, 5, 8), utc(2026, 1, 5, 8), false);

    // The scheduler's look-ahead of five years holds far more hours than
    // the limit; the seed counts as one of them.
    R::set_global_range(OmDateSlot(utc(2026, 1, 5), utc(2031, 1, 5), false), 10000);
    ASSERT_EQ(hourly.generate(false, seed, &point), static_cast<int>(OmErrC_ok));
    ASSERT_EQ(hourly.get_slots().size(), 10000u);
    EXPECT_EQ(hourly.get_slots().front(), seed);
    // The seed is slot 1, so slot 10000 lies 9999 hours after it; the five years would hold 43824
    // hours.
    EXPECT_EQ(hourly.get_slots().back().m_start, utc(2026, 1, 5, 8) + OmDuration(9999LL * 3600));

    // A blank shared range runs from now with no end but the limit.
    R::set_global_range(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false), 3);
    hourly.generate(true, OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false), &point);
    // From now, in the user's zone: the hours after 08:00 UTC.
    std::vector<std::int64_t> starts;
    // Compared as time_t because the slots are in the user's zone and the expected times in UTC;
    // the same instant gives the same number.
    for (const OmDateSlot& slot : hourly.get_slots()) {
        starts.push_back(slot.m_start.get_time_t());
    }
    EXPECT_EQ(starts, (std::vector<std::int64_t>{utc(2026, 1, 5, 9).get_time_t(),
                                                 utc(2026, 1, 5, 10).get_time_t(),
                                                 utc(2026, 1, 5, 11).get_time_t()}));
}

TEST_F(RepeatGenerate, SharedRangeIsReadAsOnePair)
{
    // The scheduler's thread sets range and limit while a rule of the
    // interface thread reads them: a reader never sees one without the other.
    const OmDateSlot a(utc(2026, 1, 5), utc(2026, 2, 5), false);
    const OmDateSlot b(utc(2027, 1, 5), utc(2028, 1, 5), false);
    // Set before the writer starts, so that the reader's first look already finds one of the two
    // pairs.
    R::set_global_range(a, 1);
    std::atomic<bool> done(false);
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            R::set_global_range(i % 2 == 0 ? b : a, i % 2 == 0 ? 2 : 1);
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        OmDateSlot range;
        int limit = 0;
        R::get_global_range(range, limit);
        // Limit 1 belongs to a and limit 2 to b. Limit 1 with range b, for instance, would mean
        // the reader took the two from different writes.
        if (!((limit == 1 && range == a) || (limit == 2 && range == b))) {
            ++torn;
        }
    }
    // Joined before the count is checked: destroying a thread that is still joinable ends the
    // whole program.
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(RepeatGenerate, SlotShapesFollowTheOwner)
{
    const OmDateSlot none(OmDate::C_Blank, OmDate::C_Blank, false);
    const OmDateSlot range(utc(2026, 1, 5), utc(2026, 1, 8), false);

    FakeConfig due(caps(R::Range_StartDue));
    OmDateRepeat task = rule_with(caps(R::Range_StartDue), "T=2@N=1@A=32400@O=86410;");
    std::vector<OmDateSlot> out;
    // The due date steps daily at 09:00 and the start lies 86400 seconds, one day, before it.
    // After the seed due on the 6th comes the 7th with its start on the 6th; the next due date,
    // the 8th at 09:00, is past the range end at midnight.
    task.generate_slots(OmDateSlot(utc(2026, 1, 5, 9), utc(2026, 1, 6, 9), false),
                        OmDateSlot(OmDate::C_Blank, utc(2026, 1, 8), false), 10, &due, out);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"2026-01-05 09:00..2026-01-06 09:00",
                                                    "2026-01-06 09:00..2026-01-07 09:00"}))
        << "a task steps from its due date; a blank range start is now";

    FakeConfig start_end(caps(R::Range_StartEnd));
    OmDateRepeat appointment = rule_with(caps(R::Range_StartEnd), "T=2@N=1@A=32400@O=7210;");
    appointment.generate_slots(none, range, 10, &start_end, out);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"2026-01-05 09:00..2026-01-05 11:00",
                                                    "2026-01-06 09:00..2026-01-06 11:00",
                                                    "2026-01-07 09:00..2026-01-07 11:00"}))
        << "the first occurrence is the first at or after the range start";

    // An appointment whose repair did not run keeps the last-occurrence
    // offset: each slot runs from the previous occurrence.
    appointment.set_offset_last();
    appointment.invalidate();
    // The first slot has no occurrence before it, so it starts at the start of the range, 5
    // January 00:00.
    appointment.generate_slots(none, range, 10, &start_end, out);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"2026-01-05 00:00..2026-01-05 09:00",
                                                    "2026-01-05 09:00..2026-01-06 09:00",
                                                    "2026-01-06 09:00..2026-01-07 09:00"}));
}

TEST_F(RepeatGenerate, CachedGenerationUsesTheSharedRange)
{
    FakeConfig point(caps(R::Range_Point));
    OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=2@N=1@A=32400;");
    const OmDateSlot seed(utc(2026, 1, 5, 9), utc(2026, 1, 5, 9), false);

    // Range and limit are shared by all rules, not held by this one, so this step needs them unset
    // when the test begins. Without them generate succeeds yet makes no list.
    ASSERT_EQ(rule.generate(false, seed, &point), static_cast<int>(OmErrC_ok));
    EXPECT_NE(rule.get_state(), 2) << "no range set yet: nothing generated";

    R::set_global_range(OmDateSlot(utc(2026, 1, 5), utc(2026, 1, 8), false), -1);
    rule.generate(false, seed, &point);
    EXPECT_EQ(rule.get_slots().size(), 1u) << "a negative limit yields the seed only";
    EXPECT_EQ(rule.get_state(), 2);

    R::set_global_range(OmDateSlot(utc(2026, 1, 5), utc(2026, 1, 8), false), 10000);
    rule.generate(false, seed, &point);
    EXPECT_EQ(rule.get_slots().size(), 1u) << "current lists are kept without force";
    // A new shared range does not outdate lists that were already generated, so a caller that
    // changes it has to force the rule.
    rule.generate(true, seed, &point);
    // The 5th, 6th and 7th at 09:00; the 8th at 09:00 is after the range end at midnight.
    EXPECT_EQ(rule.get_slots().size(), 3u);

    // The back list runs from the rule's range start to the first slot.
    rule.set_range_start(utc(2026, 1, 1), false);
    // No force is needed here: changing the rule itself outdates its lists. The back list includes
    // the first slot, 5 January, as its last item.
    rule.generate(false, seed, &point);
    EXPECT_EQ(texts(rule.get_back_slots()),
              points({"2026-01-01 09:00", "2026-01-02 09:00", "2026-01-03 09:00",
                      "2026-01-04 09:00", "2026-01-05 09:00"}));
}

TEST_F(RepeatGenerate, FitsARuleToASeed)
{
    OmDateRepeat weekly = rule_with(caps(R::Range_Point), "T=3@N=1@D=1@A=32400;");
    const OmDateSlot wednesday(utc(2026, 1, 7, 14), utc(2026, 1, 7, 14), false);
    // True as the second argument only asks whether the rule would change; false makes the change.
    EXPECT_TRUE(weekly.apply_seed_slot(wednesday, true));
    EXPECT_EQ(weekly.get_days(), std::vector<int>{1}) << "checking changes nothing";
    EXPECT_TRUE(weekly.apply_seed_slot(wednesday, false));
    EXPECT_EQ(weekly.get_days(), std::vector<int>{3});
    EXPECT_EQ(weekly.get_at_times(), std::vector<OmDuration>{OmDuration(14 * 3600)});
    EXPECT_FALSE(weekly.apply_seed_slot(wednesday, true));

    OmDateRepeat two_times = rule_with(caps(R::Range_Point), "T=2@N=1@A=3600,7200;");
    // One seed cannot stand for two times of day, so nothing is fitted. The false here looks the
    // same as for a rule that fits already; a caller cannot tell the two apart by the result.
    EXPECT_FALSE(two_times.apply_seed_slot(wednesday, true));
    EXPECT_FALSE(two_times.apply_seed_slot(wednesday, false));

    OmDateRepeat task = rule_with(caps(R::Range_StartDue), "T=2@N=1@A=32400;");
    task.apply_seed_slot(OmDateSlot(utc(2026, 1, 5, 8), utc(2026, 1, 7, 17), false), false);
    OmDuration t;
    int days = 0;
    // The start at 08:00 on the 5th is two days before the due date on the 7th, so the offset is
    // kept as time 08:00 and 2 days, reported as kind 1.
    EXPECT_EQ(task.get_offset_details(t, days), 1) << "a task fits a time-of-day offset";
    EXPECT_EQ(t, OmDuration(8 * 3600));
    EXPECT_EQ(days, 2);

    OmDateRepeat appointment = rule_with(caps(R::Range_StartEnd), "T=2@N=1@A=32400;");
    appointment.apply_seed_slot(OmDateSlot(utc(2026, 1, 5, 9), utc(2026, 1, 5, 10, 30), false),
                                false);
    // Kind 0 is a plain length of time: 09:00 to 10:30 is 5400 seconds.
    EXPECT_EQ(appointment.get_offset_details(t, days), 0);
    EXPECT_EQ(t, OmDuration(5400));
}

TEST_F(RepeatGenerate, ApplyExpressionSkipsExclusions)
{
    OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=2@N=1@A=32400;");
    // The range ends at 00:00 on the 11th, yet the whole of that day is excluded: from Friday the
    // 9th the step passes over both days and lands on the 12th.
    rule.exclude_range(OmDateSlot(utc(2026, 1, 10), utc(2026, 1, 11), false));
    EXPECT_EQ(rule.next_date(utc(2026, 1, 9, 9), nullptr), utc(2026, 1, 12, 9));

    OmDateRepeat set_dates;
    set_dates.set_dateset({utc(2026, 2, 1, 9)});
    set_dates.exclude_day(utc(2026, 2, 1));
    // Getting the base back means there is no next date, so a caller that loops over next_date has
    // to stop when the result does not move on, or it never ends.
    EXPECT_EQ(set_dates.next_date(utc(2026, 1, 9, 9), nullptr), utc(2026, 1, 9, 9))
        << "a step that cannot leave an excluded date gives the base";

    // " Week 1 +3 Day" keeps the weekday position and moves three days on,
    // visiting the seven days of the first week in turn: with all of them
    // excluded the step never leaves them.
    OmDateRepeat cycle =
        rule_with(caps(R::Range_Point), "T=6@Y=\" Week 1 +3 Day\"@X=2026010420260110;");
    // The excluded days are 4 to 10 January. Steps of 3 in a week of 7 reach each day before one
    // repeats: counted from 0 they give 0, 3, 6, 2, 5, 1, 4 and then 0 again. Waiting for a day
    // outside the exclusions would never end.
    EXPECT_EQ(cycle.next_date(utc(2026, 1, 1, 9), nullptr), utc(2026, 1, 1, 9))
        << "a step that goes round among excluded dates gives the base";
    cycle.set_exclude(OmDateSet());
    // Without exclusions the same rule does step, to 4 January, so it was the excluded days that
    // held it at the base.
    EXPECT_EQ(cycle.next_date(utc(2026, 1, 1, 9), nullptr), utc(2026, 1, 4, 9));
}

} // namespace
