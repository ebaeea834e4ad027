// The timesheet tab: the grid a week of sessions fills, typing into it,
// submitting leaf and parent rows, cancelling and discarding, and typed
// cells kept until the user has answered for them.
#include "resdlgfixture.h"

#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/import/timesheet.h"
#include "LibGui/base/ommessagebox.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace
{

// The sheet is built for bob over a project without entries. The tests book time through task()
// and edit_spent(), then call update_display() or refresh() to bring it into the grid; ann is
// there as a second user to switch to.
class TimesheetDialogTest : public ResDlgFixture
{
protected:
    void SetUp() override
    {
        ResDlgFixture::SetUp();
        m_bob = add_resource(*m_project, "bob");
        m_ann = add_resource(*m_project, "ann");
        RirizQtData::instance().set_user(m_bob->get_id());
        m_sheet = std::make_unique<TimesheetQt>(*m_project, RirizQtData::instance(), nullptr);
        // The sheet belongs to m_sheet, so closing must not delete it: one test closes the sheet
        // and then goes on using it.
        m_sheet->set_delete_close(false);
        m_sheet->resize(605, 400);
        m_sheet->initialise();
        // 5 January 2027 is a Tuesday. Its column is looked up because it depends on the first day
        // of the week: column 1 when weeks start on Monday, column 2 when they start on Sunday.
        for (int c = 0; c < 7; ++c) {
            m_days.push_back(day(c));
            if (day(c).m_start == pdate(2027, 1, 5)) {
                m_tue = c;
            }
        }
        // A fatal failure here keeps the test body from running, where m_tue would otherwise index
        // m_days with -1.
        ASSERT_GE(m_tue, 0);
    }
    void TearDown() override
    {
        // The sheet was built over *m_project, so it goes before the base class tears its data
        // down.
        m_sheet.reset();
        ResDlgFixture::TearDown();
    }
    // This is the slot of the week the sheet shows now, so the same column gives another date
    // after a week step; m_days keeps the first week.
    const OmDateSlot& day(int c) const { return *m_sheet->get_timesheet().get_day_no(c); }
    // Being bob's resource is enough to give the entry a row, even with no time booked, as "Check"
    // shows in the refresh test.
    RirizEntry* task(RirizEntry* parent, const std::string& title)
    {
        RirizEntry* e = add_entry(*m_project, parent, 'T', title);
        e->edit_props().set_resource_orig(m_bob->get_id());
        return e;
    }
    // Gives the first row with this title, or -1, which a test also uses to show that an old title
    // has gone. Rows move when titles change or entries are added, so look the row up again after
    // a refill.
    int row_of(const std::string& title) const
    {
        for (int r = 0; r < m_sheet->table->rowCount(); ++r) {
            const QTableWidgetItem* h = m_sheet->table->verticalHeaderItem(r);
            if (h != nullptr && h->text().toStdString() == title) {
                return r;
            }
        }
        return -1;
    }
    std::string cell(int r, int c) const
    {
        const QTableWidgetItem* item = m_sheet->table->item(r, c);
        return item != nullptr ? item->text().toStdString() : std::string("<none>");
    }
    // Typing into a cell: the cell becomes current, then its text changes.
    void type(int r, int c, const char* text)
    {
        // The order matters: a text set in the current cell stays as typed ("1:30"), while one set
        // in another cell turns into the standard form at once ("01:30:00").
        m_sheet->table->setCurrentCell(r, c);
        m_sheet->table->item(r, c)->setText(text);
    }
    // The first week's days, whatever week the sheet shows now.
    OmDuration own(const RirizEntry* e, int c) const
    {
        // With true the time of the children is left out: a parent showing 6 hours with a child at
        // 3 has 3 of its own.
        return e->get_spent(m_days[static_cast<std::size_t>(c)], m_bob->get_id(), true);
    }

    Resource* m_bob = nullptr;
    Resource* m_ann = nullptr;
    std::unique_ptr<TimesheetQt> m_sheet;
    int m_tue = -1;
    // Copies, not references, so they stay on the first week when the sheet steps to another.
    std::vector<OmDateSlot> m_days;
};

TEST_F(TimesheetDialogTest, FillShowsRowsTotalsAndColours)
{
    RirizEntry* write = task(nullptr, "Write");
    RirizEntry* read = task(nullptr, "Read");
    // Write is created first but sorts below Read, so the row order proves the sorting. Tuesday
    // holds 8 + 2 = 10 hours and the week 40 + 2 = 42.
    write->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    // Five days are booked and the last two columns stay free, which the checks on column 6 need.
    for (int c = 0; c < 5; ++c) {
        read->edit_spent().add_session(day(c).m_start + hours(9), hours(8), m_bob->get_id());
    }
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    EXPECT_EQ(m_sheet->get_user(), m_bob->get_id());
    QTableWidget& t = *m_sheet->table;
    ASSERT_EQ(t.rowCount(), 3);
    ASSERT_EQ(t.columnCount(), 8);
    EXPECT_EQ(t.verticalHeaderItem(0)->text().toStdString(), "Read") << "rows by title";
    EXPECT_EQ(t.verticalHeaderItem(2)->text().toStdString(), "Total");
    EXPECT_EQ(t.horizontalHeaderItem(7)->text().toStdString(), "Total");
    EXPECT_EQ(t.horizontalHeaderItem(m_tue)->text().toStdString(),
              day(m_tue).m_start.to_string("%D"));
    EXPECT_EQ(cell(0, m_tue), "08:00:00");
    // Five days of 8 hours: the hours run past 24 instead of turning into days.
    EXPECT_EQ(cell(0, 7), "40:00:00");
    EXPECT_EQ(cell(1, m_tue), "02:00:00");
    EXPECT_EQ(cell(1, 6), "") << "zero shows empty";
    EXPECT_EQ(cell(2, m_tue), "10:00:00");
    EXPECT_EQ(cell(1, 7), "02:00:00");
    EXPECT_EQ(cell(2, 7), "42:00:00");
    EXPECT_EQ(cell(2, 6), "") << "a zero total shows empty";
    const QTableWidgetItem* total = t.item(2, 7);
    EXPECT_EQ(total->flags(), Qt::NoItemFlags);
    EXPECT_EQ(total->foreground().color(), QColor(50, 50, 255));
    EXPECT_EQ(total->background().color(), QColor(240, 240, 150));
    for (int c = 0; c < 7; ++c) {
        // The expected colour follows the sheet's own availability: grey for a day on which the
        // user has none, white for the others.
        const QColor expect = m_sheet->get_timesheet().get_avail(c) == OmDuration(0)
                                  ? QColor(240, 240, 240)
                                  : QColor(255, 255, 255);
        EXPECT_EQ(t.item(0, c)->background().color(), expect) << c;
        EXPECT_EQ(t.item(1, c)->background().color(), expect) << c;
    }
    EXPECT_FALSE(m_sheet->submitButton->isEnabled());
    // Selecting an entry cell names its entry.
    QSignalSpy selected(m_sheet.get(), &TimesheetQt::idSelected);
    t.setCurrentCell(1, m_tue);
    // One move of the cursor may send the signal more than once, so the last one counts.
    ASSERT_GE(selected.count(), 1);
    EXPECT_EQ(selected.last().at(0).value<OmId>().m_id, write->get_id());
    // The combo lists the users by name.
    ASSERT_GE(m_sheet->userCombo->count(), 2);
    std::vector<std::string> users;
    for (int i = 0; i < m_sheet->userCombo->count(); ++i) {
        users.push_back(m_sheet->userCombo->itemText(i).toStdString());
    }
    EXPECT_TRUE(std::is_sorted(users.begin(), users.end()));
    EXPECT_EQ(m_sheet->userCombo->currentText().toStdString(), "bob");
    shoot(*m_sheet, "timesheet");
}

TEST_F(TimesheetDialogTest, NoEntriesGivesATotalRowOnly)
{
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    ASSERT_EQ(m_sheet->table->rowCount(), 1);
    EXPECT_EQ(m_sheet->table->verticalHeaderItem(0)->text().toStdString(), "Total");
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(cell(0, c), "");
    }
    EXPECT_FALSE(m_sheet->submitButton->isEnabled());
}

