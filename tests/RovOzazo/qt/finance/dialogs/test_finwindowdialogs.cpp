// The finance window's Statement, Summary and Find commands and its notes
// open their screens as columns of the window; a quick note becomes a new
// transaction through the editor.
#include "finbookfixture.h"

#include "common/omtestutil.h"

#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdfinnoteqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdfinsummaryqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QAction>
#include <QPointer>

namespace fintest
{
namespace
{

// Tests of the whole window: open_window() loads it on the fixture's book, select() picks an
// account, and the commands are then triggered as the menu would. The window is held by a
// QPointer, which turns null if the window deletes itself first.
class FinWindowDialogsTest : public FinBookFixture
{
protected:
    void TearDown() override
    {
        if (!m_window.isNull()) {
            // Deleted directly and before the fixture's teardown, because the window works on the
            // fixture's book.
            m_window->hide();
            delete m_window.data();
        }
        FinBookFixture::TearDown();
    }
    OmFinanceMainQt& open_window()
    {
        // Autosave is turned off in the settings and on the book, so nothing is saved behind the
        // test.
        omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
        m_ririz->set_autosave(false);
        m_window = new OmFinanceMainQt(*m_ririz, ".zz", nullptr);
        m_window->resize(1200, 800);
        // The book is already in memory, so the window is told by hand that loading is done;
        // is_load_complete checks that it took this in.
        m_window->db_loaded("");
        EXPECT_TRUE(m_window->is_load_complete()) << last_error();
        // With both timers stopped, no timed work can run between two steps of a test.
        m_window->periodic_timer().stop();
        m_window->frequent_timer().stop();
        EXPECT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
        return *m_window;
    }
    // Fills the account list's selection and then calls the handler that the window would run for
    // it. A failed ASSERT leaves this method only, not the test that called it.
    void select(int id)
    {
        m_window->form().accountList->m_selected.clear();
        m_window->form().accountList->m_selected.add(OmId(id, -1, -1));
        ASSERT_EQ(m_window->handle_selection(false), OmErrC_ok) << last_error();
    }
    QPointer<OmFinanceMainQt> m_window;
};

TEST_F(FinWindowDialogsTest, CommandsOpenTheirScreensInTheWindow)
{
    OmFinanceMainQt& w = open_window();
    w.show();
    select(m_cheque);
    w.form().actionStatement->trigger();
    QApplication::processEvents();
    OmDStatementQt* statement = OmDStatementQt::get_statement();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->get_id(), m_cheque);
    // Its top-level window is the main window, so it was embedded and not opened on its own.
    EXPECT_EQ(statement->window(), &w);
    // It slides in from the right.
    EXPECT_TRUE(QTest::qWaitFor([&] { return statement->mapTo(&w, QPoint(0, 0)).x() <= 0; },
                                omtest::C_EventWaitMs));
    grab(w, "finance_main_statement");
    statement->close_pressed();
    QApplication::processEvents();
    // Closing clears the pointer to the open statement, once pending events have run.
    EXPECT_EQ(OmDStatementQt::get_statement(), nullptr);

    w.form().actionSummary->trigger();
    QApplication::processEvents();
    // There is no static pointer for the summary or the search, so they are looked up by type
    // among the window's children.
    auto* summary = w.findChild<OmDFinSummaryQt*>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->window(), &w);

    w.form().actionFind->trigger();
    QApplication::processEvents();
    auto* search = w.findChild<OmDFinSearchQt*>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->get_search_field()->get_text(), "");
    // Find starts over any account, although Cheque was selected above.
    EXPECT_EQ(search->get_account(), -1);
    // The log stays empty because none of the three screens opened as a separate dialog or
    // message.
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

TEST_F(FinWindowDialogsTest, AQuickNoteBecomesATransactionOfTheSelectedAccount)
{
    OmFinanceMainQt& w = open_window();
    select(m_cheque);
    ASSERT_EQ(m_ririz->add_note("Parking 7.20"), OmErrC_ok);
    // The new note is the last one in the book.
    const int note = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    OmWidgetMgrQt::Answer pick;
    // Runs on the dialog when it opens. If another kind of dialog came up, the cast to a reference
    // would throw.
    pick.act = [](OmDialogQt& d) {
        auto& dialog = dynamic_cast<OmDFinNoteQt&>(d);
        // Word 0 of the note is "Parking", which becomes the summary checked below. The 7.20 is
        // not assigned here; the dialog finds the amount itself.
        ASSERT_EQ(dialog.add_keyword(0, OmDFinNoteQt::E_Details), OmErrC_ok);
        dialog.expense_transaction();
    };
    // Answers are used in order, first for the note screen and then for the editor it leads to,
    // and both must be in place before go_note opens anything.
    OmWidgetMgrQt::script(pick);
    OmWidgetMgrQt::script(editor_answer(OmErrC_ok, m_food));
    w.go_note(note);
    QApplication::processEvents();
    // A dialog that came up without an answer waiting would be counted here.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    const OmDTransaction* made = fin().get_transaction_by_id(OmDEntryEditQt::get_last_entry());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_summary(), "Parking");
    EXPECT_EQ(made->get_amount(), OmMoney::from_cents(720));
    EXPECT_EQ(made->get_fromaccount(), m_cheque);
    // Once the transaction is made the note is gone, so it cannot be entered twice.
    EXPECT_FALSE(OmDFinNoteQt::note_exists(*m_ririz, note));
}

// A window of its own on a saved book, as the program opens one.
TEST_F(FinWindowDialogsTest, StartFinanceOpensAWindowOnASavedBook)
{
    omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
    const std::string file = temp_path("book.zz");
    {
        // The book lives in its own block and is unloaded at the end of it, so the file is
        // released before the window opens it.
        ZaZorad book(ZaZorad::C_ZaZoradEntryType);
        ASSERT_EQ(book.create(file, false), OmErrC_ok) << last_error();
        OmDAccount* a = nullptr;
        ASSERT_EQ(book.fin().create_account(a), OmErrC_ok);
        a->set_name("Travel");
        // Saved as the window saves: read back before it counts.
        ASSERT_EQ(book.save(true, true, true), OmErrC_ok) << last_error();
        ASSERT_EQ(book.unload(), OmErrC_ok);
    }
    OmFinanceMainQt* started = nullptr;
    ASSERT_EQ(OmFinanceMainQt::start_finance(file, false, ".zz", started), OmErrC_ok)
        << last_error();
    ASSERT_NE(started, nullptr);
    // Handed to the fixture before the wait, so TearDown deletes the window even if loading fails.
    m_window = started;
    // Loading can still be running when start_finance returns, so the account list is not read
    // before it is complete.
    ASSERT_TRUE(omtest::wait_until([&] { return started->is_load_complete(); })) << last_error();
    started->periodic_timer().stop();
    started->frequent_timer().stop();
    // Searches all levels of the tree, not just the top one.
    EXPECT_NE(started->form().accountList->findItems("Travel", Qt::MatchRecursive).size(), 0);
    EXPECT_TRUE(started->testAttribute(Qt::WA_DeleteOnClose));
}

} // namespace
} // namespace fintest
