// Calendar population, plan and task navigation, and the small pieces of the
// detail page: slot tables, value sources and the command help.
#include "AppDaziruRudiz/ririz/display/planreport.h"
#include "AppDaziruRudiz/ririz/display/spentreport.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibCore/param/omparam.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibObject/object/omidlist.h"
#include "displaytest.h"

#include <memory>

namespace
{
// Builds small projects by hand and checks what the display layer makes of them: calendar items,
// stepping between plans and tasks, slot tables, source texts, time reports and the HTML rendered
// from them. A test adds entries and writes their calculated dates, owners and priorities straight
// into the fields, so no planner has to run before the display is asked. RirizDisplay is bound to
// the project and reads its current state, which is why entries are set up before the call under
// test. Results come back through a calendar, a markup page, reference arguments or a returned
// table, and are compared as plain text and ids.
class DisplayNavTest : public DisplayFixture
{
protected:
    // Googletest creates a new fixture object for each test, so no entry carries over from one
    // test to the next. The tests keep plain pointers to entries and resources and do not delete
    // them.
    std::unique_ptr<Zizev> m_project;
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_project = open_project();
    }
    void set_display_plans(bool on)
    {
        // The value is written before refresh_settings, so that the project's settings can take it
        // in. A failed ASSERT in this helper leaves only the helper; the calling test goes on.
        omparam()->set_system_value(RirizSettings::C_DisplayPlanTime, on ? "1" : "0");
        ASSERT_EQ(m_project->edit_settings().refresh_settings(), OmErrC_ok);
    }
    // Puts slots straight into the entry's planned time, so a test fixes the exact hours. One
    // resource number goes with the whole list; -1 is passed where the owner does not matter.
    static void plan(RirizEntry& e, std::initializer_list<OmDateSlot> times, int resource)
    {
        for (const OmDateSlot& s : times) {
            e.edit_plan().edit_planned().add(s, resource);
        }
    }
    // Slots lie on a day of January 2027. Equal hours give a slot of no length, which the report
    // test uses on purpose.
    static OmDateSlot hours_on(int day, int from, int to)
    {
        return OmDateSlot(pdate(2027, 1, day, from), pdate(2027, 1, day, to));
    }
    // Looks at the first element of the cell's paragraph alone. An empty paragraph yields an empty
    // string, so a missing link fails the comparison instead of dereferencing null.
    static std::string anchor(const OmMarkupTable& t, int c, int r)
    {
        const OmMarkupElement* e = t.get_cell(c, r).m_paragraph.get_element_by_index(0);
        return e == nullptr ? std::string() : e->get_anchor();
    }
    static std::string cell(const OmMarkupTable& t, int c, int r)
    {
        return t.get_cell(c, r).m_paragraph.get_raw_text();
    }
};
} // namespace

