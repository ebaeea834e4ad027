// Timesheets (days, rows, submit and discard, parent rows) and the parsing
// of one command item.
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omlocale.h"

#include <gtest/gtest.h>

namespace
{

// Builds a project with two resources, Bob and Ann, and checks how a Timesheet collects entries
// into rows and writes edited hours back. A test adds tasks, books sessions on them and calls
// collect(), which sets the week and the user before execute() fills the rows. Edits go into a
// row's m_updated, and submit() carries them to the entries, where own() reads them back. The
// collected week starts on 4 January 2027, so index 1 is the 5th and index 2 the 6th. The last
// test needs no project and parses single command items.
class TimesheetTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        m_project = open_project();
        m_bob = add_resource(*m_project, "Bob")->get_id();
        m_ann = add_resource(*m_project, "Ann")->get_id();
    }
    // A null parent puts the task directly under the project. Assigning it to Bob is what gets it
    // into the sheet that collect() builds.
    RirizEntry* task(RirizEntry* parent, const std::string& title)
    {
        RirizEntry* entry = add_entry(*m_project, parent, 'T', title);
        entry->edit_props().set_resource_orig(m_bob);
        return entry;
    }
    OmDuration own(const RirizEntry* entry, int day, int resource) const
    {
        // The final true asks for the entry's own time without its children;
        // ParentRowsShowChildTimeAndSubmitItOnce passes false to get the sum.
        return entry->get_spent(*m_sheet.get_day_no(day), resource, true);
    }
    void collect()
    {
        m_sheet.set_date(pdate(2027, 1, 4), 7);
        m_sheet.set_user(m_bob);
        // A failing ASSERT leaves just this helper, not the calling test, so tests check the row
        // count or pointer before they use a row.
        ASSERT_EQ(m_sheet.execute(*m_project), OmErrC_ok) << last_raised().text;
    }
    const TimesheetRow* row_of(const std::string& title) const
    {
        for (int i = 0; i < m_sheet.get_nrows(); ++i) {
            if (m_sheet.get_row_no(i)->m_title == title) {
                return m_sheet.get_row_no(i);
            }
        }
        return nullptr;
    }

    std::unique_ptr<Zizev> m_project;
    int m_bob = -1;
    int m_ann = -1;
    Timesheet m_sheet;
};

} // namespace

TEST_F(TimesheetTest, DaysRunOverMonthAndYearEnds)
{
    Timesheet fresh;
    ASSERT_EQ(fresh.get_ndays(), 7);
    EXPECT_EQ(fresh.get_nrows(), 0);
    // Without set_date() the sheet shows the locale's week around the fixture's clock, Monday 4
    // January 2027 at 09:00. A Monday locale starts on the 4th, a Sunday one on the 3rd.
    const OmDateDetails first(fresh.get_day_no(0)->m_start, OmDate::C_OriginalTime);
    EXPECT_EQ(first.m_dayWeek, omlocale()->get_firstday());
    EXPECT_LE(fresh.get_day_no(0)->m_start, OmDateUtils::now());
    EXPECT_GT(fresh.get_day_no(6)->m_end, OmDateUtils::now());

    // The 15:30 is dropped: days begin at midnight, and index 3 is already 1 January 2027.
    ASSERT_EQ(m_sheet.set_date(pdate(2026, 12, 29, 15, 30), 7), OmErrC_ok);
    ASSERT_EQ(m_sheet.get_ndays(), 7);
    for (int i = 0; i < 7; ++i) {
        // Stepping by 86400 seconds hits each midnight because the fixture holds the zone at UTC,
        // which has no clock changes.
        const OmDate day = pdate(2026, 12, 29) + OmDuration(static_cast<std::int64_t>(i) * 86400);
        EXPECT_EQ(m_sheet.get_day_no(i)->m_start, day) << i;
        // A day ends on its last second, 23:59:59, not on the next midnight.
        EXPECT_EQ(m_sheet.get_day_no(i)->m_end, day + OmDuration(86399)) << i;
    }
    EXPECT_EQ(m_sheet.get_day_no(7), nullptr);
    EXPECT_EQ(m_sheet.get_day_no(-1), nullptr);
    EXPECT_EQ(m_sheet.get_avail(99), OmDuration(0));
    ASSERT_EQ(m_sheet.set_date(pdate(2027, 1, 1), 0), OmErrC_ok);
    EXPECT_EQ(m_sheet.get_ndays(), 0);
}