// Phase has 2 hours of its own on Tuesday and its child Step has 3, so Phase shows 5. The test
// types into both rows and checks how the submit shares the time out between them.
TEST_F(TimesheetDialogTest, EditAndSubmitLeafAndParentRows)
{
    RirizEntry* phase = task(nullptr, "Phase");
    RirizEntry* step = task(phase, "Step");
    phase->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    step->edit_spent().add_session(pdate(2027, 1, 5, 13), hours(3), m_bob->get_id());
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    const int p = row_of("Phase");
    const int s = row_of("Step");
    ASSERT_GE(p, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(cell(p, m_tue), "05:00:00") << "a parent shows its children's time";
    // The remainder wraps to column 0 should Tuesday be the last column.
    const int wed = (m_tue + 1) % 7;
    // Typing updates the totals at once and keeps the typed text.
    type(s, wed, "1:30");
    EXPECT_EQ(cell(s, wed), "1:30");
    // The 3 hours booked on Tuesday and the 1:30 just typed. The Total row takes the 1:30 once,
    // although Step lies under Phase.
    EXPECT_EQ(cell(s, 7), "04:30:00");
    EXPECT_EQ(cell(2, wed), "01:30:00");
    EXPECT_TRUE(m_sheet->submitButton->isEnabled());
    // Typing the loaded value back makes the sheet unchanged again.
    type(s, wed, "");
    // An empty text counts as zero, the value loaded for that day.
    EXPECT_FALSE(m_sheet->submitButton->isEnabled());
    type(s, wed, "1:30");
    type(p, m_tue, "6:00");
    // Both typed cells have been left by now: Step's when the typing moved on to Phase, Phase's by
    // this step to the grand total.
    m_sheet->table->setCurrentCell(2, 7);
    EXPECT_EQ(cell(s, wed), "01:30:00") << "the cell left shows the standard form";
    // The answer is scripted before the press, since it must be ready when the question comes up.
    answer_message(OmMessageBox::C_Ok);
    m_sheet->submit_pressed();
    settle();
    EXPECT_EQ(last_message(), "Are you sure you want to submit this timesheet?");
    EXPECT_EQ(own(step, wed), hours(1.5));
    // The 6 hours typed for Phase take in Step's 3, so Phase's own time goes from 2 hours to 3.
    EXPECT_EQ(own(phase, m_tue), hours(3)) << "only the time above the children";
    EXPECT_EQ(phase->get_spent(m_days[m_tue], m_bob->get_id(), false), hours(6));
    EXPECT_FALSE(m_sheet->submitButton->isEnabled());
    EXPECT_EQ(cell(row_of("Phase"), m_tue), "06:00:00");
}

// The steps build on each other. The typed 4:00 stands against 2 booked hours and has to outlast a
// cancelled submit, a refill, a cancelled week step and a cancelled close, before Discard drops it
// and a later 5:00 is submitted.
TEST_F(TimesheetDialogTest, TypedCellsAreNeverLostWithoutAsking)
{
    RirizEntry* write = task(nullptr, "Write");
    write->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    const OmDate week = m_sheet->get_timesheet().get_date();
    type(0, m_tue, "4:00");
    // Cancel on submit keeps the values.
    answer_message(OmMessageBox::C_Cancel);
    m_sheet->submit_pressed();
    settle();
    EXPECT_EQ(own(write, m_tue), hours(2));
    // Reopening the tab keeps them too.
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    // The text is now in the standard form, so it is the kept value that is checked and not the
    // characters typed.
    EXPECT_EQ(cell(0, m_tue), "04:00:00");
    ASSERT_EQ(m_sheet->refresh(), OmErrC_ok);
    EXPECT_EQ(cell(0, m_tue), "04:00:00");
    // A week step asks and waits: Cancel stays on this week with the values.
    answer_message(OmMessageBox::C_Cancel);
    m_sheet->next_week_pressed();
    settle();
    EXPECT_EQ(last_message(), "The timesheet has been changed. Do you want to:");
    EXPECT_EQ(m_sheet->get_timesheet().get_date(), week);
    EXPECT_EQ(cell(0, m_tue), "04:00:00");
    // Close with changes asks; Cancel keeps them for the next opening.
    QSignalSpy closed(m_sheet.get(), &TimesheetQt::closed);
    answer_message(OmMessageBox::C_Cancel);
    m_sheet->close_pressed();
    settle();
    // Cancel does not stop the close itself; it decides that the values stay in the sheet.
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    EXPECT_EQ(cell(0, m_tue), "04:00:00");
    // Discard applies to the week being left, then the step happens.
    answer_message(TimesheetQt::C_Discard);
    m_sheet->next_week_pressed();
    settle();
    EXPECT_EQ(own(write, m_tue), hours(2));
    EXPECT_EQ(m_sheet->get_timesheet().get_date(), week + OmDuration(7, 0, 0));
    // With nothing typed the steps ask nothing.
    const std::size_t asked = om_messagebox_test_messages().size();
    m_sheet->last_week_pressed();
    settle();
    EXPECT_EQ(om_messagebox_test_messages().size(), asked);
    EXPECT_EQ(m_sheet->get_timesheet().get_date(), week);
    EXPECT_EQ(cell(row_of("Write"), m_tue), "02:00:00");
    // Submit answers a change of user for the sheet being left.
    type(row_of("Write"), m_tue, "5:00");
    answer_message(TimesheetQt::C_Submit);
    m_sheet->userCombo->setCurrentIndex(m_sheet->userCombo->findText("ann"));
    settle();
    // own() reads bob's time: the submit went to the user being left, although the list already
    // stood on ann.
    EXPECT_EQ(own(write, m_tue), hours(5));
    EXPECT_EQ(m_sheet->get_user(), m_ann->get_id());
    // ann has no entries, which leaves the Total row alone.
    EXPECT_EQ(m_sheet->table->rowCount(), 1);
}

// A change of user that is not answered with a submit puts the sheet's
// user back in the list: the typed values stay with the user they were
// typed for, and nothing reaches the project.
TEST_F(TimesheetDialogTest, AnUnansweredUserChangePutsTheUserBack)
{
    RirizEntry* write = task(nullptr, "Write");
    write->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    const int bob = m_sheet->userCombo->findText("bob");
    ASSERT_EQ(m_sheet->userCombo->currentIndex(), bob);
    type(row_of("Write"), m_tue, "6:00");
    answer_message(OmMessageBox::C_Cancel);
    // The list has moved to ann before the question is answered, so Cancel has to move it back to
    // bob's index.
    m_sheet->userCombo->setCurrentIndex(m_sheet->userCombo->findText("ann"));
    settle();
    EXPECT_EQ(last_message(), "The timesheet has been changed. Do you want to:");
    EXPECT_EQ(m_sheet->userCombo->currentIndex(), bob);
    EXPECT_EQ(m_sheet->get_user(), m_bob->get_id());
    // As typed: the grid is not filled again under it.
    EXPECT_EQ(cell(row_of("Write"), m_tue), "6:00");
    EXPECT_EQ(own(write, m_tue), hours(2));
    EXPECT_TRUE(m_sheet->submitButton->isEnabled());
    // Submitted later, the values go to the user shown.
    answer_message(OmMessageBox::C_Ok);
    m_sheet->submit_pressed();
    settle();
    // Both the time and the lookup are bob's, so this fails if the abandoned change had left the
    // sheet with ann.
    EXPECT_EQ(own(write, m_tue), hours(6));
}

TEST_F(TimesheetDialogTest, RefreshKeepsTheGridUntilTheProjectChangesIt)
{
    RirizEntry* write = task(nullptr, "Write");
    RirizEntry* read = task(nullptr, "Read");
    write->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    QTableWidget& t = *m_sheet->table;
    t.setCurrentCell(row_of("Write"), m_tue);
    // The pointer is compared and never followed: the same item after a refresh means the grid was
    // not built again.
    const QTableWidgetItem* before = t.item(row_of("Write"), m_tue);
    // Nothing new: the same grid, the user's place in it kept.
    ASSERT_EQ(m_sheet->refresh(), OmErrC_ok);
    EXPECT_EQ(t.item(row_of("Write"), m_tue), before);
    EXPECT_EQ(t.currentRow(), row_of("Write"));
    EXPECT_EQ(t.currentColumn(), m_tue);
    // Each kind of change reaches the grid.
    struct Case {
        const char* note;
        std::function<void()> change;
        std::function<void()> expect;
    };
    // The cases run in this order on one project and build on each other: the last expects the new
    // title "Written" and counts three entries and the Total.
    const std::vector<Case> cases = {
        {"time booked",
         [&] { read->edit_spent().add_session(pdate(2027, 1, 5, 13), hours(1), m_bob->get_id()); },
         [&] {
             EXPECT_EQ(cell(row_of("Read"), m_tue), "01:00:00");
             // Write's 2 hours and the hour just booked on Read. Two entries still put the Total
             // in row 2.
             EXPECT_EQ(cell(2, m_tue), "03:00:00");
         }},
        {"title", [&] { write->set_summary("Written"); },
         [&] {
             EXPECT_EQ(row_of("Write"), -1);
             EXPECT_EQ(cell(row_of("Written"), m_tue), "02:00:00");
         }},
        {"new row", [&] { task(nullptr, "Check"); },
         [&] {
             EXPECT_EQ(t.rowCount(), 4);
             // Check sorts before Read and Written, so the new row comes first and moves the
             // others down.
             EXPECT_EQ(row_of("Check"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        c.change();
        ASSERT_EQ(m_sheet->refresh(), OmErrC_ok);
        c.expect();
    }
}

TEST_F(TimesheetDialogTest, ACellTypedWithoutTheCursorShowsTheStandardForm)
{
    RirizEntry* write = task(nullptr, "Write");
    task(nullptr, "Read");
    write->edit_spent().add_session(pdate(2027, 1, 5, 9), hours(2), m_bob->get_id());
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    QTableWidget& t = *m_sheet->table;
    // The cursor stands in another row, so the change below reaches a cell that is not current and
    // there is no leaving it to trigger the standard form.
    t.setCurrentCell(row_of("Read"), 7);
    t.item(row_of("Write"), m_tue)->setText("3:15");
    EXPECT_EQ(cell(row_of("Write"), m_tue), "03:15:00");
    EXPECT_EQ(cell(row_of("Write"), 7), "03:15:00");
    EXPECT_EQ(cell(2, m_tue), "03:15:00");
    EXPECT_EQ(cell(2, 7), "03:15:00");
    EXPECT_TRUE(m_sheet->submitButton->isEnabled());
    shoot(*m_sheet, "timesheet_typed");
    // The totals are not cells to type in: writing one changes nothing.
    t.item(2, m_tue)->setText("9:00");
    // 3.25 hours is the 3:15 typed before. The sheet's rows have the same numbers as the grid's.
    EXPECT_EQ(m_sheet->get_timesheet().get_row_no(row_of("Write"))->m_updated[m_tue], hours(3.25));
}

TEST_F(TimesheetDialogTest, UsersOutsideTheWeekAreNotListed)
{
    Resource* left = add_resource(*m_project, "left");
    // One resource ends a day before the week and the other starts two days after it, clear of the
    // borders. Finding ann shows that the list was filled at all.
    left->set_enddate(day(0).m_start - OmDuration(1, 0, 0));
    Resource* later = add_resource(*m_project, "later");
    later->set_startdate(day(6).m_end + OmDuration(2, 0, 0));
    ASSERT_EQ(m_sheet->update_display(), OmErrC_ok);
    EXPECT_EQ(m_sheet->userCombo->findText("left"), -1);
    EXPECT_EQ(m_sheet->userCombo->findText("later"), -1);
    EXPECT_GE(m_sheet->userCombo->findText("ann"), 0);
}

} // namespace
