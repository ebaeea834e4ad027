// The finance main window: its list of accounts and budgets, the pane it
// chooses, its menus and action states, and its commands, on a ririz with
// a small realistic book.
#include "../bookfixture.h"
#include "common/omuserevents.h"

#include "LibCore/help/omhelp.h"
#include "LibCore/omtagvalue.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibDate/qt/omlocaleqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdaccounteditqt.h"
#include "RovOzazo/qt/finance/omdaccountqt.h"
#include "RovOzazo/qt/finance/omdbudgetqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omdtranslistqt.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/qt/finance/omfinscreenlinkqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>

#include <functional>

namespace fintest
{
namespace
{

// Drives a real finance window through its form and checks the results in its widgets, in the book
// behind it and in the undo and journal records. SetUp completes the book first; a test then calls
// open_window() itself, after adding what it needs and with a width that suits it. From there
// select() stands in for a choice in the list, and rows() and tip() read texts back. The shared
// state is m_window: ui(), select() and rows() go through it without a check, so open_window() has
// to come before them. Dialogs and message boxes are answered by entries queued before the command
// that raises them.
class FinMainTest : public BookFixture
{
protected:
    void SetUp() override
    {
        // The base book must exist before add_book() can extend it. Completing the operation here
        // closes the fixture's own changes, so that an undo() in a test takes back the test's step
        // and not this budget. A failure of the assertion keeps the test body from running.
        BookFixture::SetUp();
        add_book("Cinema", "Roxy");
        ASSERT_EQ(m_ririz->complete_operation("Fixture"), OmErrC_ok) << last_error();
    }
    void TearDown() override
    {
        // Some tests delete the window themselves, and the QPointer is then null. Otherwise the
        // window goes here, before the base class tears down, because it was built on a reference
        // to *m_ririz and must not outlive it.
        if (!m_window.isNull()) {
            m_window->hide();
            delete m_window.data();
        }
        BookFixture::TearDown();
    }
    // The window as the load sequence leaves it.
    OmFinanceMainQt& open_window(int width = 1200)
    {
        // Autosave is switched off in the stored setting and on the ririz itself, before the
        // window is built, so that neither source leaves it on for the window.
        omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
        m_ririz->set_autosave(false);
        // The window has no parent and a QPointer owns nothing, so a second call would lose the
        // first window. A test that opens two deletes the first before it calls this again.
        m_window = new OmFinanceMainQt(*m_ririz, ".zz", nullptr);
        m_window->resize(width, 800);
        m_window->db_loaded("");
        EXPECT_TRUE(m_window->is_load_complete()) << last_error();
        // With both timers stopped, the window's timed work cannot run in the middle of a test and
        // move action states or redraw lists between two expectations. They are stopped after
        // db_loaded(), so a start made during loading is undone as well. The first drawing is then
        // asked for by hand.
        m_window->periodic_timer().stop();
        m_window->frequent_timer().stop();
        EXPECT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
        return *m_window;
    }
    Ui_OmFinanceMainQt& ui() { return m_window->form(); }
    // Sets the list's m_selected directly and has the window react, without a mouse click. The ids
    // are cleared first because m_selected is a collection that add() would extend. Passing -1
    // stands for no account or budget. The assertion leaves only this helper, so a test carries on
    // after a failure here.
    void select(int id)
    {
        ui().accountList->m_selected.clear();
        ui().accountList->m_selected.add(OmId(id, -1, -1));
        ASSERT_EQ(m_window->handle_selection(false), OmErrC_ok) << last_error();
    }
    // The row texts of the list, depth first, indented by level.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        // The walk is a std::function because a lambda cannot name itself to recurse. A row is
        // pushed before its children, and two spaces are put in front for each level, so an
        // account one level below its group reads "  Cheque|$2,471.50" with the name and the
        // amount parted by a bar.
        const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* r, int d) {
            out.push_back(std::string(static_cast<std::size_t>(d) * 2, ' ') +
                          r->text(0).toStdString() + "|" + r->text(1).toStdString());
            for (int i = 0; i < r->childCount(); ++i) {
                walk(r->child(i), d + 1);
            }
        };
        OmTreeWidgetQt* list = m_window->form().accountList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            walk(list->topLevelItem(i), 0);
        }
        return out;
    }
    static std::string tip(const QAction* a) { return a->toolTip().toStdString(); }

    // Clears itself when the window is destroyed, which is what lets TearDown tell a window that a
    // test has already deleted from one that is still open.
    QPointer<OmFinanceMainQt> m_window;
};

// --- The list and the panes -------------------------------------------------------------

