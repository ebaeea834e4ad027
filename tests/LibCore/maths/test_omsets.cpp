/*
 * Checks three kinds of value collections by small examples whose results can be worked out by
 * hand. OmCountSet adds up counts per value, OmStatSet answers questions such as average and rank
 * from such counts, and OmRecentSet scores values by how recent their dates are. OmSequenceSet
 * predicts a next value from runs, with a recent set to fall back on. The dates come from day(),
 * so that only their distances matter.
 */
#include "LibCore/maths/omcountset.h"
#include "LibCore/maths/omrecentset.h"
#include "LibCore/maths/omstatset.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace
{

// Counts days of 86400 seconds in GMT, where no change to summer time alters their length. The
// cast keeps the product from overflowing an int for large n.
OmDate day(int n)
{
    OmDate date;
    date.set_time_t(1700000000 + static_cast<std::int64_t>(n) * 86400, OmDate::C_GMT);
    return date;
}

TEST(OmCountSet, Counts)
{
    OmCountSet a(1);
    EXPECT_EQ(a.count(5), 0);
    a.add(5, 1);
    a.add(5, 1);
    a.add(5, 3);
    EXPECT_EQ(a.count(5), 5);
    OmCountSet b(2);
    b.add(5, 5);
    // Equality looks at the counts and not at the id, which is 1 here and 2 there. The copy
    // constructor takes the id over, unlike the assignment below.
    EXPECT_EQ(a, b);
    OmCountSet c(a);
    EXPECT_EQ(c.m_id, 1);
    b = a;
    EXPECT_EQ(b.m_id, 2) << "assignment copies the counts only";
}

TEST(OmStatSet, Answers)
{
    OmStatSet s;
    s.add(2, 1);
    s.add(5, 3);
    s.add(9, 1);
    EXPECT_EQ(s.mode(), 5);
    EXPECT_EQ(s.get_minimum(), 2);
    EXPECT_EQ(s.get_maximum(), 9);
    // (2 * 1 + 5 * 3 + 9 * 1) / 5 = 26 / 5 = 5.2.
    EXPECT_DOUBLE_EQ(s.get_average(), 5.2);
    // Each row holds a value, its rank from below and its rank from above. A rank is 1 plus the
    // counts strictly on that side: for 2 nothing is lower, which gives 1, and 3 + 1 are higher,
    // which gives 5. The value need not be in the set.
    const double ranks[][3] = {{5, 2, 2}, {1, 1, 6}, {10, 6, 1}, {2, 1, 5}};
    for (const auto& r : ranks) {
        EXPECT_EQ(s.rank_low(r[0]), r[1]) << r[0];
        EXPECT_EQ(s.rank_high(r[0]), r[2]) << r[0];
    }
    // Adding a known value raises its count, here from 3 to 5, and makes no new entry.
    s.add(5, 2);
    ASSERT_EQ(s.m_entry.size(), 3u);
    EXPECT_EQ(s.m_entry[1].second, 5);
}

TEST(OmStatSet, EdgeCases)
{
    OmStatSet empty;
    // An empty set returns the limits of double: the largest value as minimum and the smallest
    // positive normal one as maximum.
    EXPECT_EQ(empty.get_minimum(), 1.7976931348623157e308);
    EXPECT_EQ(empty.get_maximum(), 2.2250738585072014e-308);
    EXPECT_EQ(empty.mode(), 0);
    EXPECT_EQ(empty.get_average(), 0);
    EXPECT_EQ(empty.rank_low(3), 1);

    OmStatSet negative;
    negative.add(-3, 1);
    negative.add(-7, 1);
    // The maximum must be able to fall below zero, so it cannot start from the small positive
    // number that an empty set returns.
    EXPECT_EQ(negative.get_maximum(), -3);
    EXPECT_EQ(negative.get_minimum(), -7);

    OmStatSet tie;
    tie.add(4, 2);
    tie.add(8, 2);
    // When counts are equal, the value added first, here also the lower one, wins.
    EXPECT_EQ(tie.mode(), 4);

    OmStatSet zero;
    zero.add(3, 0);
    zero.add(-2, 0);
    EXPECT_EQ(zero.mode(), 0);
    EXPECT_EQ(zero.get_average(), 0) << "counts adding to 0 return the sum";
}

TEST(OmRecentSet, ExactScores)
{
    // Range of 9 days: span 10, floor 1/100 with exponent 2.
    OmRecentSet<std::string> set(false);
    set.add_value_date("start", day(0));
    set.add_value_date("middle", day(5));
    set.add_value_date("end", day(9));
    set.add_value("unused");
    // The result runs from the lowest score to the highest; a value without a date scores 0 and
    // comes first.
    const std::vector<std::string> order = set.calculate(10, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"unused", "start", "middle", "end"}));
    // The numbers fit 1 / (days before the end + 1), squared. "middle" is 4 days back: 0.2 squared
    // is 0.04, less the floor 0.01, times 9, plus 1 gives 1.27. "start" lies on the floor and gets
    // exactly 1.
    const std::pair<const char*, double> scores[] = {
        {"unused", 0.0}, {"start", 1.0}, {"middle", (0.04 - 0.01) * 9 + 1}, {"end", 9.91}};
    for (const auto& s : scores) {
        ASSERT_NE(set.m_entry.get(s.first), nullptr) << s.first;
        EXPECT_DOUBLE_EQ(set.m_entry.get(s.first)->m_score, s.second) << s.first;
    }
}

