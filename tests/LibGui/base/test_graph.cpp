// Graph ranges and mapping, y-axis ticks, value texts and the time graph's
// sorting, merging and accumulating of dated values.
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omgraph.h"
#include "LibGui/base/omgraphsource.h"
#include "LibGui/base/omtimegraphsource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Ticks = std::vector<std::pair<double, std::string>>;

// The expected bounds, with both x values ahead of both y values; the braces in the case tables
// rely on this order.
struct Range {
    double xmin, xmax, ymin, ymax;
};

// Validity is checked as well as the four bounds, since a range that was never extended has no
// meaningful bounds to compare.
void expect_range(const OmRect& r, const Range& want, const char* note)
{
    EXPECT_TRUE(r.is_valid()) << note;
    EXPECT_DOUBLE_EQ(r.get_xmin(), want.xmin) << note;
    EXPECT_DOUBLE_EQ(r.get_xmax(), want.xmax) << note;
    EXPECT_DOUBLE_EQ(r.get_ymin(), want.ymin) << note;
    EXPECT_DOUBLE_EQ(r.get_ymax(), want.ymax) << note;
}

TEST(OmGraph, RangesOfSeries)
{
    struct Case {
        std::vector<std::vector<std::pair<double, double>>> series;
        Range range;
        const char* note;
    };
    // Widening happens per series, before the union. In the last case the single point (10, -1)
    // first becomes 9.5 to 10.5 by -1.5 to -0.5, and joining it with 1 to 2 by 1 to 3 gives 1 to
    // 10.5 by -1.5 to 3.
    const Case cases[] = {
        {{{{3, 7}}}, {2.5, 3.5, 6.5, 7.5}, "one point spans a unit"},
        {{{{0, 0}, {4, 2}}}, {0, 4, 0, 2}, "a range is taken as it is"},
        {{{{0, 5}, {4, 5}}}, {0, 4, 4.5, 5.5}, "flat series widened in y"},
        {{{{1, 1}, {2, 3}}, {{10, -1}}}, {1, 10.5, -1.5, 3}, "union of two series"},
    };
    for (const auto& c : cases) {
        OmGraph graph;
        for (const auto& points : c.series) {
            OmGraphSource source;
            for (const auto& p : points) {
                source.add_point(p.first, p.second, "", "", "");
            }
            // Each call joins one more series to the extents, so the graph must be new for each
            // case.
            EXPECT_EQ(graph.extend(source), OmErrC_ok);
        }
        expect_range(graph.get_extents(), c.range, c.note);
        EXPECT_EQ(graph.get_viewport(), graph.get_extents()) << c.note;
    }
}

TEST(OmGraph, Mapping)
{
    OmGraph graph;
    OmRect range;
    // Two opposite corners are enough to set the range: x from 10 to 20 and y from 100 to 200.
    range.extend(10, 100);
    range.extend(20, 200);
    graph.set_extents(range);
    graph.set_dimensions(400, 300);
    // Ten units of x share 400 pixels, 40 for each, so 15 lands at 5 * 40 = 200. In y the
    // direction is turned round, because screen rows count downwards.
    EXPECT_DOUBLE_EQ(graph.toX(10), 0);
    EXPECT_DOUBLE_EQ(graph.toX(15), 200);
    EXPECT_DOUBLE_EQ(graph.toY(100), 300) << "bottom of the drawing area";
    EXPECT_DOUBLE_EQ(graph.toY(200), 0) << "top";
    EXPECT_DOUBLE_EQ(graph.toY(150), 150);

    const OmDate start(2027, 0, 0, 0, 0, 0, 0, OmDate::C_GMT);
    const OmDate end(2027, 0, 10, 0, 0, 0, 0, OmDate::C_GMT);
    const OmDateSlot period(start, end);
    // Day 5 of a slot from day 0 to day 10 is halfway, 0.5 * 400 = 200. A date before the slot
    // gives a negative x, so callers get no clamping to the drawing area.
    EXPECT_DOUBLE_EQ(graph.getDateX(OmDate(2027, 0, 5, 0, 0, 0, 0, OmDate::C_GMT), period), 200);
    EXPECT_LT(graph.getDateX(OmDate(2026, 11, 30, 0, 0, 0, 0, OmDate::C_GMT), period), 0);
    // A slot that starts and ends at the same moment would mean a division by zero, so the
    // expected answer is a plain 0.
    EXPECT_DOUBLE_EQ(graph.getDateX(end, OmDateSlot(start, start)), 0) << "no length";

    graph.clear_graph();
    EXPECT_FALSE(graph.get_extents().is_valid());
    EXPECT_EQ(graph.get_screen().get_xmax(), 400) << "the drawing area stays";
}