TEST_F(FinMainTest, ListShowsAccountsAndBudgetsWithBalancesInTheirGroups)
{
    // The first-fill flag belongs to the process and not to a window, so a test that ran earlier
    // may have used it up. Resetting it makes the result independent of the order of the tests.
    OmFinanceMainQt::reset_first_fill();
    open_window();
    const std::vector<std::string> r = rows();
    const auto has = [&](const std::string& prefix) {
        // rfind() with position 0 can match only at the start, which makes it a test for a prefix.
        // The two spaces in the prefixes below therefore pin the level too: a top-level row has
        // none and a row two levels down has four.
        return std::any_of(r.begin(), r.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    ASSERT_GE(r.size(), 4u);
    EXPECT_TRUE(has("  Cheque|$2,471.50")) << ::testing::PrintToString(r);
    EXPECT_TRUE(has("  Savings|$500.00")) << ::testing::PrintToString(r);
    EXPECT_TRUE(has("  Old Card|")) << ::testing::PrintToString(r);
    EXPECT_TRUE(has("  Food|")) << ::testing::PrintToString(r);
    OmTreeWidgetQt& list = *ui().accountList;
    QTreeWidgetItem* cheque = list.get_item(OmId(m_cheque, -1, -1));
    ASSERT_NE(cheque, nullptr);
    // The alignment may also carry a vertical flag, so the right flag is masked out before it is
    // compared.
    EXPECT_EQ(cheque->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(cheque->background(0).style(), Qt::SolidPattern);
    EXPECT_EQ(cheque->background(0).color(), cheque->background(1).color());
    // Only the process's first fill opens the open-account and open-budget
    // groups; the closed groups stay shut.
    EXPECT_TRUE(cheque->parent()->isExpanded());
    QTreeWidgetItem* old = list.get_item(OmId(m_old, -1, -1));
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->parent()->isExpanded());
    // The fill has used the flag up, so a window opened later in this process will not count as
    // the first.
    EXPECT_FALSE(OmFinanceMainQt::first_fill());
    // A group the user opened stays open over a refill.
    old->parent()->setExpanded(true);
    // The item is looked up again after the refill and the pointer in old is not reused, since a
    // refill may replace the items.
    ASSERT_EQ(m_window->display_accounts(), OmErrC_ok);
    EXPECT_TRUE(list.get_item(OmId(m_old, -1, -1))->parent()->isExpanded());
}

TEST_F(FinMainTest, LaterWindowStartsWithItsGroupsClosed)
{
    OmFinanceMainQt::reset_first_fill();
    open_window();
    // Deleting the window leaves the first-fill flag used, as that is static state. The second
    // window below is thus a later one, though it shows the same book.
    delete m_window.data();
    open_window();
    QTreeWidgetItem* cheque = ui().accountList->get_item(OmId(m_cheque, -1, -1));
    ASSERT_NE(cheque, nullptr);
    EXPECT_FALSE(cheque->parent()->isExpanded());
}

TEST_F(FinMainTest, SelectionChoosesThePaneByWidth)
{
    // The two widths lie on either side of the limit: 1100 is the smallest that shows a pane
    // beside the list, and 1099 is one pixel too narrow.
    struct Case {
        int width;
        bool dual;
    } cases[] = {{1100, true}, {1099, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        open_window(c.width);
        m_window->show();
        // Showing the window can bring back a stored size, so the width is set again; without this
        // the case could be judged at another width than its own.
        m_window->resize(c.width, 800);
        EXPECT_EQ(m_window->dual_display(), c.dual);
        // The overview for the ririz itself.
        EXPECT_EQ(!ui().overviewForm->isHidden(), c.dual);
        EXPECT_TRUE(ui().accountForm->isHidden());
        select(m_cheque);
        EXPECT_EQ(!ui().accountForm->isHidden(), c.dual);
        EXPECT_TRUE(ui().budgetForm->isHidden());
        EXPECT_TRUE(ui().overviewForm->isHidden());
        // Expand is the way to a pane when there is no room beside the list, so it is enabled in
        // the narrow case and disabled in the wide one.
        EXPECT_EQ(ui().actionExpand->isEnabled(), !c.dual);
        select(m_food);
        EXPECT_EQ(!ui().budgetForm->isHidden(), c.dual);
        EXPECT_TRUE(ui().accountForm->isHidden());
        select(-1);
        EXPECT_TRUE(ui().accountForm->isHidden());
        EXPECT_TRUE(ui().budgetForm->isHidden());
        // Frees this window before the next pass assigns a new one to m_window. After the last
        // pass TearDown finds the pointer null.
        delete m_window.data();
    }
}

TEST_F(FinMainTest, NarrowWindowOpensThePaneAsAColumnOnlyOnRequest)
{
    open_window(1000);
    m_window->show();
    m_window->resize(1000, 800);
    select(m_cheque);
    const int before = ui().centralwidget->count();
    // Choosing the account must leave the number of columns in the central widget alone and merely
    // keep Expand enabled. Only the trigger below adds a column, so the count goes from before to
    // before + 1.
    m_window->account_selected();
    EXPECT_EQ(ui().centralwidget->count(), before);
    EXPECT_TRUE(ui().actionExpand->isEnabled());
    ui().actionExpand->trigger();
    EXPECT_EQ(ui().centralwidget->count(), before + 1);
}

TEST_F(FinMainTest, AccountPaneShowsTheAccountsTransactions)
{
    open_window();
    m_window->show();
    // The framework restores the last stored size on show.
    m_window->resize(1200, 800);
    select(m_cheque);
    OmDAccountQt& pane = *ui().accountForm;
    const std::string summary = pane.details->toPlainText().toStdString();
    EXPECT_NE(summary.find("Cheque"), std::string::npos) << summary;
    EXPECT_NE(summary.find("$2,471.50"), std::string::npos) << summary;
    // The counts of 4 here and 2 for the budget below, like the balance, come from the fixture's
    // book. A transaction added there for the cheque account or the food budget changes these
    // expectations.
    EXPECT_EQ(pane.transactionList->transactionList->topLevelItemCount(), 4);
    grab(*m_window, "finance_main_account");
    select(m_food);
    EXPECT_EQ(ui().budgetForm->transactionList->transactionList->topLevelItemCount(), 2);
}

// A click on an account (and the redraws that follow) keeps both columns of
// the list and the amounts and balance of the pane's transactions in view,
// however long a transaction's description is.
TEST_F(FinMainTest, BalancesStayInViewBesideThePane)
{
    add_expense("Quarterly insurance premium for the house and its contents, paid by direct debit",
                "Mutual Assurance Society of the Greater Metropolitan Area", 12345,
                local(2027, 3, 7, 9, 0, 0), m_cheque, m_food);
    // The long transaction is completed before the window opens, so it is part of the book from
    // the first drawing on.
    ASSERT_EQ(m_ririz->complete_operation("Long"), OmErrC_ok) << last_error();
    // First narrow, where the list fills the window alone.
    open_window(1000);
    m_window->show();
    m_window->resize(1000, 800);
    // Drawn once at the narrow width, so that the columns have been laid out for a list alone
    // before the window grows. Widths kept from that layout would push the amounts out of view
    // beside the pane.
    ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
    m_window->resize(1200, 800);
    // Pending events are run first, so that delayed layout has settled before anything is
    // measured. The column then has to be shown, have a width, and end inside the viewport: one
    // that starts at 200 and is 90 wide needs a viewport of at least 290.
    const auto in_view = [](OmTreeWidgetQt& tree, int column, const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        EXPECT_FALSE(tree.isColumnHidden(column));
        EXPECT_GT(tree.columnWidth(column), 0);
        EXPECT_LE(tree.header()->sectionViewportPosition(column) + tree.columnWidth(column),
                  tree.viewport()->width());
    };
    OmTreeWidgetQt& list = *ui().accountList;
    in_view(list, 1, "overview");
    list.m_selected.clear();
    list.m_selected.add(OmId(m_cheque, -1, -1));
    // Takes the route of a click in the list, where select() would call handle_selection()
    // directly.
    m_window->account_selected();
    // With the pane hidden, the measurements of its list would say nothing about the layout beside
    // it, so the test stops here.
    ASSERT_FALSE(ui().accountForm->isHidden());
    OmTreeWidgetQt& rows = *ui().accountForm->transactionList->transactionList;
    in_view(list, 1, "account chosen");
    // Column 6 is checked by its right edge. Columns that stand to its left end before it, so they
    // do not run off the right side either.
    in_view(rows, 6, "account chosen");
    ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
    in_view(list, 1, "account redrawn");
    in_view(rows, 6, "account redrawn");
    // A narrower window keeps them in view too.
    m_window->resize(1100, 800);
    in_view(rows, 6, "narrower");
    grab(*m_window, "finance_main_account_long");
}

// --- Menus and action states -------------------------------------------------------------

TEST_F(FinMainTest, ActionStatesFollowTheSelection)
{
    // A bare account that can close: nothing but locked sides and no money.
    const int spare = add_account("Spare")->get_id();
    open_window();
    m_window->show();
    // The framework restores the last stored size on show.
    m_window->resize(1200, 800);
    const std::string marker = " - Unavailable: ";
    // One row for each kind of selection. A null closeText means that the action's text is left
    // out of the comparison and that closeTip is matched against the end of the tip alone, because
    // the text before the marker then depends on what was selected earlier.
    struct Case {
        const char* name;
        int id;
        bool edit;
        std::string editTip;
        const char* closeText;
        bool closeEnabled;
        std::string closeTip;
        bool statement;
        // Delete removes the account or budget itself: only one that no
        // transaction names can go.
        bool deletable;
    } cases[] = {
        {"nothing", -1, false,
         "Edit the selected object: There are no selected accounts, budgets, or transactions.",
         nullptr, false, "No account selected", false, false},
        {"open account with money", m_cheque, true, "Edit the account details.", "Close", false,
         "Close the account." + marker +
             "To close, all transactions must be cleared and the account balance must be zero.",
         true, false},
        {"closed account", m_old, true, "Edit the account details.", "Reopen", true,
         "Re-open the account.", true, true},
        {"account that can close", spare, true, "Edit the account details.", "Close", true,
         "Close the account.", true, true},
        {"budget", m_food, true, "Edit the budget details.", nullptr, false, "No account selected",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.id);
        EXPECT_EQ(ui().actionEdit->isEnabled(), c.edit);
        EXPECT_EQ(tip(ui().actionEdit), c.editTip);
        EXPECT_EQ(ui().actionAccountClose->isEnabled(), c.closeEnabled);
        if (c.closeText != nullptr) {
            EXPECT_EQ(ui().actionAccountClose->text().toStdString(), c.closeText);
            EXPECT_EQ(tip(ui().actionAccountClose), c.closeTip);
        } else {
            const std::string t = tip(ui().actionAccountClose);
            // Compares the last closeTip.size() characters. The tip has to be at least as long as
            // closeTip, or the unsigned subtraction would wrap round and substr() would throw.
            EXPECT_EQ(t.substr(t.size() - c.closeTip.size()), c.closeTip);
            // The marker is added once, however often the menus refresh.
            EXPECT_EQ(t.find(marker), t.rfind(marker));
        }
        EXPECT_EQ(ui().actionStatement->isEnabled(), c.statement);
        // No transaction is selected in a pane: the transaction actions are
        // off, and none carries the reason of the action before it.
        EXPECT_FALSE(ui().actionClear->isEnabled());
        EXPECT_EQ(ui().actionDelete->isEnabled(), c.deletable);
        EXPECT_NE(tip(ui().actionClear), tip(ui().actionEdit));
    }
    // Refreshes the menus once more with no change of selection, the plainest case in which a
    // reason could be appended to a tip that already has one.
    ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
    const std::string t = tip(ui().actionAccountClose);
    EXPECT_EQ(t.find(marker), t.rfind(marker));
}

TEST_F(FinMainTest, FormHasItsMenusShortcutsAndHiddenBufferEntries)
{
    open_window();
    // The keys are compared in Qt's portable spelling, which does not vary with the platform or
    // language. "V, E" is a sequence of two keys pressed one after the other, unlike the chord
    // "Ctrl+T".
    struct Shortcut {
        QAction* action;
        const char* keys;
    } shortcuts[] = {{ui().actionTransactionIncome, "I"},
                     {ui().actionTransactionExpense, "E"},
                     {ui().actionTransactionAccount, "A"},
                     {ui().actionTransactionBudget, "B"},
                     {ui().actionClear, "C"},
                     {ui().actionUnClear, "U"},
                     {ui().actionBalance, "Y"},
                     {ui().actionQuickNote, "J"},
                     {ui().actionExpand, "V, E"},
                     {ui().actionStatement, "Ctrl+T"}};
    for (const Shortcut& s : shortcuts) {
        EXPECT_EQ(s.action->shortcut().toString().toStdString(), s.keys);
    }
    EXPECT_EQ(m_window->windowTitle().isEmpty(), false);
    EXPECT_FALSE(ui().actionExportBuffer->isVisible());
    EXPECT_FALSE(ui().actionImportBuffer->isVisible());
    std::vector<std::string> titles;
    // The titles are taken in menu bar order with their ampersands, so a moved menu or a changed
    // mnemonic fails the comparison as well as a renamed one.
    for (QAction* a : ui().menubar->actions()) {
        titles.push_back(a->text().toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "Edit", "&View", "&Account", "&Budget",
                                                "&Transaction", "Tools", "Help"}));
}

// F1 in the window opens the manual's home page, as its Help menu shows; in
// a dialog over the window it is the dialog's own help, which the window's
// F1 no longer takes away.
TEST_F(FinMainTest, F1IsTheManualInTheWindowAndEachDialogsHelpInIt)
{
    open_window();
    std::vector<std::string> manuals;
    // Records the page asked for in place of opening a viewer. The viewer is static state and this
    // one refers to a local vector, so the last line of the test puts an empty one back before the
    // vector goes.
    OmHelp::set_viewer([&manuals](const std::string& page, const std::string&, QWidget*) {
        manuals.push_back(page);
        return OmErrC_ok;
    });
    m_window->show();
    // Qt matches shortcuts against the active window, so the key is sent only once the window is
    // known to be active. The same is done for the dialog below.
    QApplication::setActiveWindow(m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    ui().accountList->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(manuals, std::vector<std::string>{omhelp()->get_home()});
    auto* manual = m_window->findChild<QAction*>("actionUserManual");
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(ui().menuHelp->actions().contains(manual));
    EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));

    auto* search = new OmDFinSearchQt(*m_ririz, "", -1, m_window);
    ASSERT_EQ(search->show_dialog(), OmErrC_ok) << last_error();
    QApplication::setActiveWindow(search);
    ASSERT_TRUE(QTest::qWaitForWindowActive(search));
    // The spy is attached before the key is sent, so it sees the press. One press of the help
    // button and a manuals list that still has one page together show that the key reached the
    // dialog alone.
    QSignalSpy pressed(search->buttonBox->get_help(), &QAbstractButton::pressed);
    QTest::keyClick(search->get_search_field(), Qt::Key_F1);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(manuals.size(), 1u);
    delete search;
    OmHelp::set_viewer(OmHelp::Viewer());
}

TEST_F(FinMainTest, LoadingAgainAddsCategoriesAndMenuEntriesOnce)
{
    open_window();
    // The counts are taken after the first load and serve as the reference. The check for the
    // budget warning category shows that this load did add its categories, so equal counts later
    // are not just two empty lists.
    const int schemes = m_window->get_notify().get_nschemes();
    const int tools = ui().menuTools->actions().size();
    const int help = ui().menuHelp->actions().size();
    EXPECT_NE(m_window->get_notify().get_scheme_id(ZaZorad::C_NotifyBudgetWarning), nullptr);
    ASSERT_EQ(m_window->show_dialog(), OmErrC_ok) << last_error();
    ASSERT_EQ(m_window->show_dialog(), OmErrC_ok) << last_error();
    EXPECT_EQ(m_window->get_notify().get_nschemes(), schemes);
    EXPECT_EQ(ui().menuTools->actions().size(), tools);
    EXPECT_EQ(ui().menuHelp->actions().size(), help);
}

// --- Commands -----------------------------------------------------------------------------

TEST_F(FinMainTest, ClosingAnAccountAsksAndCompletesOneOperation)
{
    open_window();
    // Money on it: the menu's Close is disabled, its tips give the rule,
    // and a click on it asks nothing.
    select(m_cheque);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    QMenu* menu = ui().menu_Account;
    QAction* close = ui().actionAccountClose;
    // The log gathers the boxes shown so far, so the test remembers its length and later expects
    // no growth.
    const std::size_t asked = OmWidgetMgrQt::test_log().size();
    // Opens the menu as a user would, by a click on the middle of its title. The popup appears
    // through the event loop, so the test polls for it and does not read its state at once.
    QTest::mouseClick(m_window->menuBar(), Qt::LeftButton, Qt::NoModifier,
                      m_window->menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    EXPECT_FALSE(close->isEnabled());
    EXPECT_NE(close->statusTip().indexOf("all transactions must be cleared"), -1);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(close).center());
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), asked);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
    // Run another way than the disabled menu entry, it explains the rule.
    answer_message(OmMessageBox::C_Ok);
    m_window->on_actionAccountClose_triggered();
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Close Account");
    // No: nothing changes.
    m_window->confirm_close_account(OmMessageBox::C_No, OmId(m_old, -1, -1));
    EXPECT_TRUE(fin().get_account_by_id(m_old)->get_isclosed());
    // Yes reopens and completes "Close Account", with its journal block.
    m_window->confirm_close_account(OmMessageBox::C_Yes, OmId(m_old, -1, -1));
    EXPECT_FALSE(fin().get_account_by_id(m_old)->get_isclosed());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Close Account");
    EXPECT_NE(journal_text().find("Close Account"), std::string::npos);
    // An account deleted meanwhile: still one operation, no failure.
    m_window->confirm_close_account(OmMessageBox::C_Yes, OmId(999999, -1, -1));
    EXPECT_EQ(m_ririz->get_undo_operation(), "Close Account");
    // A single undo() has to reach the reopening of m_old. The call with the unknown id must
    // therefore not have put a step of its own on top of it.
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok) << last_error();
    EXPECT_TRUE(fin().get_account_by_id(m_old)->get_isclosed());
}

