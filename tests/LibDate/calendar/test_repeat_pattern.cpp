// A rule's day lists, range, exclusions and expressions are made on their
// first change: steps that leave them blank make nothing, and whether a rule
// holds them or reads the blank ones never shows in what it says, writes or
// generates.
#include "repeatfixture.h"

#include <functional>
#include <random>
#include <sstream>
#include <vector>

namespace
{

using R = OmDateRepeat;

// Runs steps on fresh rules and asks holds_pattern() whether a rule now owns a pattern, then
// drives a rule that owns one and a rule that does not through the same random steps. A rule's
// state is compared by same_state(), its stored text, its dump and its generated slots, so a
// difference in storage would show in at least one of them. The global range is set through the
// class and shared by the rules, so each test sets it before a rule generates.
class RepeatPattern : public RepeatFixture
{
protected:
    static std::string dumped(const R& rule)
    {
        std::ostringstream s;
        rule.dump(s, 0);
        return s.str();
    }
};

TEST_F(RepeatPattern, MadeOnlyByAChangeToIt)
{
    const FakeConfig point(caps(R::Range_Point));
    const FakeConfig day(caps(R::Range_Point, R::Level_Day));
    const FakeConfig startEnd(caps(R::Range_StartEnd));
    const FakeConfig startDue(caps(R::Range_StartDue));
    R::set_global_range(OmDateSlot(utc(2026, 1, 1), utc(2027, 1, 1), true), 20);
    const OmDateSlot seed(utc(2026, 1, 6, 9), utc(2026, 1, 6, 10), true);
    // Taken from a new rule and not typed in, so the step that reads it back does not depend on
    // what the writer puts out for a blank rule.
    const std::string blankText = R().to_string();

    const struct {
        const char* name;
        std::function<void(R&)> step;
    } unchanged[] = {
        {"set up for every kind of owner",
         [&](R& r) {
             // One rule goes through the four owners in turn, so whatever one owner leaves behind
             // meets the next.
             for (const FakeConfig* c : {&point, &day, &startEnd, &startDue}) {
                 r.initialise(c);
             }
         }},
        {"cleared", [](R& r) { r.invalidate(); }},
        {"reset", [](R& r) { r.set_defaults(true); }},
        {"no repeat", [](R& r) { r.set_norepeat(false); }},
        {"type none", [](R& r) { r.set_type(R::Repeat_None); }},
        {"generated from a seed",
         [&](R& r) {
             // The slots collected here are dropped; only what generating does to the rule itself
             // counts.
             r.initialise(&startEnd);
             r.generate(true, seed, &startEnd);
             std::vector<OmDateSlot> out;
             r.generate_slots(seed, OmDateSlot(utc(2026, 1, 1), utc(2026, 2, 1), true), 10,
                              &startEnd, out);
         }},
        {"seeded", [&](R& r) { r.apply_seed_slot(seed, false); }},
        {"read from its own text", [&](R& r) { r.from_string(blankText); }},
        {"assigned a blank rule", [](R& r) { r = R(); }},
        {"asked everything",
         [&](R& r) {
             (void)r.is_excluded(seed.m_start);
             (void)r.to_string();
             (void)r.to_natural(&startEnd);
             (void)r.range_to_string(true);
             (void)r.days_between();
             (void)dumped(r);
         }},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        // A new rule for each step, so that a pattern made by one step cannot be put down to
        // another.
        R rule;
        c.step(rule);
        EXPECT_FALSE(rule.holds_pattern());
        // Covers the copy constructor; assignment is covered in the second table.
        const R copy(rule);
        EXPECT_FALSE(copy.holds_pattern());
    }

    const struct {
        const char* name;
        std::function<void(R&)> step;
    } changed[] = {
        {"a range start", [](R& r) { r.set_range_start(utc(2026, 3, 1), false); }},
        {"a range end", [](R& r) { r.set_range_end(utc(2026, 3, 1), false); }},
        {"an excluded day", [](R& r) { r.exclude_day(utc(2026, 1, 7)); }},
        {"an expression", [](R& r) { r.set_exp("+1 Week", false); }},
        {"an offset expression", [](R& r) { r.set_offset_exp("+2 Hours", false); }},
        {"times of day", [](R& r) { r.set_at_times({OmDuration(9 * 3600)}); }},
        {"a set of dates", [](R& r) { r.set_dateset({utc(2026, 2, 2)}); }},
        {"a text with days", [](R& r) { r.from_string("T=3@N=1@D=1,3;"); }},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.name);
        R rule;
        c.step(rule);
        EXPECT_TRUE(rule.holds_pattern());
        // The step must also have had an effect: a rule that made a pattern but took no value
        // would still equal a new one.
        EXPECT_FALSE(rule.same_state(R()));
        // Made first and assigned after, so that assignment is tried on a rule holding nothing.
        // Further down a blank rule is assigned to one that holds a pattern.
        R copy;
        copy = rule;
        EXPECT_TRUE(copy.holds_pattern());
        EXPECT_TRUE(copy.same_state(rule));
        EXPECT_EQ(copy.to_string(), rule.to_string());
        // Reset, a rule that never compiled its expressions is a new one.
        copy.set_defaults(true);
        EXPECT_FALSE(copy.holds_pattern());
        EXPECT_TRUE(copy.same_state(R()));
        // Assigned a blank rule, it lets its own go.
        rule = R();
        EXPECT_FALSE(rule.holds_pattern());
    }

