// Column widths, widget bounds and scroll flags of the column layout.
#include "LibGui/base/omcolumnspec.h"
#include "common/omerrorfixture.h"

#include <vector>

namespace
{

using Widths = std::vector<int>;

// Checks the layout arithmetic of OmColumnSpec without a real widget. A spec is built from a size
// mode, details for single columns and the widget's settings; calculate and adjust_height then
// return widths, bounds and the scroll flag through reference arguments. Tables drive both, and
// every width case is also run with altered content widths to hold uses_contents to its word. The
// error fixture supplies the last raised error for the calls that are meant to fail.
struct Detail {
    bool resize, fill;
    int min, max;
    bool hidden;
};

// The widget's settings.
struct Widget {
    bool show_all, resize_width, force_width;
    int min_width, max_width;
};

// What calculate is given.
struct Input {
    int available, extra;
    bool grow;
    Widths actual, contents;
};

// What calculate gives back.
struct Output {
    Widths widths;
    int min_width, max_width;
    bool scroll, result;
};

// One row of the width table. With an empty details list all columns take the defaults of the
// mode.
struct WidthCase {
    const char* note;
    OmColumnSpec::E_SizeMode mode;
    std::vector<Detail> details;
    Widget widget;
    Input in;
    Output out;
};

class OmColumnSpecTest : public OmErrorFixture
{
};

TEST_F(OmColumnSpecTest, Widths)
{
    const auto K = OmColumnSpec::E_KeepWidth;
    const auto F = OmColumnSpec::E_FitContents;
    const Widget plain{false, false, false, 0, 10000};
    // Two units are set aside beside the columns: 300 - 5 extra - 2 leaves 293 for the fill
    // column, and 200 - 2 - 30 leaves 168. With resize_width the available 999 is not used; the
    // target is the minimum, so 120 - 2 - 50 = 68. The total there counts the same two units, 50 +
    // 30 + 2 = 82, which becomes the upper bound, or both bounds when forced, cut to a maximum of
    // 60. Show all shrinks 150 only to its minimum 60, and 60 + 40 + 2 exceeds 100, so it still
    // scrolls.
    const WidthCase cases[] = {
        {"fill grows into spare width",
         K,
         {},
         plain,
         {300, 5, true, {100}, {40}},
         {{293}, 0, 10000, false, false}},
        {"no growth when not asked",
         K,
         {},
         plain,
         {300, 5, false, {100}, {40}},
         {{100}, 0, 10000, false, false}},
        {"mode 1 sizes to contents, last column fills",
         F,
         {},
         plain,
         {200, 0, true, {10, 10}, {30, 40}},
         {{30, 168}, 0, 10000, false, false}},
        {"surplus details ignored",
         K,
         {{true, false, 0, 10000, false}, {true, true, 0, 50, false}},
         plain,
         {100, 0, false, {70}, {60}},
         {{60}, 0, 10000, false, false}},
        {"missing details take the mode's default",
         F,
         {{false, true, 0, 10000, false}},
         plain,
         {100, 0, false, {70, 20}, {60, 25}},
         {{70, 25}, 0, 10000, false, false}},
        {"hidden column is 0 and adds nothing",
         K,
         {{false, false, 0, 10000, true}, {false, true, 0, 10000, false}},
         plain,
         {200, 0, true, {80, 50}, {80, 50}},
         {{0, 198}, 0, 10000, false, false}},
        {"hidden fill column stays hidden",
         K,
         {{false, false, 0, 10000, false}, {false, true, 0, 10000, true}},
         plain,
         {200, 0, true, {80, 50}, {80, 50}},
         {{80, 0}, 0, 10000, false, false}},
        {"show all shrinks the fill column to its minimum",
         K,
         {{false, true, 60, 10000, false}},
         {true, false, false, 0, 10000},
         {100, 0, false, {150, 40}, {0, 0}},
         {{60, 40}, 0, 10000, true, false}},
        {"resize width without a maximum: the minimum width is the target",
         K,
         {},
         {false, true, false, 120, 0},
         {999, 0, true, {50, 30}, {0, 0}},
         {{50, 68}, 120, 120, true, true}},
        {"resize width: total above the minimum",
         K,
         {},
         {false, true, false, 50, 0},
         {999, 0, true, {50, 30}, {0, 0}},
         {{50, 30}, 50, 82, true, true}},
        {"resize and force width above the maximum",
         K,
         {},
         {false, true, true, 0, 60},
         {999, 0, true, {50, 30}, {0, 0}},
         {{50, 30}, 60, 60, true, true}},
        {"resize and force width, fits",
         K,
         {},
         {false, true, true, 0, 500},
         {999, 0, true, {50, 30}, {0, 0}},
         {{50, 30}, 82, 82, false, true}},
        {"fixed 50 resize column",
         K,
         {{true, false, 50, 50, false}, {false, true, 50, 50, false}},
         plain,
         {400, 0, true, {10, 10}, {300, 300}},
         {{50, 50}, 0, 10000, false, false}},
        {"min above max: max wins",
         K,
         {{true, false, 80, 40, false}},
         plain,
         {10, 0, false, {10}, {10}},
         {{40}, 0, 10000, true, false}},
    };
    for (const auto& c : cases) {
        // No fill column is named; in the cases without details the last column takes the spare
        // width.
        OmColumnSpec spec(c.mode, -1);
        for (const auto& d : c.details) {
            spec.add(d.resize, d.fill, d.min, d.max);
            // The hidden flag is not an argument of add, so it is set on the detail just appended.
            spec.edit_column(spec.get_ndetails() - 1)->m_hidden = d.hidden;
        }
        const Widget& w = c.widget;
        // The last four arguments concern the height and are neutral here.
        spec.set_widget(w.show_all, w.resize_width, w.force_width, w.min_width, w.max_width, false,
                        false, 0, 10000);
        Widths widths;
        // The outputs start at values that no case expects, and scroll at the opposite of the
        // expected one, so an output left unwritten fails.
        int min_width = -1;
        int max_width = -1;
        bool scroll = !c.out.scroll;
        const bool result = spec.calculate(c.in.available, c.in.extra, c.in.grow, c.in.actual,
                                           c.in.contents, widths, min_width, max_width, scroll);
        EXPECT_EQ(widths, c.out.widths) << c.note;
        EXPECT_EQ(min_width, c.out.min_width) << c.note;
        EXPECT_EQ(max_width, c.out.max_width) << c.note;
        EXPECT_EQ(scroll, c.out.scroll) << c.note;
        EXPECT_EQ(result, c.out.result) << c.note;
        // A column whose contents the spec says it does not read can be
        // measured as anything: the widths stay the same.
        for (std::size_t k = 0; k < c.in.contents.size(); ++k) {
            // A caller may skip measuring a column for which this is false, so a wrong false would
            // give wrong widths without any error.
            if (spec.uses_contents(static_cast<int>(k))) {
                continue;
            }
            for (const int other : {0, 1, 9999}) {
                // Starts from the original list each time, so just one column differs from the
                // first run.
                Widths contents = c.in.contents;
                contents[k] = other;
                Widths again;
                spec.calculate(c.in.available, c.in.extra, c.in.grow, c.in.actual, contents, again,
                               min_width, max_width, scroll);
                // Only the widths are compared; the second run merely overwrites the bounds and
                // the scroll flag.
                EXPECT_EQ(again, widths) << c.note << ", column " << k << " as " << other;
            }
        }
    }
}

TEST_F(OmColumnSpecTest, BadWidthListsAssertAndChangeNothing)
{
    const OmColumnSpec spec(OmColumnSpec::E_KeepWidth, -1);
    struct Case {
        Widths actual, contents;
        const char* text;
    };
    // The lists must be non-empty and of equal length; each row breaks one of these rules and
    // names the assertion expected for it.
    const Case cases[] = {
        {{}, {}, "Assertion Failed: actual.size() > 0"},
        {{10, 20}, {10}, "Assertion Failed: actual.size() == contents.size()"},
    };
    for (const auto& c : cases) {
        // Recognisable starting values show that a refused call leaves all four outputs as the
        // caller had them.
        Widths widths{7};
        int min_width = 3;
        int max_width = 4;
        bool scroll = true;
        // The refused call returns true as well, so the result alone does not show that the
        // outputs were written.
        EXPECT_TRUE(spec.calculate(100, 0, true, c.actual, c.contents, widths, min_width, max_width,
                                   scroll));
        const Raised r = last_raised();
        EXPECT_EQ(r.code, static_cast<int>(OmErrC_Assert));
        EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
        EXPECT_EQ(widths, Widths{7});
        EXPECT_EQ(min_width, 3);
        EXPECT_EQ(max_width, 4);
        EXPECT_TRUE(scroll);
        // Cleared so that the next round reads its own error and not this one.
        clear_errors();
    }
}

TEST_F(OmColumnSpecTest, Heights)
{
    struct Case {
        const char* note;
        bool resize, force;
        int spec_min, spec_max;
        int available, content, extra;
        int in_min, in_max;
        int out_min, out_max;
        bool scroll, result;
    };
    // The needed height is content plus extra, 40 + 5 = 45. At a fixed height it only decides the
    // scroll flag: 45 fits into 100 but not into 30, and bounds of 0 are replaced by the spec's.
    // When resizing, the available height of 0 is ignored and 45 becomes the upper bound, or both
    // bounds if forced. The spec's limits win over it: a maximum of 30 gives 30 and 30 with
    // scrolling, a minimum of 60 gives 60 and 60 without.
    const Case cases[] = {
        {"fixed height, caller passes 0: spec's bounds", false, false, 0, 10000, 100, 40, 5, 0, 0,
         0, 10000, false, false},
        {"fixed height, content overflows", false, false, 0, 10000, 30, 40, 5, 0, 0, 0, 10000, true,
         false},
        {"fixed height keeps the caller's bounds", false, false, 0, 10000, 100, 40, 5, 20, 300, 20,
         300, false, false},
        {"height follows contents", true, false, 10, 10000, 0, 40, 5, 0, 0, 10, 45, true, true},
        {"height forced to contents", true, true, 10, 10000, 0, 40, 5, 0, 0, 45, 45, false, true},
        {"contents above the maximum", true, true, 10, 30, 0, 40, 5, 0, 0, 30, 30, true, true},
        {"contents below the minimum", true, false, 60, 100, 0, 40, 5, 0, 0, 60, 60, false, true},
    };
    for (const auto& c : cases) {
        OmColumnSpec spec(OmColumnSpec::E_KeepWidth, -1);
        spec.set_widget(false, false, false, 0, 10000, c.resize, c.force, c.spec_min, c.spec_max);
        int min_height = c.in_min;
        int max_height = c.in_max;
        // Starts as the opposite of the expected flag, so adjust_height has to write it.
        bool scroll = !c.scroll;
        EXPECT_EQ(
            spec.adjust_height(c.available, c.content, c.extra, min_height, max_height, scroll),
            c.result)
            << c.note;
        EXPECT_EQ(min_height, c.out_min) << c.note;
        EXPECT_EQ(max_height, c.out_max) << c.note;
        EXPECT_EQ(scroll, c.scroll) << c.note;
    }
}

TEST_F(OmColumnSpecTest, DetailsAndDefaults)
{
    OmColumnSpec spec(OmColumnSpec::E_FitContents, 2);
    spec.add(true, false, 5, 50);
    EXPECT_NE(spec.edit_column(0), nullptr);
    // An index outside the added details gives null rather than a new detail, so callers have to
    // check before writing through the pointer.
    EXPECT_EQ(spec.edit_column(1), nullptr);
    EXPECT_EQ(spec.edit_column(-1), nullptr);
    OmColumnSpec copy(spec);
    EXPECT_EQ(copy, spec);
    // The copy owns its details: hiding its column leaves the original unchanged, and the hidden
    // flag takes part in the comparison.
    copy.edit_column(0)->m_hidden = true;
    EXPECT_NE(copy, spec);
    // This drops the details but keeps the mode and the fill column given to the constructor.
    spec.set_defaults(true);
    EXPECT_EQ(spec.get_ndetails(), 0);
    EXPECT_EQ(spec.get_fill_mode(), OmColumnSpec::E_FitContents);
    EXPECT_EQ(spec.get_fill_column(), 2);
}

TEST_F(OmColumnSpecTest, OnlyColumnsSizedToContentsReadThem)
{
    OmColumnSpec spec(OmColumnSpec::E_FitContents, -1);
    spec.add(true, false, 0, 100);  // sized to contents
    spec.add(true, false, 30, 30);  // one width
    spec.add(true, false, 80, 40);  // minimum above maximum: one width
    spec.add(false, false, 0, 100); // keeps its width
    spec.add(true, true, 0, 100);   // hidden below
    spec.edit_column(4)->m_hidden = true;
    // Only the first column both resizes and has room between its limits. With 30 and 30, or with
    // 80 above 40, a single width is possible, so measuring the contents could change nothing.
    const bool expected[] = {true, false, false, false, false};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(spec.uses_contents(c), expected[c]) << c;
    }
    // A column without details follows the mode.
    EXPECT_TRUE(spec.uses_contents(5));
    // The same column 5 changes its answer with the mode, so an answer obtained earlier is out of
    // date after set_fill_mode.
    spec.set_fill_mode(OmColumnSpec::E_KeepWidth);
    EXPECT_FALSE(spec.uses_contents(5));
    // A negative index is answered with false here rather than used as a position.
    EXPECT_FALSE(spec.uses_contents(-1));
}

} // namespace