TEST_F(DisplayNavTest, PopulateCalendar)
{
    Resource* me = add_resource(*m_project, "Me");
    Resource* other = add_resource(*m_project, "Other");
    RirizEntry* task = add_entry(*m_project, nullptr, 'T', "Task");
    // Ownership is set on the calculated side of the pair, and populate_calendar is later asked
    // for this same resource.
    task->person_pair().calc = me->get_id();
    // The due date becomes the time of the task's own calendar item, apart from the three items
    // for its planned slots.
    task->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    plan(*task, {hours_on(5, 9, 10), hours_on(6, 9, 10), hours_on(7, 9, 10)}, me->get_id());
    RirizEntry* theirs = add_entry(*m_project, nullptr, 'T', "Theirs");
    theirs->person_pair().calc = other->get_id();
    theirs->edit_due().set_due_calc(pdate(2027, 1, 8, 17));
    // This slot belongs to the other resource but still counts: three slots of the task and this
    // one make the four planned items expected below.
    plan(*theirs, {hours_on(5, 14, 15)}, other->get_id());
    RirizEntry* meeting = add_entry(*m_project, nullptr, 'A', "Meeting");
    meeting->person_pair().calc = me->get_id();
    meeting->edit_etime().set_orig_date(hours_on(5, 11, 12));
    RirizEntry* gone = add_entry(*m_project, nullptr, 'A', "Gone");
    gone->edit_etime().set_orig_date(hours_on(5, 13, 14));
    plan(*gone, {hours_on(6, 13, 14)}, me->get_id());
    // The entry has both a time and a planned slot before it is deleted, so its absence from the
    // calendar can only come from its state.
    gone->set_state(OmDBObject::E_StateDeleted);

    OmIdList marked;
    // The mark carries two further numbers besides the id. The check below finds the item by entry
    // id alone and expects it to be highlighted.
    marked.add(meeting->get_id(), 4, 2);
    set_display_plans(true);
    OmCalendar calendar;
    RirizDisplay display(*m_project);
    ASSERT_EQ(display.populate_calendar(calendar, marked, me->get_id()), OmErrC_ok);
    EXPECT_EQ(calendar.get_nreporters(), 2);
    int planned = 0;
    bool saw_task = false;
    bool saw_meeting = false;
    for (int i = 0; i < calendar.get_nentries(); ++i) {
        const OmCalendarEntry* item = calendar.get_entry_no(i);
        // Compares the id before looking at the kind of item, so neither the deleted entry's own
        // time nor its planned slot may appear.
        ASSERT_NE(item->get_id().m_id, gone->get_id());
        // Planned items are sorted out first because they carry the id of their entry. Without
        // this branch the task's planned slots would reach the checks meant for its due item.
        if (item->get_data_type() == 'p') {
            ++planned;
            EXPECT_EQ(item->get_group(), "Planned Time");
            EXPECT_EQ(item->get_viewtype(), 3);
            EXPECT_EQ(item->get_priority(), 25);
            EXPECT_EQ(item->get_grouping(), 5);
            EXPECT_EQ(item->get_image(), img(18));
            if (item->get_id().m_id == task->get_id()) {
                // A round trip: the index is taken out of the sequence number and packed again
                // with 'p', which must give the same number back.
                EXPECT_EQ(
                    item->get_id().m_seq,
                    RirizEntry::get_sequence(RirizEntry::get_index_seq(item->get_id().m_seq), 'p'));
            }
        } else if (item->get_id().m_id == task->get_id()) {
            saw_task = true;
            EXPECT_EQ(item->get_time(), OmDateSlot(pdate(2027, 1, 8, 17)));
            EXPECT_EQ(item->get_group(), "Tasks");
            EXPECT_EQ(item->get_image(), img(6));
            EXPECT_FALSE(item->get_highlighted());
        } else if (item->get_id().m_id == meeting->get_id()) {
            saw_meeting = true;
            EXPECT_TRUE(item->get_highlighted());
            EXPECT_EQ(item->get_viewtype(), 3);
            EXPECT_EQ(item->get_priority(), 40);
        } else if (item->get_id().m_id == theirs->get_id()) {
            // Reached only by an item that is not planned time. The other resource's planned slot
            // is allowed, the task itself is not, since the calendar was filled for "Me".
            ADD_FAILURE() << "another resource's task shows as an item";
        }
    }
    // Planned time of every resource shows; the deleted entry's does not.
    EXPECT_EQ(planned, 4);
    // The flags make the loop's checks count. Without them a calendar lacking these two items
    // would pass unnoticed.
    EXPECT_TRUE(saw_task);
    EXPECT_TRUE(saw_meeting);
    // Items must come in order of start time. The test is "not earlier than the one before", so
    // equal starts are accepted.
    for (int i = 1; i < calendar.get_nentries(); ++i) {
        EXPECT_FALSE(calendar.get_entry_no(i)->get_time().m_start <
                     calendar.get_entry_no(i - 1)->get_time().m_start);
    }

    // Without the setting the reporters go, even those there before.
    set_display_plans(false);
    calendar.remove_all();
    ASSERT_EQ(display.populate_calendar(calendar, OmIdList(), me->get_id()), OmErrC_ok);
    EXPECT_EQ(calendar.get_nreporters(), 0);
}