// Close asks in the words of what is selected and of its state.
TEST_F(FinMainTest, CloseAsksToCloseOrReopenTheAccountOrBudget)
{
    // One open and one closed example of both kinds; the second argument true makes the closed
    // ones. They are added before the window opens, so the list has them to select.
    const int account = add_account("Spare")->get_id();
    const int closedAccount = add_account("Old Spare", true)->get_id();
    const int budget = add_budget("Spare Budget")->get_id();
    const int closedBudget = add_budget("Old Budget", true)->get_id();
    open_window();
    struct Case {
        int id;
        bool budget;
        const char* text;
    };
    const Case cases[] = {
        {account, false, "Are you sure you want to close this account?"},
        {closedAccount, false, "Are you sure you want to reopen this account?"},
        {budget, true, "Are you sure you want to close this budget?"},
        {closedBudget, true, "Are you sure you want to reopen this budget?"},
    };
    for (const Case& c : cases) {
        select(c.id);
        // Answering No leaves the object as it is, so what is read afterwards is simply the
        // wording of the question. The log of messages is checked for being empty before its last
        // entry is read.
        answer_message(OmMessageBox::C_No);
        if (c.budget) {
            m_window->on_actionBudgetClose_triggered();
        } else {
            m_window->on_actionAccountClose_triggered();
        }
        ASSERT_FALSE(om_messagebox_test_messages().empty()) << c.text;
        EXPECT_EQ(om_messagebox_test_messages().back(), c.text);
    }
}

