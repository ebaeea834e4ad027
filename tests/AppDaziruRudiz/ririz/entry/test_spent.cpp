// Spent time: the running session and its merge into the sessions, the
// exact and the whole-day bookings, the roll-up and the calendar items; and
// that every change of the sessions marks the entry changed, so it reaches
// the journal, the undo step and the next save.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/calendar/omcalendar.h"

namespace
{

class SpentTest : public PlannerFixture
{
};

TEST_F(SpentTest, EverySessionChangeMarksTheEntry)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Book me");
    struct Case {
        const char* what;
        std::function<void(RirizEntry&)> edit;
    };
    const Case cases[] = {
        {"an exact booking",
         [](RirizEntry& e) { e.edit_spent().add_session(pdate(2027, 1, 4, 9, 30), hours(2), 1); }},
        {"a whole-day booking",
         [](RirizEntry& e) { e.edit_spent().add_session(pdate(2027, 1, 5), hours(3), 1); }},
        {"clearing the sessions", [](RirizEntry& e) { e.edit_spent().edit_session().clear(); }},
        {"the running session's update",
         [](RirizEntry& e) {
             e.edit_spent().start_session(1);
             const long before = e.get_last_update();
             OmDateUtils::set_clock([] { return pdate(2027, 1, 4, 10).get_time_t() * 1000000LL; });
             e.edit_spent().update_session();
             EXPECT_GT(e.get_last_update(), before);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = stamp_of(*task);
        c.edit(*task);
        EXPECT_GT(stamp_of(*task), before);
    }
    // The marked entry is what the next operation journals.
    EXPECT_TRUE(project->needs_save());
}

TEST_F(SpentTest, RunningSessionsMergeAndStop)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Work");
    task->add_script(new OmDBScript("on_start", "", ""));
    set_now(pdate(2027, 1, 4, 10));
    ASSERT_EQ(task->edit_spent().start_session(3), OmErrC_ok) << last_raised().text;
    set_now(pdate(2027, 1, 4, 10, 30));
    task->edit_spent().update_session();
    set_now(pdate(2027, 1, 4, 11));
    task->edit_spent().update_session();
    ASSERT_EQ(task->get_spent().get_session().size(), 1) << "one slot, not two";
    EXPECT_EQ(task->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)));
    EXPECT_EQ(task->get_spent().get_session()[0].m_id, 3);
    ASSERT_EQ(task->edit_spent().stop_session(), OmErrC_ok);
    EXPECT_EQ(task->get_spent().get_current_session().m_id, -1);
    EXPECT_TRUE(task->get_spent().get_current_session().m_date.m_start.is_blank());
    task->edit_spent().recalculate_spent(true);
    EXPECT_EQ(task->get_spent().get_time_spent(), hours(1));
}

TEST_F(SpentTest, BookingsExactAndByTheDay)
{
    auto project = open_project();
    RirizEntry* other = add_entry(*project, nullptr, 'T', "Other");
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    other->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 5, 2)), 1);
    ASSERT_EQ(task->edit_spent().add_session(pdate(2027, 1, 5), hours(3), 1), OmErrC_ok)
        << last_raised().text;
    ASSERT_EQ(task->get_spent().get_session().size(), 1);
    EXPECT_EQ(task->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 5, 2), pdate(2027, 1, 5, 5)))
        << "placed after the resource's other session";

    RirizEntry* long_day = add_entry(*project, nullptr, 'T', "Long");
    long_day->edit_spent().add_session(pdate(2027, 2, 1), hours(30), 4);
    EXPECT_EQ(long_day->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 2, 1), pdate(2027, 2, 2, 6)))
        << "the free slot runs past the day";

    RirizEntry* exact = add_entry(*project, nullptr, 'T', "Exact");
    exact->edit_spent().add_session(pdate(2027, 1, 5, 1, 30), hours(2), 1);
    EXPECT_EQ(exact->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 5, 1, 30), pdate(2027, 1, 5, 3, 30)))
        << "exact, over whatever lies there";

    RirizEntry lonely;
    EXPECT_NE(lonely.edit_spent().add_session(pdate(2027, 1, 5), hours(1), 1), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Assertion Failed: ririz != nullptr");
    EXPECT_EQ(lonely.get_spent().get_session().size(), 0);
}

TEST_F(SpentTest, JournalNotesSpendTheirSlot)
{
    RirizEntry note;
    note.set_entrytype('J');
    note.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)));
    note.edit_spent().recalculate_spent(true);
    EXPECT_EQ(note.get_spent().get_time_spent(), hours(1));
    note.edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 9, 30)),
                                         1);
    note.edit_spent().recalculate_spent(true);
    EXPECT_EQ(note.get_spent().get_time_spent(), hours(0.5));
}

TEST_F(SpentTest, RangeQueriesSeeASessionThatOutlastsLaterOnes)
{
    // Two people on one task: the sessions are ordered by start, so the last
    // one need not end last.
    RirizEntry task;
    OmDateSet& sessions = task.edit_spent().edit_session();
    sessions.add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17)), 1);
    sessions.add(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)), 2);
    const OmDateSlot noon(pdate(2027, 1, 4, 12), pdate(2027, 1, 4, 13));
    EXPECT_EQ(task.get_spent(noon, -1, true), hours(1));
    EXPECT_EQ(task.get_spent(noon, 1, true), hours(1));
    EXPECT_EQ(task.get_spent(noon, 2, true), hours(0));
    EXPECT_EQ(task.get_spent(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 12)), -1, true),
              hours(3));
    EXPECT_EQ(task.get_spent(OmDateSlot(pdate(2027, 1, 4, 18), pdate(2027, 1, 4, 19)), -1, true),
              hours(0));
    EXPECT_EQ(task.get_spent(OmDateSlot(pdate(2027, 1, 3), pdate(2027, 1, 4)), -1, true), hours(0));
}

