// Repeat rules under damaged or unusual input: stored blocks of every type,
// assignment between types, texts that must read back as written, huge
// counts and inputs whose search has to end quickly.
#include "repeatfixture.h"

#include "LibDate/calendar/omcalendarregister.h"

#include <chrono>
#include <climits>
#include <memory>

namespace
{

using R = OmDateRepeat;

class RepeatFaults : public RepeatFixture
{
protected:
    void SetUp() override
    {
        RepeatFixture::SetUp();
        om_register_calendar_classes();
    }

    static std::string stored(const OmObject& object)
    {
        std::string text;
        EXPECT_EQ(object.object_to_string(text, 0), static_cast<int>(OmErrC_ok));
        return text;
    }

    // A search that gives up must end in a small fraction of a second; the bound
    // leaves room for loaded machines and sanitizer builds, far below the
    // seconds a runaway walk takes.
    static constexpr double C_QuickMs = 1000.0;

    // Milliseconds one call takes.
    template <class F> static double millis(F f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
};

TEST_F(RepeatFaults, StoredBlocksOfEveryTypeReadBackWithTheirKeptLines)
{
    for (int type = 0; type <= 8; ++type) {
        // What the program writes for the type, plus a line no field reads.
        OmDateRepeat rule;
        rule.set_type_int(type);
        const std::string text = "{OmDateRepeat\n!r!" + rule.to_string() + "\n!zz!kept\n}\n";
        // Read into a fresh rule and into one that already repeats.
        for (const bool repeating_before : {false, true}) {
            OmDateRepeat back;
            if (repeating_before) {
                ASSERT_EQ(back.from_string("T=3@N=2@D=1@A=3600;"), static_cast<int>(OmErrC_ok));
            }
            ASSERT_EQ(back.object_from_string(text, 0), static_cast<int>(OmErrC_ok)) << text;
            EXPECT_EQ(back.get_type(), rule.get_type()) << text;
            EXPECT_EQ(stored(back), text)
                << "type " << type << " onto a repeating rule " << repeating_before;
        }
    }
}

TEST_F(RepeatFaults, AssigningAnyRuleOntoAnotherKeepsTheTarget)
{
    const char* const texts[] = {"T=0;", "T=8;", "T=2@N=1@A=32400;", "T=7@O=3610;"};
    for (const char* from : texts) {
        for (const char* onto : texts) {
            OmDateRepeat source;
            ASSERT_EQ(source.from_string(from), static_cast<int>(OmErrC_ok));
            // A target read from a stored block keeps a line no field reads.
            OmDateRepeat target;
            ASSERT_EQ(target.object_from_string(
                          std::string("{OmDateRepeat\n!r!") + onto + "\n!zz!kept\n}\n", 0),
                      static_cast<int>(OmErrC_ok));
            ASSERT_EQ(target.derived_assign(source, 0), static_cast<int>(OmErrC_ok));
            EXPECT_EQ(target.to_string(), source.to_string()) << from << " onto " << onto;
            target = source;
            EXPECT_TRUE(target == source) << from << " onto " << onto;
        }
    }
}

TEST_F(RepeatFaults, WrittenTextsReadBackTheSameWhateverTheRuleHeldBefore)
{
    const struct {
        const char* text;
        int capability;
    } cases[] = {
        {"T=2@N=0;", caps(R::Range_Point)},         {"T=1@N=0;", caps(R::Range_Point)},
        {"T=4@N=0@D=3;", caps(R::Range_StartEnd)},  {"T=2@N=1;", caps(R::Range_StartEnd)},
        {"T=2@N=1@O=10;", caps(R::Range_StartEnd)}, {"T=3@N=1@D=2;", caps(R::Range_StartDue)},
        {"T=7;", caps(R::Range_StartDue)},
    };
    for (const auto& c : cases) {
        // A rule that held other values: times, an offset, a workday kind,
        // a range and exclusions.
        OmDateRepeat rule =
            rule_with(c.capability,
                      "T=2@N=3@A=32400@O=7210@W=1@B=" + digits(utc(2026, 2, 1)) + "@X=20260210;");
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok)) << c.text;
        EXPECT_EQ(rule.to_string(), c.text);
        OmDateRepeat fresh = rule_with(c.capability, c.text);
        EXPECT_EQ(fresh.to_string(), c.text);
        EXPECT_TRUE(fresh == rule) << c.text;
    }
}