TEST_F(FinMainTest, CreatingAnAccountIsOneUndoStep)
{
    open_window();
    const int before = fin().get_naccounts();
    // Queued before the trigger, since the dialog opens and is answered inside it. The callback
    // fills in the name while the dialog is open, and OmErrC_ok then accepts it.
    answer_dialog<OmDAccountEditQt>(
        OmErrC_ok, [](OmDAccountEditQt& d) { d.nameField->set_text("Visa", false); });
    ui().actionAccountCreate->trigger();
    EXPECT_EQ(fin().get_naccounts(), before + 1);
    ASSERT_NE(fin().get_account_by_name("Visa"), nullptr);
    EXPECT_NE(journal_text().find("Visa"), std::string::npos);
    // The list shows it at once.
    EXPECT_NE(ui().accountList->get_item(OmId(fin().get_account_by_name("Visa")->get_id(), -1, -1)),
              nullptr);
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok) << last_error();
    EXPECT_EQ(fin().get_account_by_name("Visa"), nullptr);
}

TEST_F(FinMainTest, NewExpenseFromTheWindowPresetsTheSelectedAccount)
{
    open_window();
    select(m_savings);
    // Filled in by the callback while the dialog is open, which is how the test finds the new
    // transaction afterwards. It stays -1 if the dialog never comes up.
    int id = -1;
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& d) {
        OmDTransEditQt* p = d.get_transaction();
        ASSERT_NE(p, nullptr);
        id = p->get_transaction().get_id();
        EXPECT_EQ(p->accountCombo->get_current_id().m_id, m_savings);
        p->detailsField->set_text("Lunch", false);
        p->dateField->set_text("7-Mar-2027 12:00", false);
        p->amountField->set_text("$12.00", false);
        p->budgetCombo->set_current_id(OmId(m_food, -1, -1));
    });
    ui().actionTransactionExpense->trigger();
    const OmDTransaction* t = fin().get_transaction_by_id(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_fromaccount(), m_savings);
    // The typed "$12.00" has been parsed and stored as 1200 cents. The account was never typed in:
    // it is the preset that the callback found in accountCombo.
    EXPECT_EQ(t->get_amount().cents(), 1200);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Transaction");
    EXPECT_NE(journal_text().find("Lunch"), std::string::npos);
    // A transfer presets nothing.
    answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& d) {
        EXPECT_EQ(d.get_transaction()->accountCombo->get_current_id().m_id, -1);
    });
    ui().actionTransactionAccount->trigger();
}