TEST_F(DisplayNavTest, PlanNavigation)
{
    RirizEntry* active = add_entry(*m_project, nullptr, 'T', "Active");
    plan(*active, {hours_on(5, 9, 10), hours_on(7, 9, 10)}, -1);
    RirizEntry* waiting = add_entry(*m_project, nullptr, 'T', "Waiting");
    // The start in March makes this entry pending. Its slot on the 6th lies between the active
    // entry's slots on the 5th and the 7th, so a step in either direction has something to skip.
    waiting->start_pair().calc = pdate(2027, 3, 1);
    plan(*waiting, {hours_on(6, 9, 10)}, -1);
    OmCalendar calendar;
    RirizDisplay display(*m_project);
    ASSERT_EQ(display.populate_calendar(calendar, OmIdList(), -1), OmErrC_ok);
    // A plan is addressed by entry id plus a sequence number built from the slot's index, counted
    // from 0, and the letter 'p'.
    const int first_seq = RirizEntry::get_sequence(0, 'p');
    const int second_seq = RirizEntry::get_sequence(1, 'p');

    int id = 0;
    int seq = 0;
    OmDate date = OmDate::C_Blank;
    display.get_first_plan(calendar, id, seq, date);
    EXPECT_EQ(id, active->get_id());
    EXPECT_EQ(seq, first_seq);
    EXPECT_EQ(date, pdate(2027, 1, 5, 9));
    // The pending entry's plan is passed over.
    display.get_next_plan(calendar, id, seq, id, seq, date);
    // id and seq serve as both the position and the result of the call, so a caller can step on
    // from slot to slot with one pair of variables.
    EXPECT_EQ(seq, second_seq);
    EXPECT_EQ(date, pdate(2027, 1, 7, 9));
    display.get_next_plan(calendar, active->get_id(), second_seq, id, seq, date);
    // Past the last plan both numbers become -1, while date still holds the 7th from the step
    // before. The end must therefore be recognised by the id, not by the date.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(seq, -1);
    EXPECT_EQ(date, pdate(2027, 1, 7, 9));
    // An entry that has no plan in the calendar ends the walk in the same way as the last plan
    // does.
    display.get_next_plan(calendar, 12345, 1, id, seq, date);
    EXPECT_EQ(id, -1);
    display.get_previous_plan(calendar, active->get_id(), second_seq, id, seq, date);
    EXPECT_EQ(seq, first_seq);
    EXPECT_EQ(date, pdate(2027, 1, 5, 9));
}