TEST_F(RepeatFaults, AnIntervalBeyond32BitsIsRefusedNotCut)
{
    const struct {
        const char* interval;
        bool reads;
    } cases[] = {
        {"2147483647", true},  {"-2147483648", true},           {"4294967295", false},
        {"2147483648", false}, {"-2147483649", false},          {"99999999999999999999", false},
        {"4294967298", false}, {"-9223372036854775808", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        const std::string rule_text = std::string("T=3@N=") + c.interval + "@D=1;";
        OmDateRepeat rule;
        const int r = rule.from_string(rule_text);
        EXPECT_EQ(isomwarn(r), !c.reads);
        if (c.reads) {
            EXPECT_EQ(std::to_string(rule.get_interval()), c.interval);
        }
        // Stored: the record does not read, rather than read as another rule
        // that the next save would write.
        const std::string text = "{OmDateRepeat\n!r!" + rule_text + "\n}\n";
        OmDateRepeat back;
        const int stored_r = back.object_from_string(text, 0);
        EXPECT_EQ(isomwarn(stored_r), !c.reads);
        if (!c.reads) {
            EXPECT_NE(omsysinfo_get().find(std::string("The repeat interval ") + c.interval),
                      std::string::npos)
                << omsysinfo_get();
        }
    }
}

TEST_F(RepeatFaults, SpacingOfHugeCountsDoesNotOverflow)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"T=3@N=2147483647@D=1;", 2147483647.0 * 7},
        {"T=4@N=2147483647@D=1,2;", static_cast<double>(2147483647LL * 30 / 2)},
        {"T=5@N=2147483647;", 2147483647.0 * 365},
        {"T=5@N=-2147483648;", -2147483648.0 * 365},
    };
    for (const auto& c : cases) {
        OmDateRepeat rule;
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok));
        EXPECT_DOUBLE_EQ(rule.days_between(), c.expected) << c.text;
    }
}

TEST_F(RepeatFaults, ExclusionsOverCenturiesEndTheSearchQuickly)
{
    OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=2@N=1@A=32400;");
    OmDateSet exclude;
    exclude.add(OmDateSlot(utc(2026, 1, 6), utc(2426, 1, 1), true), 0);
    rule.set_exclude(exclude);
    rule.invalidate();
    FakeConfig config(caps(R::Range_Point));
    OmDate next;
    EXPECT_LT(millis([&] { next = rule.next_date(utc(2026, 1, 5, 9), &config); }), C_QuickMs);
    EXPECT_EQ(next, utc(2426, 1, 1, 9)) << "the first day after the exclusion";

    OmDateRepeat::set_global_range(OmDateSlot(utc(2026, 1, 1), OmDate::C_Blank, false), 100);
    const OmDateSlot seed(utc(2026, 1, 5, 9), utc(2026, 1, 5, 9), false);
    EXPECT_LT(millis([&] { rule.generate(true, seed, &config); }), C_QuickMs);
}

TEST_F(RepeatFaults, LongExclusionsKeepTheRulesStep)
{
    FakeConfig config(caps(R::Range_Point));
    for (const char* text : {"T=3@N=3@D=1@A=32400;", "T=2@N=5@A=36000;", "T=4@N=7@D=30;",
                             "T=5@N=3@D=328@A=3600;", "T=1@N=600000;"}) {
        // The same rule without exclusions, stepped to past the exclusion.
        OmDateRepeat plain = rule_with(caps(R::Range_Point), text);
        const OmDate first = plain.get_type() == R::Repeat_HMS
                                 ? utc(2026, 1, 6, 9)
                                 : plain.first_occurrence(utc(2026, 1, 5), &config);
        OmDate expected = first;
        while (!(expected > utc(2150, 6, 30, 23, 59, 59))) {
            expected = plain.next_date(expected, &config);
        }
        OmDateRepeat rule = rule_with(caps(R::Range_Point), text);
        OmDateSet exclude;
        exclude.add(OmDateSlot(utc(2026, 1, 6), utc(2150, 6, 30, 23, 59, 59), true), 0);
        rule.set_exclude(exclude);
        rule.invalidate();
        OmDate next;
        EXPECT_LT(millis([&] { next = rule.next_date(first, &config); }), C_QuickMs) << text;
        EXPECT_EQ(next, expected) << text;
    }
}