TEST_F(FinMainTest, TransactionActionsGoToThePaneOfTheSelectedAccount)
{
    open_window();
    m_window->show();
    // The framework restores the last stored size on show.
    m_window->resize(1200, 800);
    select(m_cheque);
    OmTreeWidgetQt& trans = *ui().accountForm->transactionList->transactionList;
    trans.m_selected.clear();
    trans.m_selected.add(OmId(m_bread, -1, -1));
    // The pane's selection was changed directly, so the menus have to be refreshed by hand before
    // their states are read.
    ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
    EXPECT_TRUE(ui().actionClear->isEnabled()) << tip(ui().actionClear);
    // The account is still selected in the list, yet Edit now speaks of the transaction: a
    // transaction chosen in the pane comes before the account.
    EXPECT_EQ(tip(ui().actionEdit), "Edit the transaction details.");
    ui().actionClear->trigger();
    // A transaction's state is asked for by account, so the check names the cheque side, the one
    // whose pane was used.
    EXPECT_EQ(fin().get_transaction_by_id(m_bread)->get_state(m_cheque), 10);
}

TEST_F(FinMainTest, AnOpenStatementTakesTheTransactionActionsFromTheMenus)
{
    open_window();
    m_window->show();
    m_window->resize(1200, 800);
    select(m_cheque);
    OmTreeWidgetQt& trans = *ui().accountForm->transactionList->transactionList;
    trans.m_selected.clear();
    trans.m_selected.add(OmId(m_bread, -1, -1));
    ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
    // Clear has to be enabled before the statement exists; otherwise finding it disabled below
    // would prove nothing.
    ASSERT_TRUE(ui().actionClear->isEnabled());

    std::vector<int> performed;
    {
        // The block sets the life of the registration: the widget is destroyed at its closing
        // brace, and after that statement_open() must be false although nobody has unregistered
        // it.
        QWidget statement;
        OmFinScreenLinkQt::set_statement(&statement, [&performed](int action) {
            performed.push_back(action);
            return OmErrC_ok;
        });
        ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
        for (QAction* a : {ui().actionEdit, ui().actionClear, ui().actionUnClear, ui().actionDelete,
                           ui().actionBalance}) {
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
        // What is asked of the window goes to the statement, not the pane.
        EXPECT_EQ(m_window->perform_action(2), OmErrC_ok);
        EXPECT_EQ(performed, std::vector<int>{2});
        // The state is still 0, so the pane, where the same transaction is selected, has not acted
        // on the request as well.
        EXPECT_EQ(fin().get_transaction_by_id(m_bread)->get_state(m_cheque), 0);
    }
    // A statement that has gone hands the actions back.
    EXPECT_FALSE(OmFinScreenLinkQt::statement_open());
    ASSERT_EQ(m_window->update_menus(), OmErrC_ok);
    EXPECT_TRUE(ui().actionClear->isEnabled());
}

// The statement's row holds the buttons of its own commands only, none of
// which takes a key of the window: Ctrl+S saves while it is open.
TEST_F(FinMainTest, WithAStatementOpenCtrlSStillSaves)
{
    open_window();
    m_window->show();
    QApplication::setActiveWindow(m_window.data());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.data()));
    ASSERT_EQ(OmDStatementQt::start(*m_ririz, m_cheque, m_window.data()), OmErrC_ok)
        << last_error();
    OmDStatementQt* statement = OmDStatementQt::get_statement();
    ASSERT_NE(statement, nullptr);
    QApplication::processEvents();
    std::vector<std::string> names;
    for (OmButtonQt* b : statement->findChildren<OmButtonQt*>()) {
        const std::string name = b->objectName().toStdString();
        // Keeps names that end in "Button" with something in front: "editButton" has 10
        // characters, so the comparison starts at 4. The length test comes first because for a
        // shorter name the subtraction would wrap and compare() would throw. The shortcut checks
        // below apply to the buttons left out of the names, too.
        if (name.size() > 6 && name.compare(name.size() - 6, 6, "Button") == 0) {
            names.push_back(name);
        }
        EXPECT_NE(b->shortcut(), QKeySequence("Ctrl+S")) << name;
        EXPECT_NE(b->shortcut(), QKeySequence("Ctrl+P")) << name;
    }
    // findChildren() returns the buttons in the order of the widget tree, so they are sorted to
    // make the comparison independent of the layout.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"accountButton", "balanceButton", "budgetButton",
                                               "clearButton", "closeButton", "deleteButton",
                                               "detailsButton", "editButton", "expenseButton",
                                               "incomeButton", "unclearButton"}));

    QAction* save = ui().actionFileSave;
    // Cuts the action off from its receivers, so the key press saves nothing. The spy must be
    // attached afterwards, since this call would disconnect it as well.
    save->disconnect(SIGNAL(triggered(bool)));
    QSignalSpy saved(save, &QAction::triggered);
    // Focus goes inside the statement, where one of its buttons could take the key. If no widget
    // has the focus, the key is sent to the window.
    statement->unClearList->setFocus();
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                           : m_window.data(),
                    Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
    // The open statement is held in static state, so it is closed here and does not carry over
    // into a later test.
    statement->close_pressed();
}