TEST_F(TimesheetTest, RowsFollowTheResourceAndSortByTitle)
{
    task(nullptr, "b task");
    task(nullptr, "a task");
    RirizEntry* anns = add_entry(*m_project, nullptr, 'T', "Ann's");
    anns->edit_props().set_resource_orig(m_ann);
    RirizEntry* far = task(nullptr, "later");
    // The start of 1 March lies past the week's end on 10 January, so this task gets no row
    // although it is Bob's.
    far->edit_due().set_startafter_orig(pdate(2027, 3, 1));
    far->edit_due().set_startafter_calc(pdate(2027, 3, 1));
    collect();
    ASSERT_EQ(m_sheet.get_nrows(), 2);
    EXPECT_EQ(m_sheet.get_row_no(0)->m_title, "a task");
    EXPECT_EQ(m_sheet.get_row_no(1)->m_title, "b task");
    EXPECT_EQ(m_sheet.get_row_no(0)->m_value, std::vector<OmDuration>(7, OmDuration(0)));
    // Changing the user drops the collected rows. Ann's task is not listed either, as execute()
    // has not run again.
    m_sheet.set_user(m_ann);
    EXPECT_EQ(m_sheet.get_nrows(), 0);
}

TEST_F(TimesheetTest, SubmitReplacesTheDaysTimeOfTheResourceOnly)
{
    RirizEntry* entry = task(nullptr, "Write");
    entry->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob);
    entry->edit_spent().add_session(pdate(2027, 1, 6, 9), hours(1), m_bob);
    entry->edit_spent().add_session(pdate(2027, 1, 5, 13), hours(1), m_ann);
    collect();
    TimesheetRow* row = m_sheet.get_row_no(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_value[1], hours(2));
    EXPECT_FALSE(m_sheet.has_changed());
    row->m_updated[1] = hours(3);
    EXPECT_TRUE(m_sheet.has_changed());
    ASSERT_EQ(m_sheet.discard(), OmErrC_ok);
    EXPECT_FALSE(m_sheet.has_changed());

    // The row pointer taken before discard() is used again here, so discard() has to reset the
    // values in place and keep the row.
    row->m_updated[1] = hours(3);
    row->m_updated[2] = OmDuration(0);
    ASSERT_EQ(m_sheet.submit(*m_project), OmErrC_ok) << last_raised().text;
    const OmDateSet& sessions = entry->get_spent().get_session();
    // The new session starts at midnight: the slot from 00:00 to 03:00 holds all three hours,
    // while the old one began at 09:00.
    EXPECT_EQ(sessions.query_range(OmDateSlot(pdate(2027, 1, 5), pdate(2027, 1, 5, 3)), m_bob),
              hours(3));
    EXPECT_EQ(own(entry, 1, m_bob), hours(3));
    EXPECT_EQ(own(entry, 1, m_ann), hours(1));
    EXPECT_EQ(own(entry, 2, m_bob), OmDuration(0));
}

TEST_F(TimesheetTest, ParentRowsShowChildTimeAndSubmitItOnce)
{
    RirizEntry* parent = task(nullptr, "Phase");
    RirizEntry* child = task(parent, "Step");
    parent->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob);
    child->edit_spent().add_session(pdate(2027, 1, 5, 13), hours(3), m_bob);
    collect();
    const TimesheetRow* shown = row_of("Phase");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_value[1], hours(5));
    // row_of() returns a const row, so the edit looks the row up again through the sheet.
    for (int i = 0; i < m_sheet.get_nrows(); ++i) {
        if (m_sheet.get_row_no(i)->m_title == "Phase") {
            m_sheet.get_row_no(i)->m_updated[1] = hours(6);
        }
    }
    ASSERT_EQ(m_sheet.submit(*m_project), OmErrC_ok) << last_raised().text;
    // The row's 6 hours include the child's 3, so submit() books 6 - 3 = 3 on the parent. Booking
    // all 6 would make the total 9.
    EXPECT_EQ(own(parent, 1, m_bob), hours(3));
    EXPECT_EQ(own(child, 1, m_bob), hours(3));
    EXPECT_EQ(parent->get_spent(*m_sheet.get_day_no(1), m_bob, false), hours(6));
}