TEST_F(DisplayNavTest, TaskNavigation)
{
    RirizDisplay display(*m_project);
    OmDate due = OmDate::C_Blank;
    // With no entries the three calls answer -1, even when the current id names nothing.
    EXPECT_EQ(display.get_first_task(-1, due, false), -1);
    EXPECT_EQ(display.get_next_task(1, -1, due, false), -1);
    EXPECT_EQ(display.get_previous_task(1, -1, due, false), -1);

    RirizEntry* parent = add_entry(*m_project, nullptr, 'O', "Parent");
    RirizEntry* a = add_entry(*m_project, parent, 'T', "A");
    RirizEntry* b = add_entry(*m_project, parent, 'T', "B");
    RirizEntry* c = add_entry(*m_project, nullptr, 'T', "C");
    RirizEntry* d = add_entry(*m_project, nullptr, 'A', "D");
    RirizEntry* low = add_entry(*m_project, nullptr, 'T', "Low");
    RirizEntry* done = add_entry(*m_project, nullptr, 'T', "Done");
    RirizEntry* past = add_entry(*m_project, nullptr, 'A', "Past meeting");
    RirizEntry* future = add_entry(*m_project, nullptr, 'A', "Future meeting");
    // Priorities fall in the order c, d, a, b, future, which differs from the order of creation,
    // so a list left unsorted would fail.
    c->priority_pair().calc = 90;
    d->priority_pair().calc = 80;
    a->priority_pair().calc = 70;
    b->priority_pair().calc = 60;
    future->priority_pair().calc = 50;
    // The negative priority keeps this open task out of the expected list.
    low->priority_pair().calc = -1;
    done->edit_due().set_completion_orig(100);
    past->edit_due().set_completion_orig(100);
    // Both meetings are complete, but only the one on the 5th is expected in the list; this one on
    // the 3rd drops out.
    past->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 3), pdate(2027, 1, 3, 1)));
    future->edit_due().set_completion_orig(100);
    future->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 5, 1)));
    c->edit_due().set_due_calc(pdate(2027, 2, 1));

    std::vector<int> ids;
    ASSERT_EQ(display.update_sorted_tasks(ids, -1, false, false), OmErrC_ok);
    const std::vector<int> order{c->get_id(), d->get_id(), a->get_id(), b->get_id(),
                                 future->get_id()};
    EXPECT_EQ(ids, order);
    display.update_sorted_tasks(ids, -1, true, false);
    // Setting the flag adds one entry to the five. Just the size is checked, so the test does not
    // fix which one it is.
    EXPECT_EQ(ids.size(), 6U);

    EXPECT_EQ(display.get_first_task(-1, due, false), c->get_id());
    // The due date of the task found comes back through the reference argument.
    EXPECT_EQ(due, pdate(2027, 2, 1));
    struct Case {
        int current;
        int next;
        int previous;
    };
    // Going back from the first task stays there, while going on from the last wraps round to it.
    // The parent is not in the list: next leads to its first listed child, a, and previous falls
    // back to the first task, c. An unknown id leads to c both ways.
    const Case cases[] = {
        {c->get_id(), d->get_id(), c->get_id()},      {d->get_id(), a->get_id(), c->get_id()},
        {a->get_id(), b->get_id(), d->get_id()},      {future->get_id(), c->get_id(), b->get_id()},
        {parent->get_id(), a->get_id(), c->get_id()}, {99999, c->get_id(), c->get_id()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.current);
        EXPECT_EQ(display.get_next_task(k.current, -1, due, false), k.next);
        EXPECT_EQ(display.get_previous_task(k.current, -1, due, false), k.previous);
    }

    std::vector<int> extracted;
    // Yields the tasks below the given entry, still in priority order: a with 70 before b with 60.
    ASSERT_EQ(display.extract_sorted_tasks(*parent, extracted), OmErrC_ok);
    EXPECT_EQ(extracted, (std::vector<int>{a->get_id(), b->get_id()}));
}

TEST_F(DisplayNavTest, SlotTables)
{
    Resource* me = add_resource(*m_project, "Me");
    Resource* other = add_resource(*m_project, "Other");
    RirizEntry* e = add_entry(*m_project, nullptr, 'T', "Task");
    e->person_pair().calc = me->get_id();
    RirizDisplay display(*m_project);
    OmDateSet five;
    for (int day = 4; day <= 8; ++day) {
        // 9:00 to 17:30 is eight and a half hours, the "08:30:00" expected in the last column.
        five.add(OmDateSlot(pdate(2027, 1, day, 9), pdate(2027, 1, day, 17, 30)), me->get_id());
    }
    struct Case {
        int limit;
        std::vector<std::string> first_column;
    };
    const auto day = [](int d) { return pdate(2027, 1, d, 9).to_string("%D"); };
    // A positive limit keeps that many slots from the start and closes with a "..." row; a
    // negative one keeps them from the end and opens with it. Five slots under a limit of 5 need
    // no such row, and a limit of 0 leaves nothing else.
    const Case cases[] = {
        {3, {day(4), day(5), day(6), "..."}},
        {-3, {"...", day(6), day(7), day(8)}},
        {5, {day(4), day(5), day(6), day(7), day(8)}},
        {0, {"..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        OmMarkupPage page(false);
        ASSERT_EQ(display.display_dateset(*e, five, "Planned", c.limit, page), OmErrC_ok);
        ASSERT_EQ(page.get_nelements(), 2);
        // The table is the second of the two elements on the page. The cast gives null for any
        // other kind of element, which the ASSERT stops before the pointer is used.
        const auto* table = dynamic_cast<const OmMarkupTable*>(page.get_element_by_index(1));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->get_ncolumns(), 4);
        std::vector<std::string> first;
        for (int r = 0; r < table->get_nrows(); ++r) {
            first.push_back(cell(*table, 0, r));
        }
        EXPECT_EQ(first, c.first_column);
        // Row 0 is looked at in detail for this limit because it holds a real slot here; with -3
        // or 0 it is the "..." row.
        if (c.limit == 3) {
            EXPECT_EQ(cell(*table, 3, 0), "08:30:00");
            EXPECT_EQ(anchor(*table, 0, 0), "Day=" + pdate(2027, 1, 4, 9).to_string("%E"));
        }
    }
    // A slot of another resource adds the resource column to every row.
    OmDateSet mixed;
    mixed.add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)), me->get_id());
    mixed.add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)), other->get_id());
    // No resource has the id 4242, so the name stays blank while the row itself is kept.
    mixed.add(OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 10)), 4242);
    OmMarkupPage page(false);
    // Three slots under a limit of -3 all fit, so there is no "..." row and rows 0 to 2 match the
    // slots one to one.
    display.display_dateset(*e, mixed, "Spent", -3, page);
    const auto* table = dynamic_cast<const OmMarkupTable*>(page.get_element_by_index(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->get_ncolumns(), 5);
    EXPECT_EQ(cell(*table, 4, 0), "Me");
    EXPECT_EQ(cell(*table, 4, 1), "Other");
    EXPECT_EQ(cell(*table, 4, 2), "");
}