TEST_F(FinMainTest, NotificationsChooseTheirAccountOrBudget)
{
    open_window();
    // A notified transaction leads to an account it belongs to, so m_bread selects m_cheque, while
    // the other two ids select themselves. The last row also sets what the lone transaction below
    // must leave selected.
    struct Case {
        int notified;
        int selected;
    } cases[] = {{m_bread, m_cheque}, {m_savings, m_savings}, {m_fun, m_fun}};
    for (const Case& c : cases) {
        OmIdList ids;
        ids.add(OmId(c.notified, -1, -1));
        EXPECT_EQ(m_window->select_notify(ids), OmErrC_ok);
        EXPECT_EQ(m_window->first_selected(), c.selected);
    }
    // A transaction with no side leaves the selection as it was.
    const int lone = add_trans(OmDTransaction::C_Expense, "Cash", "", 100,
                               local(2027, 3, 7, 9, 0, 0), -1, -1, -1, -1)
                         ->get_id();
    OmIdList ids;
    ids.add(OmId(lone, -1, -1));
    EXPECT_EQ(m_window->select_notify(ids), OmErrC_ok);
    EXPECT_EQ(m_window->first_selected(), m_fun);
    // After the choice has been handled, the notification bar itself keeps no row selected.
    EXPECT_TRUE(ui().notifyBar->get_tree()->selectedItems().isEmpty());
}

