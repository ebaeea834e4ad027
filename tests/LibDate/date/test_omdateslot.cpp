/*
 * Checks how a start and an end date behave as one slot: its stored and readable texts, the
 * operations on one slot or a pair, and its size in memory. The helpers t, s and last_second build
 * the expected values from hours of a day in March 2024. Many operations report through their
 * arguments as well as their return value, so the tests compare the slots left behind, also after
 * a refusal.
 */
#include "datetestutil.h"

#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omprogress.h"
#include "LibDate/dateset/omdatesetentry.h"

#include <sstream>
#include <type_traits>

using namespace omdatetest;

namespace
{

class SlotTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        freeze(utc(2024, 3, 15, 10));
    }
};

// A wall-clock time of March 2024 in the zone the suite runs in, as the
// editors make dates: day texts and their slots hold in any zone.
OmDate t(double hour, int day = 15)
{
    // Rounds to the nearest minute, so an hour fraction that lands just under a whole minute is
    // not cut down: 14.5 gives 870, which is 14:30.
    const int m = static_cast<int>(hour * 60 + 0.5);
    // OmDate counts months and days of the month from 0: 2 is March, and day 15 is passed as 14.
    return OmDate(2024, 2, day - 1, m / 60, m % 60, 0, 0, OmDate::C_LocalTime);
}

OmDate last_second(int day)
{
    return OmDate(2024, 2, day - 1, 23, 59, 59, 0, OmDate::C_LocalTime);
}

OmDateSlot s(double a, double b)
{
    return OmDateSlot(t(a), t(b));
}

// The stored text holds the UTC fields: these slots are of GMT dates.
TEST_F(SlotTest, TextFormsAndReading)
{
    const auto g = [](double hour) {
        const int m = static_cast<int>(hour * 60 + 0.5);
        return OmDate(2024, 2, 14, m / 60, m % 60, 0, 0, 0);
    };
    const auto gs = [&g](double a, double b) { return OmDateSlot(g(a), g(b)); };
    const OmDate last = OmDate(2024, 2, 14, 23, 59, 59, 0, 0);
    std::ostringstream whole;
    whole << OmDateSlot(g(0), last);
    // An equals sign joins the start and the end. Each text begins with seconds, minutes and hours
    // in that order, so 23:59:59 reads 595923, and the day 14 and month 02 that follow count from
    // 0.
    EXPECT_EQ(whole.str(), "000000140202024000000=595923140202024000000");
    std::ostringstream zero;
    zero << OmDateSlot(g(14.5));
    // A slot of no length stores its date once, closed by an ampersand.
    EXPECT_EQ(zero.str(), "003014140202024000000&");

    // After the first date one character selects the form: & for no end, = for a second date, +
    // for a count of seconds. A negative count puts the end before the start and the two are
    // swapped, so 14:30 with -3600 reads as 13:30 to 14:30. With no valid character the stream
    // fails, yet the start already read stays in the slot and the end is a default date.
    struct Case {
        std::string text;
        OmDateSlot expected;
        bool fail;
        const char* note;
    } cases[] = {
        {"003014140202024000000&", OmDateSlot(g(14.5)), false, "zero length"},
        {"000000140202024000000=595923140202024000000", OmDateSlot(g(0), last), false, "two dates"},
        {"003014140202024000000+3600", gs(14.5, 15.5), false, "seconds after"},
        {"003014140202024000000+-3600", gs(13.5, 14.5), false, "seconds before, ordered"},
        {"003014140202024000000", OmDateSlot(g(14.5), OmDate()), true, "end of input"},
        {"003014140202024000000x", OmDateSlot(g(14.5), OmDate()), true, "other character"},
    };
    for (const auto& c : cases) {
        OmDateSlot slot;
        std::istringstream is(c.text);
        is >> slot;
        EXPECT_EQ(is.fail(), c.fail) << c.note;
        EXPECT_EQ(slot, c.expected) << c.note;
    }
}