TEST_F(TimesheetTest, EachRowHoldsOnlyItsOwnEntrysTime)
{
    // Booked and unbooked entries, parents and leaves, one after another in
    // the walk: no row takes time that belongs to the one before it.
    RirizEntry* parent = task(nullptr, "P");
    RirizEntry* booked = task(parent, "C1");
    task(parent, "C2");
    RirizEntry* leaf = task(nullptr, "L");
    task(nullptr, "Z");
    parent->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(1), m_bob);
    booked->edit_spent().add_session(pdate(2027, 1, 6, 9), hours(2), m_bob);
    leaf->edit_spent().add_session(pdate(2027, 1, 4, 9), hours(0.5), m_bob);
    leaf->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(1), m_ann);
    collect();
    // Turns {day index, hours} pairs into seven durations, with zero for days not named.
    const auto week = [](std::vector<std::pair<int, double>> days) {
        std::vector<OmDuration> out(7, OmDuration(0));
        for (const auto& d : days) {
            out[static_cast<std::size_t>(d.first)] = hours(d.second);
        }
        return out;
    };
    struct Expected {
        const char* title;
        std::vector<OmDuration> value;
        std::vector<OmDuration> children;
    };
    // Rows come sorted by title, not in the order of creation. P shows its own hour on day 1 plus
    // C1's two on day 2, and m_children repeats just the child's part. Ann's hour on L stays out
    // of Bob's row.
    const std::vector<Expected> expected = {
        {"C1", week({{2, 2}}), week({})},  {"C2", week({}), week({})},
        {"L", week({{0, 0.5}}), week({})}, {"P", week({{1, 1}, {2, 2}}), week({{2, 2}})},
        {"Z", week({}), week({})},
    };
    ASSERT_EQ(m_sheet.get_nrows(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        const TimesheetRow* row = m_sheet.get_row_no(static_cast<int>(i));
        EXPECT_EQ(row->m_title, expected[i].title);
        EXPECT_EQ(row->m_value, expected[i].value);
        EXPECT_EQ(row->m_updated, expected[i].value);
        EXPECT_EQ(row->m_children, expected[i].children);
    }
}

TEST(RirizCommandItem, FieldsTagsAndExecutedMarks)
{
    struct Case {
        const char* text;
        const char* executed;
        const char* tag;
        const char* title;
        const char* command;
        bool isExecuted;
    };
    // One field serves as both title and command, two are title and command, three put a tag in
    // front, and a fourth is ignored. Without a tag field the default "7" applies, except for an
    // empty item, whose tag stays empty. Commas inside an address split it too. An item counts as
    // executed when its tag is in the semicolon list: "0;3;" matches tag 3 but not t, and "1;;"
    // holds an empty mark that matches the empty tag.
    const Case cases[] = {
        {"", "", "", "", "", false},
        {"", "1;;", "", "", "", true},
        {"https://a.example", "", "7", "https://a.example", "https://a.example", false},
        {"Docs,https://a.example", "7;", "7", "Docs", "https://a.example", true},
        {"t,Docs,https://a.example,lost", "0;3;", "t", "Docs", "https://a.example", false},
        {"Docs,https://a.example/?a=1,2", "", "Docs", "https://a.example/?a=1", "2", false},
        {",https://a.example", "", "7", "", "https://a.example", false},
        {"3,Three,reminder:call", "0;3;", "3", "Three", "reminder:call", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The two flags differ so that a swap of autostart and autoend would show.
        const RirizCommand command(c.text, "7", c.executed, true, false);
        EXPECT_EQ(command.get_tag(), c.tag);
        EXPECT_EQ(command.get_title(), c.title);
        EXPECT_EQ(command.get_command(), c.command);
        EXPECT_EQ(command.is_executed(), c.isExecuted);
        EXPECT_TRUE(command.get_autostart());
        EXPECT_FALSE(command.get_autoend());
    }
}
