// What a query shows of entries the program has changed: an edit committed
// through the database, and the copies a sequence makes of an event.
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omeventmgr.h"
#include "ririztest.h"

#include <vector>

namespace
{

// The tests add an event, change it through the database and read it back with a text query, so
// what they compare is what a query shows and not the fields of the object. add_event() opens the
// new entry, fills it and commits it; later changes go through the same edit_object(), setters,
// commit_object() order on the same pointer. events_listed() then flattens the result to one
// string per event, so a missing, stale or extra row shows up as a plain difference between
// vectors. Each test opens its own ririz and shares nothing with the others.
class EditQueryTest : public RirizFixture
{
protected:
    // "title|start" of every event, in store order.
    static std::vector<std::string> events_listed(ZaZorad& ririz)
    {
        OmQuery query;
        query.set_name("Events");
        query.set_text("Field: Title=T, From=a, Value=Title;\n"
                       "Field: Title=S, From=a, Value=Start_Time;\n"
                       "Condition: From=a, Value=Title, Regex=.*;");
        // The helpers return a value, so they can only use EXPECT: a googletest ASSERT returns
        // from its function without one and would not compile here.
        EXPECT_EQ(query.parse(false, nullptr), OmErrC_ok) << omuserinfo_get();
        OmQueryResult result;
        result.set_userowheaders(false);
        EXPECT_EQ(query.execute(ririz, result), OmErrC_ok) << omuserinfo_get();
        std::vector<std::string> rows;
        for (int r = 0; r < result.get_nids(); ++r) {
            // get_entry() takes the column before the row. Columns follow the order of the Field
            // lines, so 0 is the title and 1 the start; swapping those lines would swap the halves
            // of every expected string.
            rows.push_back(result.get_entry(0, r).get_text() + "|" +
                           result.get_entry(1, r).get_text());
        }
        return rows;
    }
    static OmDEvent* add_event(ZaZorad& ririz, const std::string& title, const OmDate& start)
    {
        OmDEvent* event = nullptr;
        EXPECT_EQ(ririz.eventE().add_event(&ririz, event), OmErrC_ok) << last_raised().text;
        // As the entry editor makes one: the new entry filled in and committed.
        EXPECT_EQ(ririz.edit_object(event->get_id(), true, -1), OmErrC_ok);
        event->set_summary(title);
        event->set_time(OmDateSlot(start, start + OmDuration(3600)));
        EXPECT_EQ(ririz.commit_object(event->get_id(), "Add"), OmErrC_ok) << last_raised().text;
        return event;
    }
};

using Rows = std::vector<std::string>;

TEST_F(EditQueryTest, ACommittedEditShowsInQueries)
{
    auto ririz = open_ririz();
    OmDEvent* event = add_event(*ririz, "Dentist", local_at(2027, 2, 1, 9));
    // Querying before the edit as well as after it matters: an answer kept from this first query
    // would fail the second check.
    EXPECT_EQ(events_listed(*ririz), (Rows{"Dentist|Mon 01-Feb-2027 09:00:00"}));

    // An entry that exists already is opened with false as the second argument, where add_event()
    // passes true for its new one.
    ASSERT_EQ(ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    event->set_summary("Optician");
    event->set_time(OmDateSlot(local_at(2027, 2, 3, 14), local_at(2027, 2, 3, 15)));
    ASSERT_EQ(ririz->commit_object(event->get_id(), "Edit"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(events_listed(*ririz), (Rows{"Optician|Wed 03-Feb-2027 14:00:00"}));
}

// A committed edit leaves no row behind for the values the entry no longer
// has: a query for the old title or the old priority finds nothing, and one
// for the new values finds the entry with them.
TEST_F(EditQueryTest, NoRowIsLeftForTheOldValues)
{
    auto ririz = open_ririz();
    OmDEvent* event = add_event(*ririz, "Dentist", local_at(2027, 2, 1, 9));
    ASSERT_EQ(ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    // The priority gets a known value in a commit of its own, so that the later change from 2 to 7
    // has an old value to search for.
    event->set_priority(2);
    ASSERT_EQ(ririz->commit_object(event->get_id(), "Edit"), OmErrC_ok) << last_raised().text;

    const auto rows = [&](const std::string& condition) {
        OmQuery query;
        query.set_name("Q");
        query.set_text("Field: Title=T, From=a, Value=Title;\n"
                       "Field: Title=P, From=a, Value=Priority;\n" +
                       condition);
        EXPECT_EQ(query.parse(false, nullptr), OmErrC_ok) << omuserinfo_get();
        OmQueryResult result;
        result.set_userowheaders(false);
        EXPECT_EQ(query.execute(*ririz, result), OmErrC_ok) << omuserinfo_get();
        Rows out;
        for (int r = 0; r < result.get_nids(); ++r) {
            out.push_back(result.get_entry(0, r).get_text() + "|" +
                          result.get_entry(1, r).get_text());
        }
        return out;
    };
    const char* const old_title = "Condition: From=a, Value=Title, Text=Dentist;";
    const char* const old_priority = "Condition: From=a, Value=Priority, Equal=2;";
    const char* const new_title = "Condition: From=a, Value=Title, Text=Optician;";
    const char* const new_priority = "Condition: From=a, Value=Priority, Equal=7;";
    const Rows before = rows(old_title);
    ASSERT_EQ(before.size(), 1u);
    // The text behind the bar is how the query shows priority 2. It is kept for comparison, so the
    // test does not depend on how priorities are worded.
    const std::string shown_two = before[0].substr(before[0].find('|') + 1);
    // Both old conditions must find the entry now; otherwise their empty results after the edit
    // would prove nothing.
    EXPECT_EQ(rows(old_priority), before);

    ASSERT_EQ(ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    event->set_summary("Optician");
    event->set_priority(7);
    ASSERT_EQ(ririz->commit_object(event->get_id(), "Edit"), OmErrC_ok) << last_raised().text;

    EXPECT_EQ(rows(old_title), Rows{});
    EXPECT_EQ(rows(old_priority), Rows{});
    const Rows after = rows(new_title);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].substr(0, after[0].find('|')), "Optician");
    EXPECT_NE(after[0].substr(after[0].find('|') + 1), shown_two);
    // Finding the same single row by title and by priority shows that both new values belong to
    // one entry.
    EXPECT_EQ(rows(new_priority), after);
}

TEST_F(EditQueryTest, CopiesOfASequenceShowTheirTitleAndStart)
{
    auto ririz = open_ririz();
    OmDEvent* event = add_event(*ririz, "Choir", local_at(2027, 2, 1, 19));
    EXPECT_EQ(events_listed(*ririz), (Rows{"Choir|Mon 01-Feb-2027 19:00:00"}));
    // Weekly on Mondays at 19:00: the copies take the next two.
    OmDateRepeat& rule = event->edit_repeat();
    // The A part counts seconds from midnight: 19 x 3600 = 68400, matching the 19:00 start, and
    // D=1 is Monday.
    ASSERT_EQ(rule.from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
    ASSERT_EQ(rule.initialise(event), OmErrC_ok);
    // The count includes the event itself, so 3 gives the original and two copies, 7 and 14 days
    // later.
    ASSERT_EQ(ririz->generate_sequence(*event, 3, true, false, false), OmErrC_ok)
        << last_raised().text;
    // The copies are queried before complete_operation(), so they must be visible while the
    // sequence operation is still open.
    EXPECT_EQ(events_listed(*ririz),
              (Rows{"Choir|Mon 01-Feb-2027 19:00:00", "Choir|Mon 08-Feb-2027 19:00:00",
                    "Choir|Mon 15-Feb-2027 19:00:00"}));
    ASSERT_EQ(ririz->complete_operation("Sequence"), OmErrC_ok);
}

} // namespace
