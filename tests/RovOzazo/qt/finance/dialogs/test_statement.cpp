// The statement: which transactions stand in which list and from which
// carried-over balance, clearing and un-clearing, balancing, the buttons by
// mode and selection, the narrow window, the open-statement pointer, and the
// statement printed and saved as HTML.
#include "finbookfixture.h"

#include "common/omtestutil.h"

#include "LibCore/param/omparam.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace fintest
{
namespace
{

// The tests open a statement on one account or budget, pick or tick rows in its two lists, run an
// action by number and check the states, the lists and the buttons. States are kept for each side
// of a transaction, so they are read and set with the id of the account or budget.
class StatementTest : public FinBookFixture
{
protected:
    void TearDown() override
    {
        m_dialog.reset();
        // The setting is global and outlives the dialog; left on, it would narrow the statements
        // of later tests.
        omparam()->set_system_value(OmFinanceDisplay::C_NarrowStatement, "");
        FinBookFixture::TearDown();
    }
    OmDStatementQt& open(int id)
    {
        m_dialog = std::make_unique<OmDStatementQt>(*m_ririz, id, nullptr);
        m_dialog->set_delete_close(false);
        // A fixed size before the first display keeps the layout the same on each run.
        m_dialog->resize(722, 689);
        EXPECT_EQ(m_dialog->update_display(), OmErrC_ok) << last_error();
        return *m_dialog;
    }
    // isHidden looks at the button's own flag, so this also works while the dialog itself is not
    // on screen, where isVisible would be false.
    bool shown_enabled(const char* name) const
    {
        OmButtonQt* b = m_dialog->get_button(name);
        return b != nullptr && !b->isHidden() && b->isEnabled();
    }
    // The name must be one of the dialog's buttons, as the pointer is used directly.
    bool hidden(const char* name) const { return m_dialog->get_button(name)->isHidden(); }
    std::unique_ptr<OmDStatementQt> m_dialog;
};

TEST_F(StatementTest, ListsSplitByStateAndStartFromTheirCarriedTotals)
{
    OmDStatementQt& d = open(m_cheque);
    // Oldest first, the reverse of the search. The salary is in neither list: it is locked and
    // counts only in the carried-over balance.
    EXPECT_EQ(shown(*d.unClearList), (std::vector<int>{m_cinema, m_transfer}));
    EXPECT_EQ(shown(*d.clearList), (std::vector<int>{m_bread}));
    // The open list starts from cleared and locked, the cleared list from
    // locked only: its last balance is what the bank should show.
    const std::string html = d.statement_html();
    // Locked salary 3,000.00 less the cleared Bread 4.50 gives 2,995.50. The open list starts
    // there and ends at 2,995.50 - 24.00 - 500.00 = 2,471.50.
    EXPECT_NE(html.find("$2,995.50"), std::string::npos) << html;
    EXPECT_NE(html.find("Cleared balance: $2,995.50"), std::string::npos) << html;
    EXPECT_NE(html.find("$2,471.50"), std::string::npos) << html;
    EXPECT_EQ(OmDStatementQt::get_statement(), &d);
}

TEST_F(StatementTest, ABudgetCarriesOnlyItsLockedSides)
{
    // Only the Food sides change; on Cheque the salary stays locked and Bread stays cleared.
    trans(m_pay).set_state(m_food, OmDTransaction::E_Cleared, true);
    trans(m_bread).set_state(m_food, OmDTransaction::E_Locked, true);
    OmDStatementQt& d = open(m_food);
    // Neither Food side is new any more, and the locked Bread drops out of both lists, leaving the
    // salary alone in the cleared one.
    EXPECT_EQ(shown(*d.unClearList), std::vector<int>{});
    EXPECT_EQ(shown(*d.clearList), (std::vector<int>{m_pay}));
    const std::string html = d.statement_html();
    EXPECT_NE(html.find("Budget statement: Food"), std::string::npos);
    // Carried over -4.50 (the locked Bread), then +3,000.00 cleared.
    EXPECT_NE(html.find("$-4.50"), std::string::npos) << html;
    EXPECT_NE(html.find("Cleared balance: $2,995.50"), std::string::npos) << html;
}

TEST_F(StatementTest, ButtonsFollowTheSelectionAndTheMode)
{
    OmDStatementQt& d = open(m_cheque);
    d.show();
    EXPECT_TRUE(shown_enabled("balanceButton"));
    // With nothing selected Clear is shown but disabled, and Un-Clear is hidden. The two take
    // turns, depending on which list holds the selection.
    EXPECT_FALSE(hidden("clearButton"));
    EXPECT_FALSE(d.get_button("clearButton")->isEnabled());
    EXPECT_TRUE(hidden("unclearButton"));
    EXPECT_TRUE(hidden("editButton"));

    select(*d.clearList, m_bread);
    // select() marks the row; the list's handler is then called by hand so that the dialog reacts
    // as it would to a click.
    d.clearList->item_selected();
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_TRUE(hidden("clearButton"));
    EXPECT_TRUE(shown_enabled("unclearButton"));

    select(*d.unClearList, m_cinema);
    d.unClearList->item_selected();
    // A selection in one list drops the one in the other, so an action has one list to work on.
    EXPECT_TRUE(d.clearList->get_selected().size() == 0);
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_TRUE(shown_enabled("clearButton"));

    // Multi-select: both lists tick, the new-transaction buttons go.
    d.unClearList->start_multi_select();
    // The lists enter and leave multi-select together, whichever of them starts or ends it.
    EXPECT_TRUE(d.clearList->is_multi_select());
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_TRUE(hidden("incomeButton"));
    EXPECT_TRUE(hidden("balanceButton"));
    EXPECT_FALSE(hidden("editButton"));
    d.clearList->finish_multi_select();
    EXPECT_FALSE(d.unClearList->is_multi_select());
}

TEST_F(StatementTest, ClearingTickedRowsMovesThemAndEndsMultiSelect)
{
    OmDStatementQt& d = open(m_cheque);
    d.unClearList->start_multi_select();
    // Ticked straight in the inner list, so both rows go through one action.
    d.unClearList->transactionList->m_ticked.add(OmId(m_cinema, -1, -1));
    d.unClearList->transactionList->m_ticked.add(OmId(m_transfer, -1, -1));
    ASSERT_EQ(d.perform_action(2), OmErrC_ok) << last_error();
    EXPECT_FALSE(d.unClearList->is_multi_select());
    EXPECT_FALSE(d.clearList->is_multi_select());
    EXPECT_EQ(shown(*d.unClearList), std::vector<int>{});
    EXPECT_EQ(trans(m_cinema).get_state(m_cheque), OmDTransaction::E_Cleared);
    EXPECT_EQ(trans(m_transfer).get_state(m_cheque), OmDTransaction::E_Cleared);
    // Cleared last stand last.
    const std::vector<int> cleared = shown(*d.clearList);
    ASSERT_EQ(cleared.size(), 3u);
    // Only Bread's place is checked; the order of the two rows cleared together is left open.
    EXPECT_EQ(cleared[0], m_bread);

    // Out of multi-select, an action works on the selected row instead of the ticked ones.
    select(*d.clearList, m_cinema);
    ASSERT_EQ(d.perform_action(3), OmErrC_ok) << last_error();
    EXPECT_EQ(trans(m_cinema).get_state(m_cheque), OmDTransaction::E_New);
    // Un-clearing puts the side back to new, so the row returns to the open list, while the
    // transfer stays cleared.
    EXPECT_EQ(shown(*d.unClearList), (std::vector<int>{m_cinema}));
}

TEST_F(StatementTest, BalanceAsksThenLocksEveryClearedSideAndCloses)
{
    OmDStatementQt& d = open(m_cheque);
    // Balancing is available because Bread is cleared and waiting to be locked.
    ASSERT_TRUE(d.action_available(6));
    // The answer is passed in directly, without a message on screen. No must leave the states
    // alone and the statement open.
    d.confirm_balance(OmMessageBox::C_No);
    EXPECT_EQ(trans(m_bread).get_state(m_cheque), OmDTransaction::E_Cleared);
    EXPECT_EQ(OmDStatementQt::get_statement(), &d);

    // This time the question is really asked, and the script answers the modal message with Yes.
    OmWidgetMgrQt::Answer yes;
    yes.kind = OmWidgetMgrQt::E_ModalMessage;
    yes.text = OmMessageBox::C_Yes;
    OmWidgetMgrQt::script(yes);
    ASSERT_EQ(d.perform_action(6), OmErrC_ok);
    QApplication::processEvents();
    EXPECT_EQ(trans(m_bread).get_state(m_cheque), OmDTransaction::E_Locked);
    // Only cleared sides are locked; what was still open stays new for the next statement.
    EXPECT_EQ(trans(m_cinema).get_state(m_cheque), OmDTransaction::E_New);
    EXPECT_EQ(OmDStatementQt::get_statement(), nullptr);
    // The closed dialog still exists, as set_delete_close(false) leaves it to the fixture, so it
    // can be asked again. With nothing cleared left there is nothing to balance.
    EXPECT_FALSE(d.action_available(6));
}

TEST_F(StatementTest, AnEmptyAccountOffersNothing)
{
    OmDStatementQt& d = open(m_old);
    EXPECT_EQ(shown(*d.unClearList), std::vector<int>{});
    EXPECT_EQ(shown(*d.clearList), std::vector<int>{});
    for (int action : {0, 1, 2, 3, 6}) {
        EXPECT_FALSE(d.action_available(action)) << action;
    }
    // Edit with nothing selected opens nothing.
    ASSERT_EQ(d.perform_action(0), OmErrC_ok);
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

TEST_F(StatementTest, ThePointerNeverOutlivesTheDialog)
{
    open(m_cheque);
    EXPECT_NE(OmDStatementQt::get_statement(), nullptr);
    // Destroyed without being closed first, so the pointer must be cleared on this way out too.
    m_dialog.reset();
    EXPECT_EQ(OmDStatementQt::get_statement(), nullptr);
}

TEST_F(StatementTest, NarrowSettingNarrowsTheWindowAndCloseGivesItBack)
{
    omparam()->set_system_value(OmFinanceDisplay::C_NarrowStatement, "1");
    QWidget window;
    window.setGeometry(50, 60, 1200, 800);
    // Not through open(), because the dialog needs the window as its parent to be able to resize
    // it.
    m_dialog = std::make_unique<OmDStatementQt>(*m_ririz, m_cheque, &window);
    m_dialog->set_delete_close(false);
    // Embedded, as in the finance window.
    m_dialog->setWindowFlags(Qt::Widget);
    // Called by hand, as the dialog is never shown here. The outer window becomes narrower and its
    // left edge stays put.
    m_dialog->form_opened();
    EXPECT_EQ(window.geometry().width(), 610);
    EXPECT_EQ(window.geometry().x(), 50);
    m_dialog->close_pressed();
    // The whole geometry comes back, not just the width, so it was kept from before the narrowing.
    EXPECT_EQ(window.geometry(), QRect(50, 60, 1200, 800));
    EXPECT_EQ(OmDStatementQt::get_statement(), nullptr);
    // Must come before the local window goes out of scope. The window would delete its child, and
    // the unique_ptr would then delete it a second time.
    m_dialog.reset();
}

// The printed statement of March, golden; names and descriptions come out
// escaped.
TEST_F(StatementTest, PrintedStatementMatchesTheGoldenPage)
{
    OmDStatementQt& d = open(m_cheque);
    const std::string html = d.statement_html();
    // The name has angle brackets and an ampersand; left as they are, a browser would read "<3D>"
    // as a tag and drop it.
    EXPECT_EQ(html.find("<3D>"), std::string::npos);
    EXPECT_NE(html.find("Cinema &lt;3D&gt; - Roxy &amp; Co"), std::string::npos) << html;
    const std::string golden = omtest::data_path("finance/statement_march.html").toStdString();
    // Read as binary, so the comparison with the golden page is byte for byte.
    std::ifstream in(golden, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(html, want.str()) << "golden " << golden;
    // On a mismatch the page is written to the temp folder, where it can be compared with the
    // golden one.
    if (html != want.str()) {
        std::ofstream(temp_path("statement_march.html"), std::ios::binary) << html;
    }

    const std::string saved = temp_path("saved.html");
    ASSERT_EQ(d.save_html(saved), OmErrC_ok) << last_error();
    std::ifstream back(saved, std::ios::binary);
    std::stringstream got;
    got << back.rdbuf();
    // The file holds the same bytes as statement_html returns, with nothing added on saving.
    EXPECT_EQ(got.str(), html);
    // A folder that does not exist is refused, with nothing half written.
    EXPECT_NE(d.save_html(temp_path("no/such/folder/x.html")), OmErrC_ok);

    const std::string pdf = temp_path("statement.pdf");
    {
        // In a block of its own, because the PDF is only finished when the writer is destroyed.
        QPdfWriter writer(QString::fromStdString(pdf));
        ASSERT_EQ(d.print_to(writer), OmErrC_ok);
    }
    // A missing file has size 0 and fails too; the limit only asks that something was drawn.
    EXPECT_GT(QFile(QString::fromStdString(pdf)).size(), 1000);
}

// With room for them the new-transaction buttons join the main row and the
// row reads as one group from the left: help, the four new-transaction
// buttons, then Un-Clear, Balance and Details right after them; Close
// stands at the right end, apart.
TEST_F(StatementTest, MainRowKeepsItsCommandsTogether)
{
    OmDStatementQt& d = open(m_cheque);
    d.show();
    // Bread is cleared, so selecting it puts Un-Clear in the row instead of Clear, as the list of
    // names below expects.
    select(*d.clearList, m_bread);
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    // The buttons join the main row while events are handled, so their positions mean nothing
    // before the merge is done.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return d.auxButtonBox->is_merged(); }, omtest::C_EventWaitMs));
    QApplication::processEvents();
    // The edges are mapped to the dialog, because x() counts from a button's own parent and could
    // not be compared across button boxes.
    const auto left = [&](const char* name) {
        OmButtonQt* b = d.get_button(name);
        return b->mapTo(&d, QPoint(0, 0)).x();
    };
    const auto right = [&](const char* name) {
        OmButtonQt* b = d.get_button(name);
        return b->mapTo(&d, QPoint(b->width(), 0)).x();
    };
    const char* const row[] = {"expenseButton", "incomeButton",  "accountButton", "budgetButton",
                               "unclearButton", "balanceButton", "detailsButton"};
    // Goes through neighbouring pairs, so it stops one short of the end. A negative gap would mean
    // an overlap or a wrong order.
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        SCOPED_TRACE(std::string(row[i]) + " then " + row[i + 1]);
        ASSERT_TRUE(d.get_button(row[i])->isVisible());
        const int gap = left(row[i + 1]) - right(row[i]);
        EXPECT_GE(gap, 0);
        EXPECT_LT(gap, 24) << "the buttons stand together";
    }
    // Measured from the last button of the group, so the free space lies between Details and
    // Close.
    EXPECT_GT(left("closeButton") - right("detailsButton"), 150) << "Close stands apart";
    EXPECT_GT(left("closeButton"), d.width() - 120) << "at the right end";
    grab(d, "finance_statement_row");
}

TEST_F(StatementTest, Screenshot)
{
    OmDStatementQt& d = open(m_cheque);
    d.show();
    select(*d.clearList, m_bread);
    // Displayed again after the selection, so that the buttons in the picture match the selected
    // row.
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    grab(d, "finance_statement");
}

} // namespace
} // namespace fintest