// Only the range of the source is set, without points, because the ticks follow from the y range,
// the tick count and the labelling interval. The two x values just give the range a width.
Ticks axis(double ymin, double ymax, int max_ticks, int label_every, int type = 0)
{
    OmGraphSource source;
    source.set_valuetype(static_cast<OmGraphSource::E_ValueType>(type));
    source.extend(0, ymin);
    source.extend(1, ymax);
    return source.get_y_axis(max_ticks, label_every);
}

TEST(OmGraphSource, YAxis)
{
    // A height of 100 with at most 10 ticks gives a step of 10. The ends 0 and 100 get no tick,
    // and with label_every 2 the multiples of 20 carry the text.
    EXPECT_EQ(axis(0, 100, 10, 2), (Ticks{{10, ""},
                                          {20, "20"},
                                          {30, ""},
                                          {40, "40"},
                                          {50, ""},
                                          {60, "60"},
                                          {70, ""},
                                          {80, "80"},
                                          {90, ""}}));
    // Labels are counted from zero and not from the first tick: here the first tick, -2, has a
    // text, while in the case above the first tick, 10, has none.
    EXPECT_EQ(axis(-3, 3, 6, 2), (Ticks{{-2, "-2"}, {-1, ""}, {0, "0"}, {1, ""}, {2, "2"}}));
    const Ticks fractions = axis(0, 1, 5, 1);
    const Ticks want = {{0.2, "0.2"}, {0.4, "0.4"}, {0.6, "0.6"}, {0.8, "0.8"}};
    // The sizes must agree before the loop, which reads both vectors with one index.
    ASSERT_EQ(fractions.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // The step 0.2 has no exact binary form, so positions may be off by a rounding error, yet
        // the texts must still be short ones such as "0.6".
        EXPECT_NEAR(fractions[i].first, want[i].first, 1e-12);
        EXPECT_EQ(fractions[i].second, want[i].second);
    }
    EXPECT_TRUE(axis(5, 5, 10, 2).empty()) << "no height";
    EXPECT_TRUE(axis(0, 100, -1, 2).empty()) << "negative count";
    EXPECT_TRUE(axis(0, 100, 0, 2).empty()) << "no ticks asked";
    // An interval of 0 must not be used as a divisor; the ticks come back with no text.
    for (const auto& tick : axis(0, 100, 10, 0)) {
        EXPECT_EQ(tick.second, "") << "label_every 0 labels nothing";
    }
}

// A range far from zero, where adding the step no longer changes the value,
// must still end.
TEST(OmGraphSource, YAxisEndsForHugeValues)
{
    // Doubles near 1e18 are 128 apart, so the upper bound is stored as 1e18 + 128 and adding a
    // step of 10 or 20 gives the same number again. A loop that waits for the value to pass the
    // maximum would not end.
    const Ticks ticks = axis(1e18, 1e18 + 100, 10, 2);
    EXPECT_LE(ticks.size(), 12u);
}