TEST_F(RepeatFaults, RulesWithAThousandDaysAndTimesStepQuickly)
{
    // A damaged text may list any number of days and times.
    std::string year_days;
    std::string month_days;
    std::string times;
    for (int i = 0; i < 1000; ++i) {
        const int code =
            i % 3 == 0 ? i % 31 : (i % 3 == 1 ? -(i % 5) - 1 : 40 + 10 * (i % 6) + i % 7);
        year_days += (i ? "," : "") + std::to_string(100 + 200 * (i % 12) + code);
        month_days += (i ? "," : "") + std::to_string(code);
        times += (i ? "," : "") + std::to_string((i * 37) % 86400);
    }
    FakeConfig config(caps(R::Range_Point));
    for (const std::string& text :
         {"T=5@N=1@D=" + year_days + "@A=" + times + ";",
          "T=4@N=1@D=" + month_days + "@A=" + times + ";",
          "T=4@N=1@D=" + year_days + "@A=" + times + ";", "T=2@N=1@A=" + times + "@W=1;"}) {
        OmDateRepeat rule = rule_with(caps(R::Range_Point), text);
        OmDate next;
        EXPECT_LT(millis([&] { next = rule.next_date(utc(2026, 1, 5, 9), &config); }), C_QuickMs);
        // Year-day codes hold no day of a month rule: no step, found fast.
        const bool none =
            text.compare(0, 4, "T=4@") == 0 && text.find("D=100") != std::string::npos;
        EXPECT_EQ(next > utc(2026, 1, 5, 9), !none) << text.substr(0, 20);
        std::vector<OmDateSlot> out;
        EXPECT_LT(millis([&] {
                      rule.generate_slots(OmDateSlot(),
                                          OmDateSlot(utc(2026, 1, 5), OmDate::C_Blank), 100,
                                          &config, out);
                  }),
                  C_QuickMs);
        EXPECT_EQ(out.size(), none ? 0u : 100u);
    }
}

TEST_F(RepeatFaults, FixedWorkdayWithoutAnyWorkdayGivesUpQuickly)
{
    FakeConfig config(caps(R::Range_Point));
    config.m_noWorkdays = true;
    for (const char* exp : {"+1 Day WorkDay Fixed", "WorkDay Fixed", "+1 Hour Fixed"}) {
        OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=0;");
        ASSERT_EQ(rule.set_exp(exp, false), static_cast<int>(OmErrC_ok));
        EXPECT_LT(millis([&] { rule.next_date(utc(2026, 1, 5, 9), &config); }), C_QuickMs) << exp;
        OmDateRepeat::set_global_range(OmDateSlot(utc(2026, 1, 1), OmDate::C_Blank, false), 50);
        EXPECT_LT(millis([&] { rule.generate(true, OmDateSlot(), &config); }), C_QuickMs) << exp;
    }
    // A day-level rule whose only kind of day never works.
    OmDateRepeat weekly = rule_with(caps(R::Range_Point), "T=3@N=1@D=1@W=2;");
    EXPECT_LT(millis([&] { weekly.next_date(utc(2026, 1, 5, 9), &config); }), C_QuickMs);
}

} // namespace

namespace
{

// An exclusion item holds a four-digit year: a run whose end lands past year
// 9999 (a typed range, or an item whose month overflows) ends on the last
// day of 9999, so what is written reads back as the same run.
TEST_F(RepeatFaults, ExclusionsStayWithinTheYearsAnItemHolds)
{
    OmDateRepeat rule = rule_with(caps(R::Range_Point), "T=2@N=1@X=2026010199999977;");
    EXPECT_EQ(rule.to_string(), "T=2@N=1@X=2026010199991231;");
    OmDateRepeat again = rule_with(caps(R::Range_Point), rule.to_string());
    EXPECT_EQ(again.to_string(), rule.to_string());
    EXPECT_TRUE(again == rule);

    OmDateSlot beyond;
    ASSERT_TRUE(beyond.from_compact_string("2026010199999977"));
    OmDateRepeat ranged = rule_with(caps(R::Range_Point), "T=2@N=1;");
    ASSERT_EQ(ranged.exclude_range(beyond), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(ranged.to_string(), "T=2@N=1@X=2026010199991231;");
    OmDateSlot later;
    ASSERT_TRUE(later.from_compact_string("99999977"));
    OmDateRepeat after = rule_with(caps(R::Range_Point), "T=2@N=1;");
    ASSERT_EQ(after.exclude_day(later.m_start), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(after.to_string(), "T=2@N=1;") << "a day after year 9999 is no item";
}

} // namespace
