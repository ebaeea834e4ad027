// Entry sets and their budget colours, the project query values in each
// unit, the lists of entries a project gives its views, and the scores of
// suggested tags.
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/ririzquery.h"
#include "LibCore/maths/omcountset.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/query/omquerycond.h"

#include <gtest/gtest.h>

namespace
{

// Builds small projects and checks the figures and lists drawn from them: colours and totals of
// entry sets held against a budget, durations written in the unit a condition asks for, entries
// picked by range and order, and tag scores. A test that needs a project opens its own, so the
// tests share just the colours below and the work helper. Calculated durations and dates are
// written straight into the entries, so the expected results follow from the values set here and
// no planning pass has to run first.
const OmColour C_White(100, 100, 100, 100);
const OmColour C_Late(100, 100, 70, 100);
const OmColour C_Overdue(100, 50, 50, 100);
const OmColour C_Available(30, 80, 30, 100);
const OmColour C_Borderline(80, 80, 100, 100);

class QueriesTest : public PlannerFixture
{
protected:
    // Writes the calculated half of the progress pair directly, which gives the entry a duration
    // of h hours without a recalculation.
    RirizEntry* work(Zizev& project, const std::string& title, double h)
    {
        RirizEntry* e = add_entry(project, nullptr, 'T', title);
        e->progress_pair().calc.set_duration(hours(h));
        return e;
    }
};

TEST_F(QueriesTest, LinesPastTheBudgetAreColouredLate)
{
    auto project = open_project();
    EntrySet set;
    for (const char* title : {"A", "B", "C"}) {
        set.add(work(*project, title, 3), OmDateSlot(), hours(8), true);
    }
    // The running total goes 3, 6, 9 hours against a budget of 8, so the third line is the first
    // to pass it. That line changes colour but keeps its own 3 hours, and the set's total is not
    // cut off at the budget.
    ASSERT_EQ(set.size(), 3);
    EXPECT_EQ(set.get_line(0).m_entryDurColour, C_White);
    EXPECT_EQ(set.get_line(1).m_entryDurColour, C_White);
    EXPECT_EQ(set.get_line(2).m_entryDurColour, C_Late);
    EXPECT_EQ(set.get_line(2).m_entryDuration, hours(3));
    EXPECT_EQ(set.get_duration(), hours(9));

    // Without a budget the total means nothing and shows as -1 second.
    EntrySet free;
    free.add(work(*project, "D", 2), OmDateSlot(), hours(8), false);
    EXPECT_EQ(free.get_duration(), OmDuration(-1));
    EXPECT_EQ(EntrySet(set), set);
    EXPECT_NE(free, set);
}

TEST_F(QueriesTest, SubsetTotalsAgainstTheBudget)
{
    auto project = open_project();
    // Total and budget are in seconds. The first colour is expected of the outer set, the second
    // of the inner set as the outer one holds it.
    struct Case {
        std::int64_t total;
        std::int64_t budget;
        OmColour set;
        OmColour subset;
    };
    // With a budget of 28800 seconds, a total of 28500 still counts as borderline and 28440 as
    // available, so the limit lies between 300 and 360 seconds of room. A single second over,
    // 28801, colours the set and its subset alike. With a budget of -1 the same 28801 stays white.
    for (const Case& c : {Case{8 * 3600, 8 * 3600, C_Borderline, C_White},
                          Case{8 * 3600 - 300, 8 * 3600, C_Borderline, C_White},
                          Case{8 * 3600 - 360, 8 * 3600, C_Available, C_White},
                          Case{8 * 3600 + 1, 8 * 3600, C_Overdue, C_Overdue},
                          Case{8 * 3600 + 1, -1, C_White, C_White}}) {
        SCOPED_TRACE(c.total);
        EntrySet inner;
        RirizEntry* e = add_entry(*project, nullptr, 'T', "X");
        e->progress_pair().calc.set_duration(OmDuration(c.total));
        // The inner set's budget equals its own total, so it is not past its own limit. An overdue
        // subset colour therefore comes from adding it to the outer set.
        inner.add(e, OmDateSlot(), OmDuration(c.total), true);
        EntrySet outer;
        outer.add_set(inner, OmDuration(c.budget), true);
        EXPECT_EQ(outer.get_duration(), OmDuration(c.total));
        EXPECT_EQ(outer.get_durcolour(), c.set);
        ASSERT_EQ(outer.get_nsubsets(), 1);
        EXPECT_EQ(outer.get_subset(0).get_durcolour(), c.subset);
    }
    EntrySet inner;
    inner.add(work(*project, "Y", 2), OmDateSlot(), hours(8), true);
    EntrySet outer;
    // With the last argument false the 2 hours of the inner set are not added: the total stays 0,
    // where add with false gave -1 in the test above.
    outer.add_set(inner, OmDuration(-1), false);
    EXPECT_EQ(outer.get_duration(), OmDuration(0));
    EXPECT_EQ(outer.get_durcolour(), C_White);
}

TEST_F(QueriesTest, DurationsInTheUnitTheQueryAsks)
{
    struct Case {
        std::string qualifiers;
        std::int64_t seconds;
        std::string text;
    };
    // Without a unit the result is in days of 8 hours: 12 hours give 1.5, and 2.0 once WorkHours
    // makes the day 6 hours long. Unit names match in upper, lower or mixed case. Zero and
    // negative durations give an empty text, not "0.0".
    for (const Case& c : std::vector<Case>{
             {"", 12 * 3600, "1.5"},
             {"TimeUnits=hours", 12 * 3600, "12.0"},
             {"TimeUnits=HOURS", 12 * 3600, "12.0"},
             {"TimeUnits=Minutes", 5400, "90.0"},
             {"TimeUnits=seconds", 90, "90.0"},
             {"TimeUnits=HMS", 5400, OmDuration(5400).to_string(true)},
             {"TimeUnits=HM", 5400, OmDuration(5400).to_string(false)},
             {"WorkHours=6", 12 * 3600, "2.0"},
             // A day of no hours (or of no number) keeps days of 8 hours.
             {"WorkHours=0", 12 * 3600, "1.5"},
             {"WorkHours=none", 12 * 3600, "1.5"},
             {"WorkHours=-4", 12 * 3600, "1.5"},
             {"Format=%.2f", 12 * 3600, "1.50"},
             {"", 0, ""},
             {"TimeUnits=HMS", 0, ""},
             {"TimeUnits=hours", -60, ""},
         }) {
        SCOPED_TRACE(c.qualifiers);
        // A new query for each case, because a unit once read stays in the query and would leak
        // into the cases that name none.
        RirizQuery query;
        OmQueryCond cond("Entry", "ProjectSpent", c.qualifiers);
        // The qualifiers have to be read first; get_time_units then formats with the unit, day
        // length and format the query has kept from them.
        ASSERT_EQ(query.extract_qualifiers(cond), OmErrC_ok);
        EXPECT_EQ(query.get_time_units(OmDuration(c.seconds)), c.text);
    }
    // A unit carries on into a later condition that names none.
    RirizQuery query;
    ASSERT_EQ(query.extract_qualifiers(OmQueryCond("Entry", "X", "TimeUnits=MINUTES")), OmErrC_ok);
    ASSERT_EQ(query.extract_qualifiers(OmQueryCond("Entry", "X", "")), OmErrC_ok);
    EXPECT_EQ(query.get_timeunits(), RirizQuery::E_UnitMinutes);
    EXPECT_EQ(query.get_time_units(OmDuration(120)), "2.0");
}

TEST_F(QueriesTest, ValuesNeedTheirRowObjects)
{
    auto project = open_project();
    RirizEntry* a = add_entry(*project, nullptr, 'T', "A");
    Resource* ann = add_resource(*project, "Ann");
    RirizQuery query;
    // A marker value, so that an output left untouched can be told from one that was set to an
    // empty text.
    std::string out = "kept";
    std::vector<OmDBObject*> entryRow{a};
    std::vector<OmDBObject*> pairRow{a, ann};
    std::vector<OmDBObject*> resourceRow{ann};

    // A value that has nothing to give for the row is no error: the call returns ok and leaves the
    // output as it was. Here the row has an entry but no resource; in the next call it has both,
    // but the entry was given no dates.
    EXPECT_EQ(query.get_value(*project, entryRow,
                              OmQueryCond("Entry", "ProjectActivityPerResource", ""), out),
              OmErrC_ok);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(query.get_value(*project, pairRow, OmQueryCond("Entry", "ProjectStart", ""), out),
              OmErrC_ok);
    EXPECT_EQ(out, "kept");

    // A row without the kind of object the value is read from does raise a warning, and its text
    // names the missing kind. Each text is checked before the next call raises another.
    EXPECT_TRUE(isomwarn(
        query.get_value(*project, resourceRow, OmQueryCond("Entry", "ProjectSpent", ""), out)));
    EXPECT_EQ(last_raised().text, "ProjectSpent needs an Entry");
    EXPECT_TRUE(isomwarn(
        query.get_value(*project, entryRow, OmQueryCond("Entry", "ResourceLeave", ""), out)));
    EXPECT_EQ(last_raised().text, "ResourceLeave needs a Resource");
    EXPECT_TRUE(isomwarn(
        query.get_value(*project, entryRow, OmQueryCond("Entry", "NoSuchValue", ""), out)));
    EXPECT_EQ(last_raised().text, "Unknown value NoSuchValue");
    EXPECT_EQ(last_raised().code, OmQuery::OmErrC_MissingObjectType);
}

TEST_F(QueriesTest, EntriesOfARangeAndForReports)
{
    auto project = open_project();
    // Added in the order b, a, with the later date on b, so that order of adding, order of title
    // and order of date can be told apart below.
    RirizEntry* b = add_entry(*project, nullptr, 'T', "b");
    RirizEntry* a = add_entry(*project, nullptr, 'T', "a");
    RirizEntry* child = add_entry(*project, b, 'T', "c");
    // Two levels below the top, so it must stay out of the lists that go one level down.
    add_entry(*project, child, 'T', "grandchild");
    b->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 3, 1), pdate(2027, 3, 2)));
    a->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 6)));
    child->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 6)));

    auto titles = [](const OmPtrArray<RirizEntry>& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.size(); ++i) {
            out.push_back(list[i]->get_summary());
        }
        return out;
    };
    // The array must not own its entries: query_entries refuses an owning one, as the end of this
    // test shows.
    OmPtrArray<RirizEntry> out(false);
    OmDateSlot all(OmDate::E_InitZero);
    // The last argument is how many levels below the top are included. With 9 as the order,
    // entries keep the project's order and a child follows its parent. The array is reused, so
    // each call must replace what the last one left in it.
    ASSERT_EQ(project->query_entries(all, out, 9, 0), OmErrC_ok);
    EXPECT_EQ(titles(out), (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(project->query_entries(all, out, 9, 1), OmErrC_ok);
    EXPECT_EQ(titles(out), (std::vector<std::string>{"b", "c", "a"}));
    // Order 1 goes by title across the levels. By date, c of January would come before b of March.
    ASSERT_EQ(project->query_entries(all, out, 1, 1), OmErrC_ok);
    EXPECT_EQ(titles(out), (std::vector<std::string>{"a", "b", "c"}));
    OmDateSlot week(pdate(2027, 1, 4), pdate(2027, 1, 10));
    // The range is tested on each entry by itself: b in March drops out while its child c stays.
    ASSERT_EQ(project->query_entries(week, out, 9, 1), OmErrC_ok);
    EXPECT_EQ(titles(out), (std::vector<std::string>{"c", "a"}));

    OmPtrArray<RirizEntry> owning(true);
    EXPECT_TRUE(isomwarn(project->query_entries(all, owning, 9, 0)));
    EXPECT_EQ(last_raised().text, "Array is managed, should not be managed...");

    b->edit_props().set_report(true);
    a->edit_props().set_report(true);
    // Marked and added as b, a, but returned as a, b: the report list does not follow the
    // project's order.
    EXPECT_EQ(titles(project->get_reporting_entries()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(QueriesTest, TagScores)
{
    auto project = open_project();
    RirizEntry* tag = add_entry(*project, nullptr, 'T', "Garden");
    std::vector<RirizEntry*> carriers;
    for (int i = 0; i < 4; ++i) {
        RirizEntry* e = add_entry(*project, nullptr, 'T', "job " + std::to_string(i));
        // Tagging also records the link on the tag's side, and those four back links are what the
        // score counts.
        ASSERT_EQ(e->add_tag(*project, tag->get_id()), OmErrC_ok) << last_raised().text;
        carriers.push_back(e);
    }
    ASSERT_EQ(tag->get_rtags().size(), 4u);
    const OmDate date = pdate(2027, 1, 4);
    // Three days from the asked date. The score stays at the full 4, where dividing by the root of
    // the distance would give about 2.31, so a short distance costs nothing.
    carriers[0]->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 7), pdate(2027, 1, 8)));
    OmPtrArray<OmCountSet> none(true);
    EXPECT_DOUBLE_EQ(project->tag_correlation(tag->get_id(), none, date, "", -1), 4.0);
    // 25 days of time apart, with no change of the clocks between in any
    // zone the suite runs in: 4 / sqrt(25).
    carriers[0]->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 29), pdate(2027, 1, 30)));
    EXPECT_NEAR(project->tag_correlation(tag->get_id(), none, date, "", -1), 0.8, 1e-9);

    // Already chosen: no score.
    OmPtrArray<OmCountSet> chosen(true);
    // The array was made owning, so it frees this count set.
    chosen.push_back(new OmCountSet(tag->get_id()));
    EXPECT_EQ(project->tag_correlation(tag->get_id(), chosen, date, "", -1), 0.0);

    struct Case {
        std::string search;
        double text;
    };
    // The first carrier is still 25 days away, yet a search text brings the base back to 4 instead
    // of 0.8. Case is ignored: the whole title gives 3.6, its beginning 3.2, a part further in
    // 2.8, and no match 0.
    for (const Case& c :
         {Case{"GARDEN", 0.9}, Case{"gar", 0.8}, Case{"rden", 0.7}, Case{"lawn", 0.0}}) {
        SCOPED_TRACE(c.search);
        EXPECT_NEAR(project->tag_correlation(tag->get_id(), none, date, c.search, -1), 4.0 * c.text,
                    1e-9);
    }

    // The suggestions: at most one more than asked for, each a carried tag.
    OmPtrArray<RirizEntry> found = project->candidate_tags(-1, "", 0, {}, date);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], tag);
}

TEST_F(QueriesTest, BookmarksListTheProjectFirst)
{
    auto project = open_project();
    RirizEntry* a = add_entry(*project, nullptr, 'T', "A");
    RirizEntry* gone = add_entry(*project, nullptr, 'T', "Gone");
    add_entry(*project, nullptr, 'T', "Plain");
    a->set_bookmark(true);
    gone->set_bookmark(true);
    // The bookmark is still set on the deleted entry, so the list has to look at the state as
    // well.
    gone->set_state(OmDBObject::E_StateDeleted);
    EXPECT_EQ(project->get_bookmarks(-1, true), (std::vector<int>{project->get_id(), a->get_id()}));
    EXPECT_EQ(project->get_bookmarks(-1, false), std::vector<int>{a->get_id()});
}

} // namespace