TEST(OmGraphSource, ValueTexts)
{
    OmLocale* locale = omlocale();
    // value_to_string reads the shared locale, so the three settings are fixed for the expected
    // texts and restored after the loop.
    const std::string currency = locale->get_currency();
    const std::string group = locale->get_groupsep();
    const std::string decimal = locale->get_decimal();
    locale->set_currency("$");
    locale->set_groupsep(",");
    locale->set_decimal(".");
    struct Case {
        double value;
        int type;
        const char* text;
    };
    // Type 0 is a plain number without trailing zeros, where a tiny negative value loses its sign
    // too. Type 1 puts the currency sign in front and keeps two decimals, and type 2 gives no
    // text.
    const Case cases[] = {
        {0.000000001, 0, "0"},
        {-0.000000001, 0, "0"},
        {1234.5, 0, "1,234.5"},
        {0.25, 0, "0.25"},
        {5, 1, "$5.00"},
        {1234.5, 1, "$1,234.50"},
        {5, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmGraphSource::value_to_string(c.value, c.type), c.text) << c.value;
    }
    locale->set_currency(currency);
    locale->set_groupsep(group);
    locale->set_decimal(decimal);
}

TEST(OmGraphSource, PointsAndCopies)
{
    OmGraphSource a;
    // The tooltip read back below is the third argument, as the fourth is empty.
    a.add_point(1, 2, "label", "", "x");
    ASSERT_EQ(a.get_npoints(), 1);
    EXPECT_EQ(a.get_point(0)->get_tooltip(), "label");
    OmGraphSource b(a);
    // Equality goes by content, while the point addresses differ, so changing one copy leaves the
    // other as it was.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.get_point(0), b.get_point(0)) << "a copy holds its own points";
    b.add_point(3, 4, "", "", "");
    EXPECT_NE(a, b);
    EXPECT_EQ(OmGraphSource(), OmGraphSource());
}

// Noon GMT in a fixed month, which makes neighbouring days exactly 86400 seconds apart, with no
// clock change between them.
OmDate day(int d, int hour = 12)
{
    return OmDate(2027, 2, d, hour, 0, 0, 0, OmDate::C_GMT);
}

struct PointWant {
    double x, y;
    const char* label;
};

// The x of a point is its distance in seconds from the first date. The size assertion returns from
// this helper alone; the calling test goes on.
void expect_points(const OmTimeGraphSource& s, const std::vector<PointWant>& want, const char* note)
{
    ASSERT_EQ(s.get_npoints(), static_cast<int>(want.size())) << note;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const OmGraphPoint* p = s.get_point(static_cast<int>(i));
        EXPECT_DOUBLE_EQ(p->get_x(), want[i].x) << note << " point " << i;
        EXPECT_DOUBLE_EQ(p->get_y(), want[i].y) << note << " point " << i;
        EXPECT_EQ(p->get_label(), want[i].label) << note << " point " << i;
    }
}

// One value added to a time graph: its day, value, label and tooltip.
struct Add {
    int day;
    double value;
    const char* label;
    const char* tooltip;
};

// Adds in the order given and leaves complete() to the caller, because the order of adding decides
// how values of one date are arranged.
void add_all(OmTimeGraphSource& s, const std::vector<Add>& adds)
{
    for (const Add& a : adds) {
        s.add(day(a.day), a.value, a.label, a.tooltip, "");
    }
}