TEST_F(FinMainTest, UrlNoteIsAddedOnlyWhenTheUserAgreesAndStartDoesNothing)
{
    open_window();
    const int before = m_ririz->get_nnotes();
    // A null answer means that no question is expected. The three spellings of "note" show that
    // case does not matter. The last argument holds two control characters and 5003 characters in
    // total, and must still become one note; its explicit length of 3 fixes how many bytes are
    // taken from the literal.
    struct Case {
        const char* command;
        std::string argument;
        const char* answer;
        int added;
    } cases[] = {
        {"note", "Pay rent", OmMessageBox::C_Yes, 1},
        {"NOTE", "Gas bill", OmMessageBox::C_Yes, 1},
        {"Note", "Ignored", OmMessageBox::C_No, 0},
        {"Start", "anything", nullptr, 0},
        {"Other", "anything", nullptr, 0},
        {"Note", std::string("a\x01\x02", 3) + std::string(5000, 'x'), OmMessageBox::C_Yes, 1},
    };
    // Runs along with the cases and is not reset: above the starting count it goes 1, 2, 2, 2, 2,
    // 3.
    int expected = before;
    for (const Case& c : cases) {
        if (c.answer != nullptr) {
            answer_message(c.answer);
        }
        EXPECT_EQ(m_window->url_called(c.command, c.argument, OmTagValue()), OmErrC_ok);
        expected += c.added;
        EXPECT_EQ(m_ririz->get_nnotes(), expected) << c.command << " " << c.argument.size();
    }
    // The queued answers have been used up, so the question was really asked in the Yes and No
    // cases. A note added without asking would leave one behind.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// The utility button opens the hub page: the shared entries with Settings
// on the left, the window's five on the right.
// Preferences offers the four finance settings in order, then the locale and
// the file pages; Cancel writes nothing back.
TEST_F(FinMainTest, PreferencesOfferTheFinanceSettingsAndCancelKeepsThem)
{
    open_window();
    // Gives the setting a known value that differs from the "1" entered in the dialog, so the last
    // check can tell whether Cancel let it through.
    omparam()->set_system_value(OmFinanceDisplay::C_AccountTree, "0");
    std::vector<std::string> tags;
    std::vector<std::string> labels;
    int pages = 0;
    // A starting text that no tab is expected to have. The locale tab's text is empty, so an empty
    // start could not tell a found page from a missing one.
    std::string localeText = "no locale page";
    QImage localeIcon;
    answer_dialog<OmSettingsQt>(OmErrC_okCancel, [&](OmSettingsQt& settings) {
        for (const OmSettingsQtEntry& e : settings.get_entries()) {
            tags.push_back(e.tag);
            labels.push_back(e.label);
        }
        pages = settings.tabWidget->count();
        for (int i = 0; i < pages; ++i) {
            if (qobject_cast<OmLocaleQt*>(settings.tabWidget->widget(i)) != nullptr) {
                localeText = settings.tabWidget->tabText(i).toStdString();
                localeIcon = settings.tabWidget->tabIcon(i).pixmap(32, 32).toImage();
            }
        }
        settings.resize(640, 480);
        grab(settings, "finance_preferences");
        // Reports a changed value to the dialog as an edit would, so that Cancel has something to
        // discard.
        settings.form_modified(QString::fromStdString(OmFinanceDisplay::C_AccountTree), "1");
    });
    ui().actionPreferences->trigger();
    const std::vector<std::string> expected = {
        OmFinanceDisplay::C_NarrowStatement, OmFinanceDisplay::C_AccountTree,
        OmFinanceDisplay::C_BudgetTree, OmFinanceDisplay::C_BudgetBreakdown};
    EXPECT_EQ(tags, expected);
    // Stops the test before labels[0] and labels[3] are read from a list that may be shorter.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "Use a narrow window in statement mode.");
    EXPECT_EQ(labels[3], "Breakdown for budget display.");
    // Settings, notifications, locale and the file pages.
    EXPECT_GE(pages, 3);
    // The locale page's tab is the clock, as in the other windows.
    EXPECT_EQ(localeText, "");
    EXPECT_FALSE(localeIcon.isNull());
    // Both icons are rendered at 32 by 32 before they are compared, so the test judges the picture
    // and not the QIcon objects.
    EXPECT_EQ(localeIcon, QIcon(":/LibGui/images/32/Clock.png").pixmap(32, 32).toImage());
    EXPECT_EQ(omparam()->get_system_value(OmFinanceDisplay::C_AccountTree), "0");
}

TEST_F(FinMainTest, UtilityButtonOpensTheHubPageWithTheWindowsEntries)
{
    open_window();
    auto* button = m_window->findChild<QAbstractButton*>("appButton");
    ASSERT_NE(button, nullptr);
    std::vector<std::string> left;
    std::vector<std::string> right;
    OmWidgetMgrQt::Answer look;
    // Runs while the page is open and copies out what its two lists show, since the page may be
    // gone once click() returns. The cast to a reference throws if some other dialog comes up, so
    // a wrong page cannot pass as an empty one.
    look.act = [&](OmDialogQt& d) {
        auto& page = dynamic_cast<OmAppPageQt&>(d);
        for (QFrame* list : {page.leftList, page.rightList}) {
            auto& out = list == page.leftList ? left : right;
            // A list without a layout gives an empty result. Push buttons add their text and
            // horizontal line frames add "---"; other items are passed over, so spacing does not
            // disturb the expected order.
            for (int i = 0; list->layout() != nullptr && i < list->layout()->count(); ++i) {
                QWidget* w = list->layout()->itemAt(i)->widget();
                if (auto* b = qobject_cast<QPushButton*>(w)) {
                    out.push_back(b->text().toStdString());
                } else if (auto* f = qobject_cast<QFrame*>(w);
                           f != nullptr && f->frameShape() == QFrame::HLine) {
                    out.push_back("---");
                }
            }
        }
    };
    // Has to be in place before the click, because the page opens within it.
    OmWidgetMgrQt::script(look);
    button->click();
    EXPECT_EQ(left, (std::vector<std::string>{"Settings", "---", "About", "New Features",
                                              "Feedback", "User Manual"}));
    EXPECT_EQ(right, (std::vector<std::string>{"Create Account", "Create Budget", "Summary", "---",
                                               "Quick Note"}));
}

TEST_F(FinMainTest, ScreenshotsOfTheWindow)
{
    open_window();
    m_window->show();
    m_window->resize(1200, 800);
    select(-1);
    ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
    grab(*m_window, "finance_main_overview");
    m_window->resize(1000, 800);
    // Redraws after the change of width, so the picture and the check below show the narrow
    // layout. 1000 lies under the limit of 1100, so the overview must be hidden although nothing
    // is selected.
    ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
    grab(*m_window, "finance_main_narrow");
    EXPECT_TRUE(ui().overviewForm->isHidden());
}

} // namespace
} // namespace fintest