    // What a rule compiled stays through a reset, as its state compares.
    R compiled;
    compiled.from_string("T=2@N=3;");
    compiled.initialise(&startEnd);
    compiled.generate(true, seed, &startEnd);
    const std::string expr = compiled.expr_to_string();
    // Without this, two empty texts would compare equal below and prove nothing about the reset.
    ASSERT_FALSE(expr.empty());
    compiled.set_defaults(true);
    EXPECT_TRUE(compiled.holds_pattern());
    EXPECT_EQ(compiled.expr_to_string(), expr);
    EXPECT_FALSE(compiled.same_state(R()));
}

// The same steps on a rule that reads the blank pattern and on one that
// holds a blank pattern of its own: every answer, text and occurrence agree.
TEST_F(RepeatPattern, HoldingOneShowsNowhere)
{
    // The draws below index these lists with fixed limits: in(0, 3) for the four configs and in(0,
    // 4) for the five texts, the fifth being pushed after the list. An entry added here is not
    // used until its limit is raised.
    const std::vector<FakeConfig> configs = {
        FakeConfig(caps(R::Range_Point)), FakeConfig(caps(R::Range_Point, R::Level_Day)),
        FakeConfig(caps(R::Range_StartEnd)), FakeConfig(caps(R::Range_StartDue))};
    R::set_global_range(OmDateSlot(utc(2026, 1, 1), utc(2026, 7, 1), true), 30);
    std::vector<std::string> texts = {R().to_string(), "T=2@N=3;", "T=3@N=1@D=1,3;",
                                      "T=4@N=1@D=15;"};
    {
        R r;
        r.set_exp("+1 Week", false);
        r.set_range_end(utc(2026, 5, 1), false);
        texts.push_back(r.to_string());
    }

    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 g(seed);
        // Both ends are included, so in(0, 3) gives 0, 1, 2 or 3.
        const auto in = [&g](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(g);
        };
        // Days stop at 28, so that the date exists in February too.
        const auto date = [&] { return utc(2026, in(1, 6), in(1, 28), in(0, 23)); };
        R plain;
        R holding;
        // The value an unset range start reads as. Setting a real start makes the pattern, and
        // setting this one back empties it again: the rule now owns a pattern with blank contents,
        // which is the one difference from the plain rule.
        const OmDate blank = holding.get_range_start();
        holding.set_range_start(utc(2026, 2, 1), false);
        holding.set_range_start(blank, false);
        ASSERT_TRUE(holding.holds_pattern());
        ASSERT_FALSE(plain.holds_pattern());

        for (int step = 0; step < 60; ++step) {
            // Everything random in a step is drawn here, before either rule is touched. A draw
            // inside the lambda would move the generator on between the two calls and give the
            // rules different arguments.
            const FakeConfig& config = configs[static_cast<size_t>(in(0, 3))];
            const OmDate d = date();
            const OmDateSlot slot(d, d + OmDuration(in(0, 3) * 3600), true);
            const int a = in(0, 8);
            const int b = in(0, 6);
            const std::string& text = texts[static_cast<size_t>(in(0, 4))];
            // Operations 0 to 17 have a case of their own; 18 falls to the default, which sets the
            // workday.
            const int op = in(0, 18);
            const auto apply = [&](R& r) {
                switch (op) {
                case 0:
                    r.set_type_int(a);
                    break;
                case 1:
                    r.set_interval(b);
                    break;
                case 2:
                    // Both days stay within 0 to 6, and the same day can come twice: b = 5 with a
                    // = 4 gives 5 and 2, while a = 0 or a = 7 gives b again.
                    r.set_days({b, (b + a) % 7});
                    break;
                case 3:
                    // The times may come out of order or equal: a = 5, b = 1 gives 18000 and 1800,
                    // and a = 1, b = 2 gives 3600 twice.
                    r.set_at_times({OmDuration(a * 3600), OmDuration(b * 1800)});
                    break;
                case 4:
                    // In three draws of nine the start is blanked again, so a rule can return to
                    // blank contents after a change.
                    r.set_range_start(a < 3 ? blank : d, false);
                    break;
                case 5:
                    r.set_range_end(a < 3 ? blank : d, false);
                    break;
                case 6:
                    r.exclude_day(d);
                    break;
                case 7:
                    r.set_exp(a < 4 ? "+1 Week" : "", false);
                    break;
                case 8:
                    r.set_offset_exp(a < 4 ? "+2 Hours" : "", false);
                    break;
                case 9:
                    r.set_defaults(a < 4);
                    break;
                case 10:
                    r.set_norepeat(a < 4);
                    break;
                case 11:
                    r.clear_repeat();
                    break;
                case 12:
                    r.initialise(&config);
                    break;
                case 13:
                    r.generate(a < 4, slot, &config);
                    break;
                case 14:
                    r.from_string(text);
                    break;
                // Assignment replaces whatever the rule held, so after this step both rules hold a
                // pattern exactly when the other rule does. The names plain and holding therefore
                // describe the start of a run, not each later step.
                case 15: {
                    R other;
                    other.from_string(text);
                    r = other;
                    EXPECT_TRUE(r.same_state(other));
                    EXPECT_EQ(r.holds_pattern(), other.holds_pattern());
                    break;
                }
                case 16:
                    r.apply_seed_slot(slot, false);
                    break;
                case 17:
                    // With b = 0 the same date is given twice.
                    r.set_dateset({d, d + OmDuration(b * 86400)});
                    break;
                default:
                    r.set_workday(static_cast<R::E_WorkdayType>(b % 4), a - 1);
                    break;
                }
            };
            apply(plain);
            apply(holding);
            SCOPED_TRACE(op);
            // Asked both ways round, since either side may be the one without a pattern. ASSERT
            // ends the test at the first difference, as later steps on rules that have parted
            // would only add noise.
            ASSERT_TRUE(plain.same_state(holding));
            ASSERT_TRUE(holding.same_state(plain));
            ASSERT_EQ(plain.to_string(), holding.to_string());
            ASSERT_EQ(dumped(plain), dumped(holding));
            // The config is this step's draw and need not be the one the rule was last initialised
            // with.
            ASSERT_EQ(plain.to_natural(&config), holding.to_natural(&config));
            ASSERT_EQ(plain.get_slots(), holding.get_slots());
            ASSERT_EQ(plain.get_back_slots(), holding.get_back_slots());
            ASSERT_EQ(plain.is_excluded(d), holding.is_excluded(d));
            const R copy(holding);
            ASSERT_TRUE(copy.same_state(plain));
        }
    }
}

} // namespace