TEST_F(DisplayNavTest, SourcesAndHelp)
{
    RirizEntry* parent = add_entry(*m_project, nullptr, 'O', "Parent <b>");
    RirizEntry* child = add_entry(*m_project, parent, 'T', "Child");
    RirizEntry* other = add_entry(*m_project, nullptr, 'T', "Other");
    RirizDisplay display(*m_project);
    EXPECT_EQ(display.get_source_description(*child, child->get_id()).get_raw_text(),
              "This entry.");
    // An id that no entry has falls back to the same text as the entry's own id.
    EXPECT_EQ(display.get_source_description(*child, 99999).get_raw_text(), "This entry.");
    const OmMarkupParagraph from_parent = display.get_source_description(*child, parent->get_id());
    EXPECT_EQ(from_parent.get_raw_text(), "Parent: Parent <b>");
    // The link here is the bare id, without the "Id=" that the report tables put in front.
    EXPECT_EQ(from_parent.get_element_by_index(0)->get_anchor(), std::to_string(parent->get_id()));
    const OmMarkupParagraph from_other = display.get_source_description(*child, other->get_id());
    // The "Parent: " prefix is kept for the parent; any other source, like this one, shows just
    // its title.
    EXPECT_EQ(from_other.get_raw_text(), "Other");
    EXPECT_EQ(RirizDisplay::command_help_text(),
              "This field lets you set URLs that the application opens when you run a task.\n"
              "You can control when the URLs are run (i.e. when the task starts, or when it "
              "finishes)\n"
              "@AUTOSTART (start command automatically)\n"
              "@AUTOSTART=0 (stop further commands running automatically)\n"
              "@AUTOEND (complete task automatically)\n");
}