TEST(OmRecentSet, PlainCountsAndTies)
{
    struct Case {
        double weight;
        bool same_day;
        const char* note;
    } cases[] = {{1, false, "weight 1"}, {100, true, "range of length 0"}};
    // With weight 1 or all dates on one day, recency makes no difference and each date counts 1,
    // so the score is the number of dates.
    for (const auto& c : cases) {
        OmRecentSet<int> set;
        for (int i = 0; i < 3; ++i) {
            set.add_value_date(7, day(c.same_day ? 0 : i * 3));
        }
        set.add_value_date(8, day(0));
        set.calculate(c.weight, 2);
        EXPECT_DOUBLE_EQ(set.m_entry.get(7)->m_score, 3.0) << c.note;
        EXPECT_DOUBLE_EQ(set.m_entry.get(8)->m_score, 1.0) << c.note;
    }
    OmRecentSet<std::string> tie;
    tie.add_value_date("A", day(1));
    tie.add_value_date("B", day(1));
    // Equal scores come out in the reverse of the order in which the values were added.
    EXPECT_EQ(tie.calculate(10, 2), (std::vector<std::string>{"B", "A"}));

    OmRecentSet<double> more;
    more.add_value_date(1.5, day(1));
    more.add_value_date(2.5, day(1));
    more.add_value_date(2.5, day(2));
    more.add_value_date(1.5, day(2));
    more.add_value_date(1.5, day(2));
    EXPECT_EQ(more.calculate(10, 2), (std::vector<double>{2.5, 1.5}));
}

TEST(OmRecentSet, RangeAndRestrictedAdd)
{
    OmRecentSet<int> set;
    EXPECT_FALSE(set.m_range.m_start.is_ok());
    // The restricted form adds a date only to a value that is already in the set. Here it is not,
    // so neither the entries nor the range change; the later call for 4 adds a second date and
    // extends the range to day 9.
    set.add_value_date_restricted(4, day(3));
    EXPECT_EQ(set.m_entry.size(), 0);
    EXPECT_FALSE(set.m_range.m_end.is_ok());
    set.add_value_date(4, day(5));
    set.add_value_date(5, day(2));
    set.add_value_date_restricted(4, day(9));
    EXPECT_EQ(set.m_range.m_start, day(2));
    EXPECT_EQ(set.m_range.m_end, day(9));
    EXPECT_EQ(set.m_entry.get(4)->m_date.size(), 2u);
}

// Puts each value into the entries and the recent set with the same date, one day apart, so the
// last value in the list is the newest.
OmSequenceSet<int> sequence(std::initializer_list<int> values)
{
    OmSequenceSet<int> set;
    int n = 0;
    for (int v : values) {
        set.m_entry += new OmSequenceSetEntry<int>(v, day(n));
        set.m_recent.add_value_date(v, day(n));
        ++n;
    }
    return set;
}

TEST(OmSequenceSet, Predictions)
{
    struct Case {
        std::initializer_list<int> values;
        int expected;
        const char* note;
    } cases[] = {
        {{}, -1, "no entries: the default"},
        {{4}, 4, "one entry"},
        {{1, 2, 2}, 2, "newest run of two"},
        {{1, 1, 1, 2}, 1, "second run of three"},
        {{1, 2, 3}, 3, "no run: the best recent score"},
        {{5, 5}, 5, "one run left"},
    };
    for (const auto& c : cases) {
        OmSequenceSet<int> set = sequence(c.values);
        // The argument is the default, returned here only for the empty sequence. In {1, 1, 1, 2}
        // the newest value is 2, but the run of three before it decides for 1.
        EXPECT_EQ(set.calculate(-1), c.expected) << c.note;
    }
}

} // namespace