TEST(OmTimeGraphSource, SortMergeAndAccumulate)
{
    // The cumulative case adds up in date order: 1, 1 + 2 = 3, 3 + 3 = 6. Values of one date come
    // out in the reverse order of adding when they are not merged.
    const struct {
        std::vector<Add> adds;
        bool merge, cumulative;
        std::vector<PointWant> want;
        const char* note;
    } cases[] = {
        {{{3, 3, "C", ""}, {1, 1, "A", ""}, {2, 2, "B", ""}},
         false,
         false,
         {{0, 1, "A"}, {86400, 2, "B"}, {172800, 3, "C"}},
         "date order"},
        {{{1, 1, "A", ""}, {2, 2, "B", ""}, {3, 3, "C", ""}},
         false,
         true,
         {{0, 1, "A"}, {86400, 3, "B"}, {172800, 6, "C"}},
         "cumulative"},
        {{{1, 1, "A", ""}, {1, 2, "B", ""}, {1, 3, "C", ""}},
         false,
         false,
         {{0, 3, "C"}, {0, 2, "B"}, {0, 1, "A"}},
         "one date, no merge"},
    };
    for (const auto& c : cases) {
        OmTimeGraphSource s;
        add_all(s, c.adds);
        // complete() turns the added data into points; the points are read after it.
        EXPECT_EQ(s.complete(c.merge, c.cumulative), OmErrC_ok) << c.note;
        expect_points(s, c.want, c.note);
    }
    {
        OmTimeGraphSource s;
        // Day 1 becomes one point of 1 + 2 + 3 = 6, with labels and tooltips joined in the order
        // of adding.
        add_all(s, {{1, 1, "A", "tA"}, {1, 2, "B", "tB"}, {1, 3, "C", "tC"}, {2, 10, "D", ""}});
        s.complete(true, false);
        expect_points(s, {{0, 6, "A\nB\nC"}, {86400, 10, "D"}}, "merged");
        EXPECT_EQ(s.get_point(0)->get_tooltip(), "tA\ntB\ntC");
        // The sorted data for day 1 stand as C, B, A. Each is folded into the next and marked as
        // ignored: C into B gives "B\nC", and that into A gives "A\nB\nC". The last one of the
        // date carries the sum and stays in use.
        EXPECT_TRUE(s.get_data(0)->m_ignore && s.get_data(1)->m_ignore);
        EXPECT_EQ(s.get_data(0)->m_label, "C");
        EXPECT_EQ(s.get_data(1)->m_label, "B\nC");
        EXPECT_FALSE(s.get_data(2)->m_ignore);

        // A second call keeps the points of the first.
        s.complete(true, false);
        // Folding again would count B and C a second time in the 6.
        expect_points(s, {{0, 6, "A\nB\nC"}, {86400, 10, "D"}}, "completed twice");
    }
}

TEST(OmTimeGraphSource, Ranges)
{
    struct Case {
        std::vector<double> values;
        Range range;
        const char* note;
    };
    // A lone value sits at x 0 with one second on either side. Its y range is stretched to include
    // zero and reaches at least 1 when the value is not negative; below zero a tenth is added, so
    // -4 gives -4.4.
    const Case cases[] = {
        {{}, {-1, 1, 0, 1}, "no values"},
        {{5}, {-1, 1, 0, 5}, "one positive value"},
        {{0.5}, {-1, 1, 0, 1}, "one small value"},
        {{-4}, {-1, 1, -4.4, 0}, "one negative value"},
        {{0}, {-1, 1, 0, 1}, "zero"},
    };
    for (const auto& c : cases) {
        OmTimeGraphSource s;
        for (double v : c.values) {
            s.add(day(1), v, "", "", "");
        }
        s.complete(false, false);
        expect_range(s.get_extents(), c.range, c.note);
    }

    OmTimeGraphSource wide;
    wide.add(day(1), 2, "", "", "");
    wide.add(day(2), 4, "", "", "");
    // The range runs to day 5, four days after the first value, although the last value is on day
    // 2. With two different values y stays at 2 to 4 and is not stretched to zero.
    wide.extend_date(day(5));
    wide.complete(false, false);
    expect_range(wide.get_extents(), {0, 4 * 86400, 2, 4}, "extended beyond the data");
    // Positions count from day 1, the first date, so the day before it is negative.
    EXPECT_DOUBLE_EQ(wide.date_to_x(day(0)), -86400);
}

TEST(OmTimeGraphSource, LargeSeriesKeepsInsertionOrderRule)
{
    // Many values on few dates: within a date, the reverse of adding.
    OmTimeGraphSource s;
    // The days repeat every seven values, so day 0 receives 0, 7, 14 and so on up to 2996 and must
    // return them from 2996 down to 0.
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        s.add(day(i % 7), i, std::to_string(i), "", "");
    }
    s.complete(false, false);
    ASSERT_EQ(s.get_npoints(), n);
    for (int i = 1; i < n; ++i) {
        const OmGraphPoint* a = s.get_point(i - 1);
        const OmGraphPoint* b = s.get_point(i);
        // The values rise as they are added, so within one date a falling y proves the reverse
        // order. A sort that is not careful with equal dates would fail here.
        ASSERT_TRUE(a->get_x() < b->get_x() ||
                    (a->get_x() == b->get_x() && a->get_y() > b->get_y()))
            << i;
    }
}

} // namespace
