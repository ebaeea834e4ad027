// The compact stored text of repeat rules: writing, reading back, the
// first-version items, the exact fault messages and the stream framing.
#include "repeatfixture.h"

#include "LibDate/calendar/omdaterepeat.h"

#include <sstream>

namespace
{

using R = OmDateRepeat;

// Feeds rule texts to from_string() or the stream reader and checks the fields, the text written
// back and, for faulty input, the return code and exact message. The messages go to an error store
// that outlives a single rule, so tests that read many faulty texts clear it before each one.
// Rules made by rule_with() are given an owner's capability as well, which affects what is kept
// and written; rules read by from_string() alone have not been initialised for an owner.
class RepeatText : public RepeatFixture
{
};

TEST_F(RepeatText, RoundTripsAsWritten)
{
    // West of Greenwich (zone code -36000 is five hours behind) and east.
    const std::string west = digits(utc(2026, 3, 15, 9, 30, 0, -36000));
    const std::string east = digits(utc(2026, 6, 1, 0, 0, 0, 7201));
    // The western cases are there for the minus sign inside a date. Without one in the digits they
    // would pass without trying it.
    ASSERT_NE(west.find('-'), std::string::npos);
    // The texts must already be in the writer's form, as the comparison is exact: items in its
    // order, for instance A, O, B, W, E, and only those that the type and capability keep. The set
    // of dates names the same western date twice around a later one, so neither order nor repeats
    // may be changed.
    const struct {
        std::string text;
        int capability;
        const char* note;
    } cases[] = {
        {"T=0;", caps(R::Range_StartEnd), "not repeating"},
        {"T=8;", caps(R::Range_StartEnd), "choice"},
        {"T=3@N=2@D=1,3@A=32400;", caps(R::Range_Point), "weekly on two days"},
        {"T=4@N=1@D=-1,52;", caps(R::Range_Point), "last day and 2nd Tuesday"},
        {"T=5@N=3@D=514,5021;", caps(R::Range_Point), "year days"},
        {"T=1@N=5400@O=7210@W=14;", caps(R::Range_StartEnd), "hms with duration and workday"},
        {"T=2@N=1@A=32400,64800@O=-234210@B=" + west + "@W=1000000004@E=" + east + ";",
         caps(R::Range_StartDue), "range start in a western zone"},
        {"T=2@N=1@B=" + east + "@E=" + west + ";", caps(R::Range_Point),
         "range end in a western zone"},
        {"T=7@S=" + west + "," + east + "," + west + "@O=3610;", caps(R::Range_StartEnd),
         "set dates in a western zone"},
        {"T=6@B=" + west + "@Y=\"Now +1 Day 9;30\"@Z=\"@TIME +2 Hour\";", caps(R::Range_StartEnd),
         "expressions holding ';' and '@'"},
        {"T=3@N=1@D=1@W=-4@X=20260110,2026011220260115;", caps(R::Range_Point),
         "exclusions: a day and a run of days"},
    };
    for (const auto& c : cases) {
        const OmDateRepeat rule = rule_with(c.capability, c.text);
        EXPECT_EQ(rule.to_string(), c.text) << c.note;
        // Reading the written text into a fresh rule gives an equal rule.
        const OmDateRepeat again = rule_with(c.capability, rule.to_string());
        // Equal text alone could hide a field that is not written, so the rules are compared as
        // well.
        EXPECT_TRUE(again == rule) << c.note;
    }
}

TEST_F(RepeatText, WesternZoneDateReadsBackWhole)
{
    const OmDate begin = utc(2026, 3, 15, 9, 30, 0, -36001);
    const OmDate end = utc(2026, 4, 1, 0, 0, 0, -18000);
    // W stands between the two dates on purpose: if reading the first date stopped at its minus
    // sign, what follows would be lost or misread.
    const std::string text = "T=2@N=1@B=" + digits(begin) + "@W=1@E=" + digits(end) + ";";
    OmDateRepeat rule;
    ASSERT_EQ(rule.from_string(text), static_cast<int>(OmErrC_ok)) << last_message();
    EXPECT_EQ(rule.get_range_start(), begin);
    EXPECT_EQ(rule.get_range_end(), end);
    EXPECT_EQ(rule.get_work_code(), 1) << "items after the date are read too";
}

TEST_F(RepeatText, WritesOnlyWhatTheTypeUses)
{
    OmDateRepeat rule;
    FakeConfig config(caps(R::Range_StartEnd));
    rule.initialise(&config);
    rule.set_type(R::Repeat_Weeks);
    rule.set_interval(2);
    rule.set_days({1, 3});
    rule.set_at_times({OmDuration(32400)});
    // The second argument decides whether a value is fixed by the owner. The start is set with
    // true and is missing from the expected text; the end is set with false and appears as E.
    rule.set_range_start(utc(2026, 2, 1), true);
    rule.set_range_end(utc(2026, 12, 31), false);
    rule.set_exclude("20 Jan 2026", true);
    EXPECT_EQ(rule.to_string(), "T=3@N=2@D=1,3@A=32400@O=3610@E=" + digits(utc(2026, 12, 31)) + ";")
        << "fixed range start and exclusions are the owner's; the one-hour offset comes from "
           "the appointment repair";
}

TEST_F(RepeatText, ReadsKeysInAnyCaseAndOptionalSeparators)
{
    OmDateRepeat a;
    // Blanks stand in for '@' here. Writing brings back capital keys and '@', so this form is
    // accepted but not produced.
    ASSERT_EQ(a.from_string("t=3 n=2 d=1,3;"), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(a.to_string(), "T=3@N=2@D=1,3;");
    OmDateRepeat b;
    // A type number out of range is no fault: the read succeeds and the rule does not repeat.
    ASSERT_EQ(b.from_string("T=12;"), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(b.get_type(), R::Repeat_None);
    OmDateRepeat c;
    ASSERT_EQ(c.from_string("T=1;"), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(c.get_interval(), 3600) << "an interval left out is the type's default";
    OmDateRepeat d;
    // An exclusion day takes eight digits and this token has four. It is passed over without a
    // warning, and the read still succeeds.
    ASSERT_EQ(d.from_string("T=3@X=2012;"), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(d.get_exclude().size(), 0) << "a short exclusion token is skipped";
}

TEST_F(RepeatText, ReadsFirstVersionItems)
{
    // Weekdays are matched in any case and by as few as two letters, with Sunday as 0. Days of the
    // month are written from 1 but kept from 0, so 1, 15 and 32 become 0, 14 and 31. A count of
    // 9999 does not become an interval: it turns the rule into Repeat_Choice with interval 0.
    const struct {
        const char* text;
        R::E_RepeatType type;
        int interval;
        std::vector<int> days;
    } cases[] = {
        {"REPEAT_DAYS(3)", R::Repeat_Days, 3, {}},
        {"REPEAT_DAYS(9999)", R::Repeat_Choice, 0, {}},
        {"REPEAT_WEEKDAY(mon wed)", R::Repeat_Weeks, 1, {1, 3}},
        {"repeat_weekday(SUNDAY fr)", R::Repeat_Weeks, 1, {0, 5}},
        {"REPEAT_MONTHDAY(1 15 32)", R::Repeat_Months, 1, {0, 14, 31}},
        {"REPEAT_YEARDAY(3 Jun 12 Sep)", R::Repeat_Years, 1, {1102, 1711}},
    };
    for (const auto& c : cases) {
        // A new rule each time, so an empty day list comes from the item read and not from the
        // case before.
        OmDateRepeat rule;
        ASSERT_EQ(rule.from_string(c.text), static_cast<int>(OmErrC_ok)) << c.text;
        EXPECT_EQ(rule.get_type(), c.type) << c.text;
        EXPECT_EQ(rule.get_interval(), c.interval) << c.text;
        EXPECT_EQ(rule.get_days(), c.days) << c.text;
    }
}

TEST_F(RepeatText, FaultMessagesAreExact)
{
    // The whole message is compared, so rewording one in the reader means changing it here. A key
    // is reported in capitals however it was typed, as "n=@" shows, and an unknown key is quoted
    // together with the full text.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"T", "T should be of the form \"T=[0-6]\""},
        {"T=x", "T should be of the form \"T=[0-6]\""},
        {"C=", "C should be of the form \"C=\""},
        {"n=@", "N should be of the form \"N=N\""},
        {"D 1", "D should be of the form \"D=D[,D]\""},
        {"A", "A should be of the form \"A=D[,D]\""},
        {"S", "S should be of the form \"S=D[,D]\""},
        {"O=x", "O should be of the form \"O=D\""},
        {"W", "W should be of the form \"W=D\""},
        {"B", "B should be of the form \"B=\"DATE\"\""},
        {"E:1", "E should be of the form \"E=\"DATE\"\""},
        {"Y", "Y should be of the form \"Y=\"EXPRESSION\"\""},
        {"Z", "Z should be of the form \"Z=\"EXPRESSION\"\""},
        {"X", "X should be of the form \"X=E[,E]\""},
        {"REPEAT_DAYS 3", "REPEAT_DAYS should be of the form \"REPEAT_DAYS(D)\""},
        {"REPEAT_DAYS(3", "REPEAT_DAYS should be of the form \"REPEAT_DAYS(D)\""},
        {"REPEAT_WEEKDAY(mon xyz)",
         "REPEAT_WEEKDAY should be of the form \"REPEAT_WEEKDAY(mon tue wed)\""},
        {"REPEAT_WEEKDAY(mon",
         "REPEAT_WEEKDAY should be of the form \"REPEAT_WEEKDAY(mon tue wed)\""},
        {"REPEAT_MONTHDAY(33)",
         "REPEAT_MONTHDAY should be of the form \"REPEAT_MONTHDAY(1 2 4 12)\""},
        {"REPEAT_YEARDAY(3 Jun 12)",
         "REPEAT_YEARDAY should be of the form \"REPEAT_YEARDAY(3 Jun 12 Sep)\""},
        {"REPEAT_YEARDAY(32 Jun)",
         "REPEAT_YEARDAY should be of the form \"REPEAT_YEARDAY(3 Jun 12 Sep)\""},
        {"REPEAT_YEARDAY(3 Foo)",
         "REPEAT_YEARDAY should be of the form \"REPEAT_YEARDAY(3 Jun 12 Sep)\""},
        {"T=3@Q=1;", "I do not understand Q in T=3@Q=1;"},
    };
    for (const auto& c : cases) {
        // Otherwise a case that reported nothing could be checked against the message left by the
        // one before.
        get_omerror()->clear_all();
        OmDateRepeat rule;
        const int v = rule.from_string(c.text);
        EXPECT_TRUE(isomwarn(v)) << c.text;
        // The returned value also carries the severity tested above, so the plain code is taken
        // out before comparing.
        EXPECT_EQ(OmErrDetails::compute_code(v), static_cast<int>(OmErrC_InvalidValue)) << c.text;
        EXPECT_EQ(last_message(), c.message) << c.text;
    }
}

TEST_F(RepeatText, FaultKeepsWhatWasReadBefore)
{
    OmDateRepeat rule;
    // Items take effect one by one from the left and are not undone. T and N are in place when Q
    // stops the read, and D=2 is not reached, so a caller that gets a warning is left with a
    // partly filled rule.
    EXPECT_TRUE(isomwarn(rule.from_string("T=3@N=4@Q=1@D=2;")));
    EXPECT_EQ(rule.get_type(), R::Repeat_Weeks);
    EXPECT_EQ(rule.get_interval(), 4);
    EXPECT_TRUE(rule.get_days().empty()) << "nothing after the fault is read";
}

TEST_F(RepeatText, StreamReadsOneRuleAtATime)
{
    // Three rules and a plain word with nothing between them. Reading "rest" whole at the end
    // shows that the third rule took nothing beyond its own ';'.
    std::istringstream in("T=2;T=3@N=4;T=6@Y=\"9;30 Tomorrow\";rest");
    OmDateRepeat a;
    OmDateRepeat b;
    OmDateRepeat c;
    in >> a >> b >> c;
    EXPECT_EQ(a.get_type(), R::Repeat_Days);
    EXPECT_EQ(b.get_interval(), 4);
    EXPECT_EQ(c.get_exp(), "9;30 Tomorrow") << "a ';' inside quotes does not end the rule";
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");

    std::ostringstream out;
    out << b;
    EXPECT_EQ(out.str(), "T=3@N=4;");
}

TEST_F(RepeatText, RefusesDoubleQuoteInExpression)
{
    OmDateRepeat rule;
    // A good expression goes in first, so that the refusal below can be seen to leave it
    // untouched.
    ASSERT_EQ(rule.set_exp("Now +1 Day", false), static_cast<int>(OmErrC_ok));
    // Expressions are stored between double quotes in Y and Z, where one inside the text would end
    // the item early.
    EXPECT_TRUE(isomwarn(rule.set_exp("Now \"x\"", false)));
    EXPECT_EQ(rule.get_exp(), "Now +1 Day") << "the rule stays as it was";
    EXPECT_TRUE(isomwarn(rule.set_offset_exp("a\"b", false)));
    EXPECT_EQ(rule.get_offset_exp(), "");
}

// A control byte cannot be kept in the stored block: refused when set, and
// dropped when a rule text is read, so what is read writes back the same.
TEST_F(RepeatText, ControlBytesInExpressionsAreNotKept)
{
    OmDateRepeat rule;
    ASSERT_EQ(rule.set_exp("Now +1 Day", false), static_cast<int>(OmErrC_ok));
    // The third string needs its length of 3 given: built from the literal alone it would stop at
    // the zero byte and be just "x".
    for (const std::string& bad :
         {std::string("Now\r"), std::string("a\nb"), std::string("x\0y", 3)}) {
        get_omerror()->clear_all();
        EXPECT_TRUE(isomwarn(rule.set_exp(bad, false)));
        EXPECT_EQ(rule.get_exp(), "Now +1 Day");
    }
    get_omerror()->clear_all();
    OmDateRepeat read;
    // The quoted text is nothing but a control byte. The setter would refuse it, yet the read
    // succeeds, so older or damaged text does not make the rule unreadable.
    ASSERT_EQ(read.from_string(std::string("T=6@Y=\"\r\";")), static_cast<int>(OmErrC_ok));
    std::string block;
    // Goes through the stored block as well as the rule text, since the block is where a line
    // break would do harm.
    ASSERT_EQ(read.object_to_string(block, 0), static_cast<int>(OmErrC_ok));
    OmDateRepeat again;
    ASSERT_EQ(again.object_from_string(block, 0), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(again.to_string(), read.to_string());
    // Outside quotes a control byte separates like a blank.
    OmDateRepeat bare;
    // The second escape ends before the "o", which is no hex digit, so the bytes are 1, 2, "o" and
    // "w". What is made of them is left open; it must only write the same text after a second
    // read.
    ASSERT_EQ(bare.from_string(std::string("T=6@Y=\x01\x02ow;")), static_cast<int>(OmErrC_ok));
    OmDateRepeat bare_again;
    ASSERT_EQ(bare_again.from_string(bare.to_string()), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(bare_again.to_string(), bare.to_string());
}

TEST_F(RepeatText, EqualityIgnoresFieldsOfRulesThatDoNotRepeat)
{
    OmDateRepeat a;
    OmDateRepeat b;
    // The end is kept even though the rule does not repeat, and == passes over it. same_state() is
    // the stricter comparison: it tells a rule with only a range end from a new one.
    b.set_range_end(utc(2026, 5, 1), false);
    EXPECT_TRUE(a == b);
    // Nothing but the type changes here, yet the end set earlier now makes the two differ. Equal
    // rules can therefore become unequal after the same call on both.
    a.set_type(R::Repeat_Days);
    b.set_type(R::Repeat_Days);
    EXPECT_FALSE(a == b) << "repeating rules compare their range";
    // A blank date takes the end away again, which makes the rules equal while both repeat daily.
    b.set_range_end(OmDate::C_Blank, false);
    EXPECT_TRUE(a == b);
    b.set_interval(2);
    EXPECT_FALSE(a == b);
}

} // namespace