TEST_F(DisplayNavTest, PlanAndSpentReports)
{
    Resource* me = add_resource(*m_project, "Me");
    const int r = me->get_id();
    RirizEntry* parent = add_entry(*m_project, nullptr, 'O', "Parent");
    RirizEntry* one = add_entry(*m_project, parent, 'T', "One");
    RirizEntry* two = add_entry(*m_project, parent, 'T', "Two");
    RirizEntry* idle = add_entry(*m_project, parent, 'T', "Idle");
    plan(*one, {hours_on(5, 9, 11)}, r);
    OmDateSet predicted;
    predicted.add(hours_on(7, 9, 10), r);
    // This slot starts an hour before the week ends and runs two hours beyond it.
    predicted.add(OmDateSlot(pdate(2027, 1, 10, 23), pdate(2027, 1, 11, 2)), r);
    one->edit_plan().add_predicted(pdate(2027, 1, 7, 9), OmDate::C_Blank, predicted,
                                   OmDate::C_Blank, -1, OmDate::C_Blank, -1, OmDuration());
    // The second slot has no length, so Two stays at two hours.
    plan(*two, {hours_on(6, 9, 11), hours_on(6, 14, 14)}, r);
    // The hours belong to another resource number, so Idle gets no row in the reports for r.
    plan(*idle, {hours_on(6, 9, 11)}, r + 1);
    two->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 8), pdate(2027, 1, 4, 8, 30)),
                                         r);
    const OmDateSlot week(pdate(2027, 1, 4), pdate(2027, 1, 11));
    PlanReport planned(*m_project, r, "Time Planned", "img");
    SpentReport spent(*m_project, r, "Time Spent", "img");
    // Level 0 produces no table even though there is time to show, so callers have to expect null.
    EXPECT_EQ(planned.generate_report(week, 0), nullptr);
    EXPECT_EQ(spent.generate_report(week, 0), nullptr);

    struct Case {
        int level;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    // A slot that reaches into the period counts whole, as the entry's time
    // query counts it: One has 2 + 1 + 3 hours.
    const Case cases[] = {
        {1, {{"One", "06:00:00"}, {"Two", "02:00:00"}}},
        {3, {{" Parent", "08:00:00"}, {"- One", "06:00:00"}, {"- Two", "02:00:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The report hands over a plain pointer and the caller must free the table, hence the
        // unique_ptr.
        std::unique_ptr<OmMarkupTable> table(planned.generate_report(week, c.level));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->get_title(1).m_paragraph.get_raw_text(), "Planned");
        // The row count is asserted first because the loop below uses the table's rows as indexes
        // into the expected ones.
        ASSERT_EQ(table->get_nrows(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < table->get_nrows(); ++i) {
            EXPECT_EQ(cell(*table, 0, i), c.rows[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(cell(*table, 1, i), c.rows[static_cast<std::size_t>(i)].second);
        }
    }
    std::unique_ptr<OmMarkupTable> table(planned.generate_report(week, 1));
    EXPECT_EQ(anchor(*table, 0, 0), "Id=" + one->get_ids(-1).to_string());
    // Two is the only entry with a session, so the table has its parent's row and its own.
    std::unique_ptr<OmMarkupTable> time(spent.generate_report(week, 2));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->get_title(1).m_paragraph.get_raw_text(), "Spent");
    ASSERT_EQ(time->get_nrows(), 2);
    EXPECT_EQ(cell(*time, 0, 1), "- Two");
    EXPECT_EQ(cell(*time, 1, 1), "00:30:00");
    // A period without any spent time gives null as well, whatever the level.
    const OmDateSlot later(pdate(2027, 2, 1), pdate(2027, 2, 8));
    EXPECT_EQ(spent.generate_report(later, 2), nullptr);
}

// Titles that try to smuggle markup or links stay text in the HTML.
TEST_F(DisplayNavTest, InjectedTitlesRenderAsText)
{
    Resource* me = add_resource(*m_project, "Me <i>");
    // The hex escape ends at the "<" because that is no hex digit. A digit or a letter from a to f
    // right after it would become part of the escape.
    const std::string evil = "<script>x</script>\x1b<a href=\"javascript:alert(1)\">&amp;";
    RirizEntry* e = add_entry(*m_project, nullptr, 'T', evil);
    e->person_pair().calc = me->get_id();
    // This hour lies in the reported week. Without it generate_report would return null instead of
    // a table to append.
    e->edit_plan().edit_planned().add(hours_on(5, 9, 10), me->get_id());
    OmMarkupPage page(false);
    PlanReport report(*m_project, me->get_id(), "Time Planned", "");
    page.append(report.generate_report(OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 11)), 2));
    RirizDisplay display(*m_project);
    OmMarkupParagraph related = display.get_related(e->get_id());
    // The paragraph is a local object, so the page is given a clone of it.
    page.append(related.clone());
    // The title is used as the heading too, which makes this another way for it to reach the page,
    // after the report and the related paragraph.
    display.display_dateset(*e, e->get_plan().get_planned(), evil, 3, page);
    const std::string html = OmHtmlRenderer::to_string(page);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("href=\"javascript"), std::string::npos);
    EXPECT_EQ(html.find('\x1b'), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    // The checks above would also pass on an empty page. This one proves that the title was
    // written, in escaped form.
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
}