TEST_F(SpentTest, CalendarShowsOnlyTheResourcesSessions)
{
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    task->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 10)),
                                          2);
    task->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 4, 11), pdate(2027, 1, 4, 12)),
                                          3);
    OmCalendar calendar;
    task->get_spent().detailed_query(OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 5)), calendar, 2);
    ASSERT_EQ(calendar.get_nentries(), 1);
    EXPECT_EQ(calendar.get_entry_no(0)->get_id().m_seq, 115 * 100000);
    EXPECT_EQ(calendar.get_entry_no(0)->get_data_type(), 's');
}

// The triggers run in the order of the steps: starting on an entry that
// runs a session stops it first; stopping with none running still runs.
TEST_F(SpentTest, TriggersAndStopsInTheirOrder)
{
    struct Trust {
        Trust()
        {
            om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
        }
        ~Trust() { om_reset_dbnative_hooks(); }
    } trust;
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Work");
    task->set_var_value("log", "", false);
    task->add_script(new OmDBScript("on_start", "OmSet('log', OmGet('log') + 'start;');", ""));
    task->add_script(new OmDBScript("on_stop", "OmSet('log', OmGet('log') + 'stop;');", ""));
    task->add_script(
        new OmDBScript("on_complete", "OmSet('log', OmGet('log') + 'complete;');", ""));
    const auto log = [task] {
        const OmVariable* v = task->get_var_by_tag("log", false);
        return v != nullptr ? v->get_value() : std::string();
    };
    set_now(pdate(2027, 1, 4, 10));
    ASSERT_EQ(task->edit_spent().start_session(3), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(log(), "stop;start;") << "a start stops first, with nothing running";
    set_now(pdate(2027, 1, 4, 11));
    ASSERT_EQ(task->edit_spent().start_session(4), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(log(), "stop;start;stop;start;");
    ASSERT_EQ(task->get_spent().get_session().size(), 1);
    EXPECT_EQ(task->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 11)))
        << "the first session's hour stays";
    EXPECT_EQ(task->get_spent().get_session()[0].m_id, 3);
    EXPECT_EQ(task->get_spent().get_current_session().m_id, 4);

    // Stopping with nothing running: the trigger and the mark all the same,
    // and the fixed plans that carry no resource are trimmed to the hour
    // of work left.
    ASSERT_EQ(task->edit_spent().stop_session(), OmErrC_ok);
    task->edit_due().set_duration_orig(hours(1));
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)),
                                         -1);
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 11), pdate(2027, 1, 5, 12)),
                                         -1);
    const long before = stamp_of(*task);
    ASSERT_EQ(task->edit_spent().stop_session(), OmErrC_ok);
    EXPECT_GT(stamp_of(*task), before);
    ASSERT_EQ(task->get_plan().get_planned().size(), 1);
    EXPECT_EQ(task->get_plan().get_planned()[0].m_date.m_start, pdate(2027, 1, 5, 11));

    // Completing runs the "complete" trigger after the values are updated.
    ASSERT_EQ(task->mark_complete(pdate(2027, 1, 4, 12)), OmErrC_ok) << last_raised().text;
    // Nothing runs: no second "stop" comes before it.
    EXPECT_EQ(log(), "stop;start;stop;start;stop;stop;complete;");
}

// Free time that holds less than the hours booked: the free hours are
// booked, and the rest from the start of the day over what lies there; each
// hour booked is kept.
TEST_F(SpentTest, AFullDayBooksTheRestFromItsStart)
{
    auto project = open_project();
    RirizEntry* other = add_entry(*project, nullptr, 'T', "Other");
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Task");
    // The resource is busy from 01:00 for three days.
    other->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 5, 1), pdate(2027, 1, 8)), 1);
    ASSERT_EQ(task->edit_spent().add_session(pdate(2027, 1, 5), hours(3), 1), OmErrC_ok);
    task->edit_spent().recalculate_spent(true);
    EXPECT_EQ(task->get_spent().get_time_spent(), hours(3)) << "three hours were booked";
    ASSERT_EQ(task->get_spent().get_session().size(), 1);
    EXPECT_EQ(task->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 5, 3)))
        << "the free hour, then the rest over the other entry's time";
    // Again on the same day: the rest goes round this entry's own hours.
    ASSERT_EQ(task->edit_spent().add_session(pdate(2027, 1, 5), hours(2), 1), OmErrC_ok);
    task->edit_spent().recalculate_spent(true);
    EXPECT_EQ(task->get_spent().get_time_spent(), hours(5));
    EXPECT_EQ(task->get_spent().get_session()[0].m_date,
              OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 5, 5)));

    // Sessions out of free time: one resource's, or everyone's.
    OmDateSet free;
    free.add(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 6)), 1);
    other->get_spent().remove_fixed(free, 2);
    EXPECT_EQ(free.duration(), hours(24)) << "another resource's session takes nothing";
    other->get_spent().remove_fixed(free, -1);
    EXPECT_EQ(free.duration(), hours(1));

    // A part without sessions or a closing date writes neither.
    RirizEntry* idle = add_entry(*project, nullptr, 'T', "Idle");
    std::string text = text_of(*idle, 15);
    EXPECT_EQ(text.find("!se!"), std::string::npos);
    EXPECT_EQ(text.find("!cl!"), std::string::npos);
    idle->edit_spent().set_closed(pdate(2027, 1, 5, 12));
    idle->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)),
                                          2);
    text = text_of(*idle, 15);
    auto back = read_as<RirizEntry>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_spent().get_closed(), pdate(2027, 1, 5, 12));
    EXPECT_TRUE(back->get_spent().get_session() == idle->get_spent().get_session());
}

} // namespace