TEST_F(SlotTest, TwoSlotOperations)
{
    // Slots that only touch, here at 12:00, do not intersect, although merge below does join them.
    EXPECT_FALSE(OmDateSlot::intersects(s(9, 12), s(12, 15)));
    EXPECT_TRUE(OmDateSlot::intersects(s(9, 12), s(11, 15)));

    // Without sum the merged slot covers both: 9 to 12 and 11 to 15 give 9 to 15. With sum the
    // lengths are added from the first start, so 3 and 4 hours give 9 to 16. On success b shrinks
    // to no length at the new end; on a refusal neither slot changes.
    struct MergeCase {
        OmDateSlot a, b;
        bool sum, ok;
        OmDateSlot a_after, b_after;
    } merges[] = {
        {s(9, 12), s(12, 15), false, true, s(9, 15), OmDateSlot(t(15))},
        {s(9, 12), s(11, 15), false, true, s(9, 15), OmDateSlot(t(15))},
        {s(9, 12), s(11, 15), true, true, s(9, 16), OmDateSlot(t(16))},
        {s(9, 10), s(11, 15), false, false, s(9, 10), s(11, 15)},
    };
    // Each case is copied, because merge writes to both of its slots.
    for (auto m : merges) {
        EXPECT_EQ(OmDateSlot::merge(m.a, m.b, m.sum), m.ok);
        EXPECT_EQ(m.a, m.a_after);
        EXPECT_EQ(m.b, m.b_after);
    }

    // Taking b out of 9 to 17 leaves the part before it in a, the part removed in x and the rest
    // in y. For 12 to 13 that is 9 to 12, 12 to 13 and 13 to 17. When b covers the start, a holds
    // the later remainder instead. Parts that do not exist come back with no length, and a refusal
    // puts x and y at 17, the end of a.
    struct SubCase {
        OmDateSlot b;
        bool ok;
        OmDateSlot a_after, x, y;
    } subs[] = {
        {s(12, 13), true, s(9, 12), s(12, 13), s(13, 17)},
        {s(8, 10), true, s(10, 17), s(9, 10), OmDateSlot(t(17))},
        {s(8, 18), true, OmDateSlot(t(9)), s(9, 17), OmDateSlot(t(17))},
        {s(16, 18), true, s(9, 16), s(16, 17), OmDateSlot(t(17))},
        {s(17, 18), false, s(9, 17), OmDateSlot(t(17)), OmDateSlot(t(17))},
    };
    for (const auto& c : subs) {
        OmDateSlot a = s(9, 17);
        OmDateSlot x;
        OmDateSlot y;
        EXPECT_EQ(OmDateSlot::subtract(a, c.b, x, y), c.ok);
        EXPECT_EQ(a, c.a_after);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    OmDateSlot r;
    EXPECT_TRUE(OmDateSlot::intersection(s(9, 17), s(12, 20), r));
    EXPECT_EQ(r, s(12, 17));
    EXPECT_TRUE(OmDateSlot::intersection(s(9, 17), s(10, 11), r));
    EXPECT_EQ(r, s(10, 11));
    // A failed intersection still writes r: the earlier 10 to 11 is replaced by an empty slot at
    // the start of the first argument.
    EXPECT_FALSE(OmDateSlot::intersection(s(9, 12), s(12, 13), r));
    EXPECT_EQ(r, OmDateSlot(t(9)));

    EXPECT_EQ(OmDateSlot::expand(s(10, 12), s(9, 13)), s(9, 13));
    // A default slot adds nothing to the range, so the start comes from the other one.
    EXPECT_EQ(OmDateSlot::expand(OmDateSlot(), s(9, 13)).m_start, t(9));
}

TEST_F(SlotTest, WithinExtendCorrectAndRange)
{
    // A blank end means no upper limit: a date thirteen days later is still within.
    const OmDateSlot open(t(9), OmDate::C_Blank);
    EXPECT_TRUE(open.within(t(20, 28)));
    EXPECT_FALSE(s(9, 10).within(OmDate::C_Blank));
    EXPECT_DOUBLE_EQ(OmDateSlot::withinRange(t(12), s(10, 14)), 0.5);
    EXPECT_DOUBLE_EQ(OmDateSlot::withinRange(t(10), s(10, 14)), 0.0);
    // A slot of no length gives 0 rather than a division by its length.
    EXPECT_DOUBLE_EQ(OmDateSlot::withinRange(t(12), s(10, 10)), 0.0);

    // The first date sets both ends, earlier and later ones move the start or the end, and a blank
    // date is ignored.
    OmDateSlot e;
    e.extend(t(12));
    e.extend(t(9));
    e.extend(t(14));
    e.extend(OmDate::C_Blank);
    EXPECT_EQ(e, s(9, 14));

    // A missing end is filled with the start; with no start either there is nothing to fill from,
    // and correct reports false.
    OmDateSlot c(t(9), OmDate());
    EXPECT_TRUE(c.correct());
    EXPECT_EQ(c, OmDateSlot(t(9)));
    OmDateSlot none;
    EXPECT_FALSE(none.correct());
    // With equal starts the end decides, and equal slots compare false, as a strict ordering for
    // sorting needs.
    EXPECT_TRUE(compare_omdateslots(s(9, 10), s(9, 11)));
    EXPECT_FALSE(compare_omdateslots(s(9, 11), s(9, 11)));
    EXPECT_EQ(OmDateSlot(t(12), t(10), true), s(10, 12));
    EXPECT_EQ(OmDateSlot(t(12), t(10), false).m_start, t(12));
}

TEST_F(SlotTest, CompactTextAndSeries)
{
    OmDateSlot day;
    EXPECT_TRUE(day.from_compact_string("20240315"));
    EXPECT_EQ(day.m_start, t(0));
    EXPECT_EQ(day.m_end, last_second(15));
    EXPECT_EQ(day.to_compact_string(), "20240315");
    EXPECT_TRUE(day.from_compact_string("2024031520240320"));
    EXPECT_EQ(day.m_end, last_second(20));
    EXPECT_EQ(day.to_compact_string(), "2024031520240320");
    // Four digits are not a whole second date, so the end falls back to the last second of the
    // first day.
    EXPECT_TRUE(day.from_compact_string("202403152024"));
    EXPECT_EQ(day.m_end, last_second(15));
    EXPECT_FALSE(day.from_compact_string("2024031"));
    EXPECT_EQ(OmDateSlot().to_compact_string(), "");

    const auto days = OmDateSlot::slot_series(t(10, 1), t(12, 3), 0);
    // The series holds whole days: the third one runs to 23:59:59 although the range stops at
    // 12:00.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[2].m_start, t(0, 3));
    EXPECT_EQ(days[2].m_end, last_second(3));
    EXPECT_TRUE(OmDateSlot::slot_series(t(10, 1), t(12, 3), 3).empty());
    EXPECT_EQ(OmDateSlot::slot_series(t(10, 1), t(12, 30), 2).size(), 1u);
}

TEST_F(SlotTest, PeopleText)
{
    EXPECT_EQ(s(9, 10).to_string("%H:%M"), "09:00 to 10:00");
    EXPECT_EQ(OmDateSlot(t(9)).to_string("%H:%M"), "09:00");
    EXPECT_EQ(OmDateSlot(t(9), OmDate::C_Blank).to_string("%H:%M"), "09:00");
    EXPECT_EQ(s(9, 10).to_string("%C"), "09:00 to 10:00");
}

// A large project holds millions of dates, slots and date-set entries: they
// stay plain values, copied as bytes and holding nothing but their fields.
TEST(DateValues, StayPlainValues)
{
    static_assert(std::is_trivially_copyable_v<OmDate> && !std::is_polymorphic_v<OmDate>);
    static_assert(std::is_trivially_copyable_v<OmDuration> && !std::is_polymorphic_v<OmDuration>);
    static_assert(std::is_trivially_copyable_v<OmDateSlot> && !std::is_polymorphic_v<OmDateSlot>);
    static_assert(std::is_trivially_copyable_v<OmDateSetEntry> &&
                  !std::is_polymorphic_v<OmDateSetEntry>);
    static_assert(!std::is_polymorphic_v<OmProgress>);
    // Exact sizes also catch padding or an extra field, which the trait checks above would let
    // pass.
    EXPECT_EQ(sizeof(OmDateSlot), 2 * sizeof(OmDate));
    EXPECT_EQ(sizeof(OmDateSetEntry), sizeof(OmDateSlot) + sizeof(int));
}

} // namespace
