// The account and budget panes: their toolbars and the modes that show and
// enable the buttons, the summary and its height, the range choices and the
// order stored on the account or budget, and the actions the buttons and the
// finance window start.
#include "../transfixture.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/finance/omdaccountqt.h"
#include "RovOzazo/qt/finance/omdbudgetqt.h"
#include "RovOzazo/qt/finance/omdfingraphqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/finance/omdtranslistqt.h"
#include "RovOzazo/qt/finance/omfinmoneyqt.h"
#include "RovOzazo/qt/finance/omfinscreenlinkqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdtransactionset.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"

#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fintest
{
namespace
{

// Ledger shared by the tests: two accounts, one budget and three transactions dated 1, 2 and 3
// March 2027. All three touch the cheque account and the food budget, and the savings account
// holds none. In cents the cheque account comes to 300000 - 450 - 250 = 299300, the 2,993.00 that
// the balance and graph checks build on.
class PaneTest : public TransFixture
{
protected:
    void SetUp() override
    {
        TransFixture::SetUp();
        m_cheque = add_account("Cheque")->get_id();
        m_savings = add_account("Savings")->get_id();
        m_food = add_budget("Food")->get_id();
        // Money in: the from sides are -1, meaning none, and the cheque account and food budget
        // are the to sides. The expenses below take the same two ids as the sides the money
        // leaves.
        m_pay = add_trans(OmDTransaction::C_Income, "Salary", "Employer", 300000,
                          local(2027, 3, 1, 9, 0, 0), -1, m_cheque, -1, m_food)
                    ->get_id();
        m_bread = add_expense("Bread", "Bakery", 450, local(2027, 3, 2, 9, 0, 0), m_cheque, m_food)
                      ->get_id();
        m_milk = add_expense("Milk", "Dairy", 250, local(2027, 3, 3, 9, 0, 0), m_cheque, m_food)
                     ->get_id();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-built ledger.
        ASSERT_EQ(m_ririz->complete_operation("Fixture"), OmErrC_ok) << last_error();
    }
    // Builds a pane as the embedded kind: size first, then initialise, then the first display. The
    // size has to come first because the display picks the summary's form from the width and its
    // height from the pane's height. The checks are EXPECT because ASSERT can't be used in a
    // function that returns a value. An id the ledger doesn't hold is accepted too, and gives a
    // pane with an empty summary.
    template <class P> std::unique_ptr<P> pane(int id, int width = 700, int height = 600)
    {
        auto p = std::make_unique<P>();
        p->resize(width, height);
        EXPECT_EQ(p->initialise(*m_ririz, id), OmErrC_ok) << last_error();
        EXPECT_EQ(p->update_display(), OmErrC_ok) << last_error();
        return p;
    }
    // Replaces the selection by writing the list's own set, without a click. Neither the rows nor
    // the toolbar follow from this alone, so callers go on to update_toolbar, update_display or an
    // action. An empty vector selects nothing.
    static void select(OmDLedgerPaneQt& p, std::vector<int> ids)
    {
        OmTreeWidgetQt& list = *p.transactionList->transactionList;
        list.m_selected.clear();
        for (int id : ids) {
            list.m_selected.add(OmId(id, -1, -1));
        }
    }
    // Puts one side of a transaction in state 20, the state Balance gives to cleared sides. The
    // ASSERT leaves only this helper, so the calling test carries on after a failure.
    void lock(int trans, int side)
    {
        ASSERT_EQ(fin().get_transaction_by_id(trans)->set_state(side, 20, true), OmErrC_ok);
    }
    // State of the side that belongs to the given account or budget: 0 at first, 10 once cleared,
    // 20 once locked. The sides are independent, so one transaction can be 10 for its account and
    // still 0 for its budget.
    int state(int trans, int side) { return fin().get_transaction_by_id(trans)->get_state(side); }
    // The tooltip without the shortcut line the button row adds.
    static std::string tip(const QWidget* w)
    {
        return w->toolTip().section('\n', 0, 0).toStdString();
    }
    // Image path as kept in the button's dynamic property; a widget without that property gives an
    // empty string.
    static std::string icon(const QWidget* w)
    {
        return w->property("omIcon").toString().toStdString();
    }
    static std::vector<std::string> texts(const QComboBox& c)
    {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) {
            out.push_back(c.itemText(i).toStdString());
        }
        return out;
    }
    // Counts the top-level rows, which include the carried-over row when there is one.
    static int rows(const OmDLedgerPaneQt& p)
    {
        return p.transactionList->transactionList->topLevelItemCount();
    }
    // Entries in the shared log of opened dialogs and boxes. Tests take the count first and
    // compare with before + 1, so entries already in the log don't matter.
    static std::size_t logged() { return OmWidgetMgrQt::test_log().size(); }

    int m_cheque = -1;
    int m_savings = -1;
    int m_food = -1;
    int m_pay = -1;
    int m_bread = -1;
    int m_milk = -1;
};

// --- Form and toolbars ----------------------------------------------------------------

// The buttons of a row from left to right, by their tooltips (text for Close).
std::vector<std::string> row_tips(const OmButtonBoxQt& box)
{
    std::vector<std::string> out;
    QHBoxLayout* layout = box.get_button_layout();
    // Walks the layout's items, not the visible widgets, so hidden buttons are counted as well. A
    // spacer has no widget and becomes "|", which lets the expected lists state where the gap
    // falls.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget()) {
            out.push_back(w->toolTip().section('\n', 0, 0).toStdString());
        } else if (layout->itemAt(i)->spacerItem() != nullptr) {
            out.push_back("|");
        }
    }
    return out;
}

TEST_F(PaneTest, ToolbarsHoldTheirButtonsInOrderForEachKind)
{
    // The panes are only constructed here, with neither initialise nor a display, so everything
    // below is their state before any data reaches them.
    OmDAccountQt account;
    OmDBudgetQt budget;
    struct Case {
        OmDLedgerPaneQt* pane;
        const char* name;
        const char* details;
        const char* settings;
        const char* balance;
        const char* find_key;
    } cases[] = {{&account, "OmDAccountQt", "accountDetails", "Edit the account settings.",
                  "Balance the account.", ""},
                 {&budget, "OmDBudgetQt", "budgetDetails", "Edit the budget details.",
                  "Balance the budget.", "Ctrl+F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OmDLedgerPaneQt& p = *c.pane;
        EXPECT_EQ(p.objectName().toStdString(), c.name);
        EXPECT_EQ(p.details->objectName().toStdString(), c.details);
        EXPECT_FALSE(p.details->openLinks());
        EXPECT_EQ(tip(p.settingsButton), c.settings);
        EXPECT_EQ(tip(p.balanceButton), c.balance);
        EXPECT_EQ(p.findButton->shortcut(), QKeySequence(c.find_key));
        EXPECT_EQ(p.addButton->shortcut(), QKeySequence("Ctrl+I"));
        EXPECT_EQ(p.editButton->shortcut(), QKeySequence("Ctrl+E"));
        EXPECT_EQ(p.deleteButton->shortcut(), QKeySequence("Del"));
        EXPECT_EQ(p.closeButton->shortcut(), QKeySequence("Esc"));
        EXPECT_EQ(p.closeButton->text(), "Close");
        EXPECT_EQ(tip(p.closeButton), "Close this window.");
        EXPECT_EQ(p.graph->maximumHeight(), 300);
        // The two extra rows start hidden.
        EXPECT_TRUE(p.addButtonBox->isHidden());
        EXPECT_TRUE(p.searchButtonBox->isHidden());
        EXPECT_EQ(row_tips(*p.addButtonBox),
                  (std::vector<std::string>{
                      "Add a new income.", "Add a new expense.", "Add a new account transfer.",
                      "Add a new budget transfer.", "|", "Close this toolbar."}));
        const std::vector<std::string> search = row_tips(*p.searchButtonBox);
        EXPECT_EQ(search,
                  (std::vector<std::string>{"Choose how many locked transactions to show",
                                            "Choose how many future transactions to show",
                                            "Swap between oldest first and newest first.",
                                            "Filter the transactions", "Search for transactions.",
                                            "|", "Close this toolbar."}));
        const std::vector<std::string> top = row_tips(*p.buttonBox);
        // Stops before the fixed indices are read: b[11] below needs at least twelve entries.
        ASSERT_GE(top.size(), 12u);
        EXPECT_EQ(top[0], "Show help for this page.");
        EXPECT_EQ(top[1], "Add a new transaction");
        EXPECT_EQ(top[2], "Show the search toolbar.");
        EXPECT_EQ(top.back(), "Close this window.");
    }
    // Only the budget's row has room between Balance and the details button.
    const std::vector<std::string> a = row_tips(*account.buttonBox);
    const std::vector<std::string> b = row_tips(*budget.buttonBox);
    // The budget's gap takes index 10 and pushes its details button on to 11; in the account's row
    // that button follows Balance directly at 10.
    EXPECT_EQ(a[10], "Display transaction details.");
    EXPECT_EQ(b[10], "|");
    EXPECT_EQ(b[11], "Display transaction details.");
    // The account lists nothing until its first display.
    EXPECT_TRUE(account.transactionList->isHidden());
    EXPECT_TRUE(account.graph->isHidden());
    EXPECT_FALSE(budget.transactionList->isHidden());
}

TEST_F(PaneTest, ToolbarModesShowAndEnableTheButtons)
{
    // Before it has a ririz the account pane offers only Add.
    OmDAccountQt bare;
    EXPECT_FALSE(bare.addButton->isHidden());
    for (OmButtonQt* w : {bare.statementButton, bare.settingsButton, bare.editButton,
                          bare.deleteButton, bare.clearButton, bare.unclearButton,
                          bare.balanceButton, bare.closeButton, bare.detailsButton}) {
        EXPECT_TRUE(w->isHidden()) << tip(w);
    }

    auto p = pane<OmDAccountQt>(m_cheque);
    // For each button, whether it shows in single mode and in multi-select mode. Clear is the only
    // one listed for both; Add, Statement and Settings give way to Edit, Delete and Un-Clear.
    struct Row {
        OmButtonQt* button;
        bool single;
        bool multi;
    } const table[] = {{p->addButton, true, false},      {p->statementButton, true, false},
                       {p->settingsButton, true, false}, {p->editButton, false, true},
                       {p->deleteButton, false, true},   {p->clearButton, true, true},
                       {p->unclearButton, false, true}};
    for (const Row& r : table) {
        // The checks ask isHidden and not isVisible because the pane itself is never shown. Until
        // a parent is shown isVisible is false for all its children, which would make every row
        // look hidden.
        EXPECT_EQ(!r.button->isHidden(), r.single) << tip(r.button);
    }
    // Nothing selected: Clear shows, disabled, with its own tooltip.
    EXPECT_FALSE(p->clearButton->isEnabled());
    EXPECT_EQ(tip(p->clearButton), "Clear the transaction.");
    // No cleared transaction: nothing to balance.
    EXPECT_TRUE(p->balanceButton->isHidden());
    // Embedded in the window: no Close and no details button.
    EXPECT_TRUE(p->closeButton->isHidden());
    EXPECT_TRUE(p->detailsButton->isHidden());

    p->transactionList->start_multi_select();
    // The toolbar is worked out again by hand after the switch, so the check doesn't depend on the
    // list telling the pane about its new mode.
    ASSERT_EQ(p->update_toolbar(), OmErrC_ok);
    for (const Row& r : table) {
        EXPECT_EQ(!r.button->isHidden(), r.multi) << tip(r.button);
    }
    EXPECT_EQ(tip(p->editButton), "Edit the transaction.");

    // A cleared side makes the account one to balance, in either mode.
    ASSERT_EQ(fin().get_transaction_by_id(m_bread)->set_state(m_cheque, 10, false), OmErrC_ok);
    ASSERT_EQ(p->update_toolbar(), OmErrC_ok);
    EXPECT_FALSE(p->balanceButton->isHidden());
    p->transactionList->finish_multi_select();
    ASSERT_EQ(p->update_toolbar(), OmErrC_ok);
    EXPECT_FALSE(p->balanceButton->isHidden());
}

TEST_F(PaneTest, AddAndSearchRowsOpenAndClose)
{
    auto p = pane<OmDAccountQt>(m_cheque);
    p->addButton->click();
    EXPECT_FALSE(p->addButtonBox->isHidden());
    // The same button opens and closes the row. It is then opened a third time so that the row's
    // own close button has something to close.
    p->addButton->click();
    EXPECT_TRUE(p->addButtonBox->isHidden());
    p->addButton->click();
    p->closeAddButton->click();
    EXPECT_TRUE(p->addButtonBox->isHidden());

    p->searchBarButton->click();
    EXPECT_FALSE(p->searchButtonBox->isHidden());
    ASSERT_EQ(rows(*p), 3);
    // Setting the text is enough to filter, with no button to press: three rows become the one
    // whose text matches.
    p->filterEdit->setText("Bread");
    EXPECT_EQ(rows(*p), 1);
    // Closing the row empties the filter, and the whole list is back.
    p->closeSearchButton->click();
    EXPECT_TRUE(p->searchButtonBox->isHidden());
    EXPECT_EQ(p->filterEdit->get_text(), "");
    EXPECT_EQ(rows(*p), 3);
}

// --- Summary ---------------------------------------------------------------------------

TEST_F(PaneTest, SummaryIsCompactInANarrowPane)
{
    // The two widths lie on either side of the limit: 500 is still compact, 501 is the first width
    // with the full form.
    for (int width : {500, 501}) {
        SCOPED_TRACE(width);
        auto p = pane<OmDAccountQt>(m_cheque, width);
        // The expected HTML goes through a browser of its own, so that both sides are turned into
        // plain text in the same way and markup differences don't count.
        QTextBrowser expected;
        expected.setHtml(QString::fromStdString(
            OmFinanceDisplay::account_summary(*m_ririz, m_cheque, width <= 500)));
        EXPECT_EQ(p->details->toPlainText(), expected.toPlainText());
        auto b = pane<OmDBudgetQt>(m_food, width);
        expected.setHtml(QString::fromStdString(
            OmFinanceDisplay::budget_summary(*m_ririz, m_food, width <= 500)));
        EXPECT_EQ(b->details->toPlainText(), expected.toPlainText());
    }
    // The two forms differ, or the test above shows nothing.
    EXPECT_NE(OmFinanceDisplay::account_summary(*m_ririz, m_cheque, true),
              OmFinanceDisplay::account_summary(*m_ririz, m_cheque, false));
}

TEST_F(PaneTest, SummaryHeightIsTheDocumentsWithinAThirdAndAtMost300)
{
    // The height is the document's whole part plus 10, held to a third of the pane and to 300. So
    // 40 and 40.9 both give 50, 500 in a pane of 600 gives 600 / 3 = 200, and 500 in 2000 gives
    // 300 because the third, 666, is above the fixed limit. A pane of height 0 leaves no room and
    // gives 0.
    struct Case {
        double document;
        int pane;
        int height;
    } const cases[] = {
        {40, 900, 50}, {40.9, 900, 50}, {500, 600, 200}, {500, 2000, 300}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(OmDLedgerPaneQt::details_height(c.document, c.pane), c.height)
            << c.document << " in " << c.pane;
    }
    auto p = pane<OmDAccountQt>(m_cheque, 700, 900);
    // More than 10 means that the document itself had a height, since 10 is the margin alone. At a
    // pane height of 900 the third and the fixed limit are both 300.
    EXPECT_GT(p->details->maximumHeight(), 10);
    EXPECT_LE(p->details->maximumHeight(), 300);
}

TEST_F(PaneTest, AGoneAccountShowsAnEmptySummary)
{
    // A new account without transactions, so that deleting it can succeed.
    const int spare = add_account("Spare")->get_id();
    auto p = pane<OmDAccountQt>(spare);
    EXPECT_FALSE(p->details->toPlainText().isEmpty());
    ASSERT_EQ(m_ririz->delete_object(spare, "Delete Account"), OmErrC_ok) << last_error();
    // Displaying an account that has gone is not an error: the call returns ok and only the
    // summary is emptied.
    ASSERT_EQ(p->update_display(), OmErrC_ok);
    EXPECT_TRUE(p->details->toPlainText().isEmpty());
    // The same holds for an id that was never in the ledger. The pane helper expects initialise
    // and update_display to succeed for it as well.
    auto b = pane<OmDBudgetQt>(4711);
    EXPECT_TRUE(b->details->toPlainText().isEmpty());
}

// --- Ranges and order ------------------------------------------------------------------

// Whether the list shows a row whose date or details column holds the text.
bool listed(const OmDLedgerPaneQt& p, const std::string& text)
{
    // The whole text of column 2 or column 3 has to match. "Carried Over" stands in the date
    // column, while a transaction is found by its details, written as in "Rent - Landlord".
    const OmTreeWidgetQt& list = *p.transactionList->transactionList;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list.topLevelItem(i);
        if (row->text(2).toStdString() == text || row->text(3).toStdString() == text) {
            return true;
        }
    }
    return false;
}

TEST_F(PaneTest, RangeChoicesFollowAndStoreTheExpressions)
{
    // The ranges are read back from the account itself, so the checks prove that a choice was
    // stored and not just shown in the box.
    OmDAccount& cheque = *fin().get_account_by_id(m_cheque);
    // Locked last month: carried over unless the history reaches it.
    const int rent =
        add_expense("Rent", "Landlord", 90000, local(2027, 2, 1, 9, 0, 0), m_cheque, -1)->get_id();
    // Only locked transactions are subject to the history range. The rent is dated 1 February,
    // before the fixture's March transactions, so it is the one row that the choices below move in
    // and out of the list.
    lock(rent, m_cheque);
    auto p = pane<OmDAccountQt>(m_cheque);
    EXPECT_EQ(p->lockCombo->currentText(), "History: New Only");
    EXPECT_EQ(p->futureCombo->currentText(), "Future: Next Repeat");

    p->lockCombo->setCurrentText("History: This Month");
    EXPECT_EQ(cheque.get_lockrange(), "1st");
    // A history from the 1st of this month starts after the rent of 1 February, so its amount is
    // folded into the carried-over row and the rent has no row of its own.
    EXPECT_TRUE(listed(*p, "Carried Over"));
    EXPECT_FALSE(listed(*p, "Rent - Landlord"));
    p->lockCombo->setCurrentText("History: All");
    EXPECT_EQ(cheque.get_lockrange(), "@All");
    // Choosing a history must write the history alone; the future range is still as it was.
    EXPECT_EQ(cheque.get_futurerange(), "");
    EXPECT_FALSE(listed(*p, "Carried Over"));
    EXPECT_TRUE(listed(*p, "Rent - Landlord"));

    // An expression none of the choices names shows last, chosen; choosing
    // it again stores it unchanged, and a redisplay stores nothing.
    cheque.set_lockrange("-2 Week");
    ASSERT_EQ(p->update_display(), OmErrC_ok);
    std::vector<std::string> lock = texts(*p->lockCombo);
    // Eight named choices take indices 0 to 7, so the added expression makes nine entries and sits
    // at index 8.
    ASSERT_EQ(lock.size(), 9u);
    EXPECT_EQ(lock.back(), "-2 Week");
    EXPECT_EQ(p->lockCombo->currentIndex(), 8);
    // Called directly because choosing the entry that is already current changes no index, and a
    // combo box sends no change signal then.
    p->combo_changed();
    EXPECT_EQ(cheque.get_lockrange(), "-2 Week");
    // The stored future range matches one of the named choices, so this box gets no extra entry.
    EXPECT_EQ(texts(*p->futureCombo),
              (std::vector<std::string>{"Future: Current Only", "Future: Next Repeat"}));
    p->futureCombo->setCurrentText("Future: Current Only");
    EXPECT_EQ(cheque.get_futurerange(), "@NoFuture");
    // Storing the future range also leaves the unnamed history expression as it was, although that
    // came from neither box.
    EXPECT_EQ(cheque.get_lockrange(), "-2 Week");
}

TEST_F(PaneTest, OrderButtonSwapsTheStoredOrderAndItsImage)
{
    auto a = pane<OmDAccountQt>(m_cheque);
    auto b = pane<OmDBudgetQt>(m_food);
    // The stored order is read through a function that looks the object up each time, which lets
    // one table serve both accounts and budgets.
    struct Case {
        OmDLedgerPaneQt* pane;
        std::function<bool()> order;
    } cases[] = {{a.get(), [&] { return fin().get_account_by_id(m_cheque)->get_order(); }},
                 {b.get(), [&] { return fin().get_budget_by_id(m_food)->get_order(); }}};
    for (const Case& c : cases) {
        OmDLedgerPaneQt& p = *c.pane;
        // True means oldest first, and is what a new account or budget starts with.
        ASSERT_TRUE(c.order());
        const std::string first = icon(p.orderButton);
        EXPECT_EQ(first, ":/ZiDevidOzoziv/images/32/SortRTime.png");
        // Oldest first: the salary heads the list.
        const std::string top =
            p.transactionList->transactionList->topLevelItem(0)->text(3).toStdString();
        p.orderButton->click();
        EXPECT_FALSE(c.order());
        EXPECT_EQ(icon(p.orderButton), ":/ZiDevidOzoziv/images/32/SortTime.png");
        // Newest first brings the milk of 3 March to the top in place of the salary of 1 March, so
        // the list was refilled by the click itself.
        EXPECT_NE(p.transactionList->transactionList->topLevelItem(0)->text(3).toStdString(), top);
        p.orderButton->click();
        EXPECT_TRUE(c.order());
        EXPECT_EQ(icon(p.orderButton), first);
    }
}

// --- Actions ---------------------------------------------------------------------------

TEST_F(PaneTest, ActionTipsAndAvailabilityInSingleMode)
{
    const int spare = add_account("Spare")->get_id();
    auto p = pane<OmDAccountQt>(m_cheque);
    auto b = pane<OmDBudgetQt>(m_food);
    // Action numbers as their tips show them: 0 edits, 1 deletes, 2 clears, 3 un-clears and 6
    // balances. With nothing selected, 0 applies to the account or budget; with a transaction
    // selected it applies to that. A tip can be given for an action that isn't available, so the
    // tip alone doesn't say whether the action may run.
    struct Case {
        OmDLedgerPaneQt* pane;
        int action;
        bool select;
        bool available;
        const char* tip;
    } const cases[] = {
        {p.get(), 0, false, true, "Edit the account details."},
        {p.get(), 0, true, true, "Edit the transaction details."},
        {b.get(), 0, false, true, "Edit the budget details."},
        {p.get(), 1, false, false, "Delete the account."},
        {b.get(), 1, false, false, "Delete the budget."},
        {p.get(), 2, false, false, ""},
        {p.get(), 2, true, true, "Clear the transaction."},
        {p.get(), 3, true, false, "Un-Clear the transaction."},
        {p.get(), 6, false, false, "Balance this account."},
        {b.get(), 6, false, false, "Balance this budget."},
        {p.get(), 4, true, false, ""},
    };
    for (const Case& c : cases) {
        // Sets or empties the selection for every row of the table, so no case depends on the one
        // before it.
        select(*c.pane, c.select ? std::vector<int>{m_bread} : std::vector<int>{});
        std::string tip;
        // Delete is refused because the account and the budget both have transactions, Balance
        // because no side is cleared, and Un-Clear because the selected bread is still in state 0.
        EXPECT_EQ(c.pane->action_available(c.action, tip), c.available) << c.action;
        EXPECT_EQ(tip, c.tip) << c.action;
    }
    // An account with no transaction can go.
    auto s = pane<OmDAccountQt>(spare);
    std::string tip;
    EXPECT_TRUE(s->action_available(1, tip));
}

TEST_F(PaneTest, ClearAndUnclearChangeTheAccountsSideAndRedisplay)
{
    auto p = pane<OmDAccountQt>(m_cheque);
    select(*p, {m_bread});
    ASSERT_EQ(p->perform_action(2), OmErrC_ok) << last_error();
    EXPECT_EQ(state(m_bread, m_cheque), 10);
    // Clearing from the account's pane touches the account's side only; the budget's side of the
    // same transaction keeps its state.
    EXPECT_EQ(state(m_bread, m_food), 0);
    // The action also drops the selection, which is why the transaction has to be selected again
    // before it can be un-cleared.
    EXPECT_FALSE(p->transactionList->transaction_selected());
    // Now there is something to balance.
    EXPECT_FALSE(p->balanceButton->isHidden());
    select(*p, {m_bread});
    ASSERT_EQ(p->perform_action(3), OmErrC_ok) << last_error();
    EXPECT_EQ(state(m_bread, m_cheque), 0);
}

TEST_F(PaneTest, MultiSelectActionsWorkOnTheTickedAndEndTheMode)
{
    auto p = pane<OmDAccountQt>(m_cheque);
    p->transactionList->start_multi_select();
    OmTreeWidgetQt& list = *p->transactionList->transactionList;
    // Multi-select actions work on the ticked set, which is separate from the selection used in
    // single mode.
    list.m_ticked.clear();
    for (int id : {m_pay, m_bread, m_milk}) {
        list.m_ticked.add(OmId(id, -1, -1));
    }
    std::string tip;
    ASSERT_TRUE(p->action_available(2, tip)) << tip;
    ASSERT_EQ(p->perform_action(2), OmErrC_ok) << last_error();
    for (int id : {m_pay, m_bread, m_milk}) {
        EXPECT_EQ(state(id, m_cheque), 10) << id;
    }
    // One action ends the mode, and the toolbar has followed without a call from here: Clear is
    // still there and Edit, which belongs to multi-select, is hidden again.
    EXPECT_FALSE(p->transactionList->is_multi_select());
    EXPECT_FALSE(p->clearButton->isHidden());
    EXPECT_TRUE(p->editButton->isHidden());
}

TEST_F(PaneTest, BalanceAsksAndLocksTheClearedSidesOnYes)
{
    // Cleared before the pane is built, so that the first display already offers Balance.
    ASSERT_EQ(fin().get_transaction_by_id(m_bread)->set_state(m_cheque, 10, false), OmErrC_ok);
    auto p = pane<OmDAccountQt>(m_cheque);
    ASSERT_FALSE(p->balanceButton->isHidden());

    std::size_t before = logged();
    // The answer is queued before the action because the box looks for it when it opens; queued
    // afterwards it would come too late for this question.
    answer_message(OmMessageBox::C_No);
    ASSERT_EQ(p->perform_action(6), OmErrC_ok);
    ASSERT_EQ(logged(), before + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("Balance Account"), std::string::npos);
    // Lets pending events run first, so that a No that had changed anything would have done so
    // before the state is checked.
    QApplication::processEvents();
    EXPECT_EQ(state(m_bread, m_cheque), 10);

    // Takes the Yes path without another box. Only the side in state 10 moves to 20; the milk was
    // never cleared and stays 0. With nothing left to balance the button goes.
    p->confirm_balance(OmMessageBox::C_Yes);
    EXPECT_EQ(state(m_bread, m_cheque), 20);
    EXPECT_EQ(state(m_milk, m_cheque), 0);
    EXPECT_TRUE(p->balanceButton->isHidden());
}

TEST_F(PaneTest, DeleteAsksOnlyForAnAccountThatCanGo)
{
    auto p = pane<OmDAccountQt>(m_cheque);
    std::size_t before = logged();
    // The account has transactions, so no question is asked, yet the call still returns ok. An ok
    // from this action therefore doesn't mean that anything was deleted.
    ASSERT_EQ(p->perform_action(1), OmErrC_ok);
    EXPECT_EQ(logged(), before);

    const int spare = add_account("Spare")->get_id();
    auto s = pane<OmDAccountQt>(spare);
    answer_message(OmMessageBox::C_No);
    ASSERT_EQ(s->perform_action(1), OmErrC_ok);
    ASSERT_EQ(logged(), before + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("Delete Account"), std::string::npos);
    QApplication::processEvents();
    EXPECT_NE(fin().get_account_by_id(spare), nullptr);

    // The Yes path, called directly. Afterwards the lookup may find nothing or an object marked as
    // deleted, and both count as gone.
    s->confirm_delete(OmMessageBox::C_Yes);
    const OmDAccount* gone = fin().get_account_by_id(spare);
    EXPECT_TRUE(gone == nullptr || gone->get_obj_state() == OmDBObject::E_StateDeleted);
}

// Each pane's help and questions name its own kind: the help button's tour
// starts with the page's introduction, and Balance and Delete ask in the
// boxes the user answers.
TEST_F(PaneTest, HelpAndQuestionsNameTheAccountOrTheBudget)
{
    // Both are new and have no transactions, since Delete asks nothing for an account that can't
    // go.
    auto account = pane<OmDAccountQt>(add_account("Spare")->get_id());
    auto budget = pane<OmDBudgetQt>(add_budget("Spare")->get_id());
    struct Case {
        OmDLedgerPaneQt* pane;
        const char* intro;
        const char* balance;
        const char* remove;
    };
    const Case cases[] = {
        {account.get(), "This page shows the transactions and details of an account.",
         "Are you sure you want to balance this account?",
         "Are you sure you want to delete this account?"},
        {budget.get(), "This page shows the transactions and details of a budget.",
         "Are you sure you want to balance this budget?",
         "Are you sure you want to delete this budget?"},
    };
    for (const Case& c : cases) {
        c.pane->helpButton->click();
        // The tour is made as a child of the pane. Deleting it below takes it out of the pane's
        // children, so the pane won't delete it a second time and it isn't in the way of the
        // questions.
        auto* tour = c.pane->findChild<OmPageIntroQt*>();
        ASSERT_NE(tour, nullptr) << c.intro;
        EXPECT_EQ(tour->tourLabel->text().toStdString(), c.intro);
        delete tour;
        for (const auto& [action, text] : {std::pair<int, const char*>{6, c.balance},
                                           std::pair<int, const char*>{1, c.remove}}) {
            answer_message(OmMessageBox::C_No);
            // Balance puts its question here although nothing is cleared: whether an action is on
            // offer is answered by action_available, a separate call.
            ASSERT_EQ(c.pane->perform_action(action), OmErrC_ok);
            // Needed before back(), which is undefined on an empty list.
            ASSERT_FALSE(om_messagebox_test_messages().empty());
            EXPECT_EQ(om_messagebox_test_messages().back(), text);
        }
    }
}

TEST_F(PaneTest, AFailedDeleteIsReported)
{
    // An id the file doesn't hold (gone with an undo, say): the delete fails.
    auto p = pane<OmDBudgetQt>(4711);
    std::vector<std::string> shown;
    // The error hook and the error display switch are global, so both are saved here and put back
    // after the delete. The hook also holds a reference to the local list of messages and must not
    // outlive this test, so nothing in between may leave the function early.
    const auto saved = om_error_hooks().error_dialog;
    const bool ui = get_omerror()->get_errorui();
    get_omerror()->set_errorui(true);
    om_error_hooks().error_dialog = [&shown](const OmErrDetails& r, int) {
        shown.push_back(r.get_details(1));
        return 0;
    };
    int updates = 0;
    // Counts requests for a redisplay. A delete that failed changed nothing, so it must report
    // exactly one error and request none.
    QObject::connect(p.get(), &OmDLedgerPaneQt::do_update_display, [&updates] { ++updates; });
    p->confirm_delete(OmMessageBox::C_Yes);
    om_error_hooks().error_dialog = saved;
    get_omerror()->set_errorui(ui);
    EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(updates, 0);
}

TEST_F(PaneTest, EachAddButtonOpensTheTransactionEditor)
{
    auto p = pane<OmDAccountQt>(m_cheque);
    const int count = rows(*p);
    for (OmButtonQt* b : {p->incomeButton, p->expenseButton, p->accountButton, p->budgetButton}) {
        const std::size_t before = logged();
        // The dialog is cancelled as soon as it opens, and the callback has nothing to check or
        // fill in.
        answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
        b->click();
        EXPECT_EQ(logged(), before + 1) << tip(b);
        // Nothing pending means that the click really used its answer; one left over would be
        // taken by the next button's dialog and hide the mistake.
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << tip(b);
    }
    // Cancelled: nothing added.
    EXPECT_EQ(rows(*p), count);
}

// --- Refill ----------------------------------------------------------------------------

// The row of the list whose details column holds the text.
QTreeWidgetItem* row_of(const OmDLedgerPaneQt& p, const std::string& details)
{
    // Gives the first match, or null when no row has exactly this text. The row belongs to the
    // list, and the pointer holds only until the list is filled anew.
    const OmTreeWidgetQt& list = *p.transactionList->transactionList;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->text(3).toStdString() == details) {
            return list.topLevelItem(i);
        }
    }
    return nullptr;
}

QTreeWidgetItem* carried_row(const OmDLedgerPaneQt& p)
{
    // The carried-over row is known by its text in column 2. Null means that nothing was carried
    // over.
    const OmTreeWidgetQt& list = *p.transactionList->transactionList;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->text(2) == "Carried Over") {
            return list.topLevelItem(i);
        }
    }
    return nullptr;
}

TEST_F(PaneTest, RefillOfTheSameRowsTakesEveryChangeInPlace)
{
    const int rent =
        add_expense("Rent", "Landlord", 90000, local(2027, 2, 1, 9, 0, 0), m_cheque, -1)->get_id();
    lock(rent, m_cheque);
    // A history from the 1st folds the locked rent of February into a carried-over row, so the
    // refill has one of those to update as well.
    fin().get_account_by_id(m_cheque)->set_lockrange("1st");
    // Changes an amount the way an edit does: open the object for editing, set the value, then
    // commit. The ASSERTs return from the lambda only, so a failure is recorded while the test
    // goes on.
    const auto set_amount = [this](int id, long long cents) {
        ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
        fin().get_transaction_by_id(id)->set_amount(OmMoney::from_cents(cents));
        ASSERT_EQ(m_ririz->commit_object(id, "Set"), OmErrC_ok) << last_error();
    };
    auto p = pane<OmDAccountQt>(m_cheque);
    OmTreeWidgetQt& list = *p->transactionList->transactionList;
    // The row pointers are kept on purpose. Comparing them after the refill tells rows updated in
    // place from new rows with the same text.
    QTreeWidgetItem* milk = row_of(*p, "Milk - Dairy");
    QTreeWidgetItem* carried = carried_row(*p);
    ASSERT_NE(milk, nullptr);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->text(5).toStdString(), "$-900.00");
    // Column 6 is the running balance and starts from the carried-over amount: -900.00 + 3,000.00
    // - 4.50 - 2.50 = 2,093.00.
    EXPECT_EQ(milk->text(6).toStdString(), "$2,093.00");

    // A new amount, a changed carried-over amount and a new selection.
    set_amount(m_milk, 300);
    set_amount(rent, 80000);
    select(*p, {m_bread});
    ASSERT_EQ(p->update_display(), OmErrC_ok) << last_error();
    // The same rows are kept and show the changes.
    EXPECT_EQ(row_of(*p, "Milk - Dairy"), milk);
    EXPECT_EQ(carried_row(*p), carried);
    EXPECT_EQ(milk->text(4).toStdString(), "$3.00");
    // Both changes reach the balance: -800.00 + 3,000.00 - 4.50 - 3.00 = 2,192.50.
    EXPECT_EQ(milk->text(6).toStdString(), "$2,192.50");
    EXPECT_EQ(carried->text(5).toStdString(), "$-800.00");
    // The selection was written to the list's set only; it is the redisplay that marks the row.
    EXPECT_TRUE(row_of(*p, "Bread - Bakery")->isSelected());
    EXPECT_FALSE(milk->isSelected());

    // Other rows are filled anew, the selection kept.
    add_expense("Tea", "Shop", 100, local(2027, 3, 4, 9, 0, 0), m_cheque, -1);
    ASSERT_EQ(p->update_display(), OmErrC_ok) << last_error();
    ASSERT_NE(row_of(*p, "Tea - Shop"), nullptr);
    EXPECT_EQ(row_of(*p, "Tea - Shop")->text(6).toStdString(), "$2,191.50");
    EXPECT_TRUE(row_of(*p, "Bread - Bakery")->isSelected());

    // Newest first: the carried-over row is last and the rows still match.
    p->orderButton->click();
    // The carried-over amount is older than all the rest, so with newest first it moves from the
    // top to the last row.
    ASSERT_EQ(list.indexOfTopLevelItem(carried_row(*p)), list.topLevelItemCount() - 1);
    milk = row_of(*p, "Milk - Dairy");
    set_amount(m_milk, 250);
    set_amount(rent, 90000);
    ASSERT_EQ(p->update_display(), OmErrC_ok) << last_error();
    EXPECT_EQ(row_of(*p, "Milk - Dairy"), milk);
    EXPECT_EQ(milk->text(4).toStdString(), "$2.50");
    EXPECT_EQ(milk->text(6).toStdString(), "$2,093.00");
    // The balances still run by date and not by position in the list: milk ends at 2,093.00 and
    // the later tea at 2,093.00 - 1.00 = 2,092.00, although tea now stands above it.
    EXPECT_EQ(row_of(*p, "Tea - Shop")->text(6).toStdString(), "$2,092.00");
    EXPECT_EQ(carried_row(*p)->text(5).toStdString(), "$-900.00");
    EXPECT_EQ(list.topLevelItem(0)->text(3).toStdString(), "Tea - Shop");
}

TEST_F(PaneTest, MoneyTextIsTheLocalesCurrencyForm)
{
    struct Locale {
        const char* currency;
        const char* group;
        const char* decimal;
    } const locales[] = {{"$", ",", "."}, {"€", ".", ","}, {"", "", "."}, {"kr ", " ", ","}};
    // Amounts on both sides of the places where the text changes form: below and at one whole unit
    // (99 and 100), below and at the first group separator (99999 is 999.99, 100000 is 1,000.00),
    // and each sign. The largest has 14 digits, still few enough for a double to hold to the cent.
    const long long cents[] = {
        0,       1,           -1,           9,         -50,         99,
        100,     -100,        123456,       -123456,   99999,       100000,
        -100000, 12345678901, -12345678901, 999999999, -1000000000, 99999999999999LL};
    for (const Locale& l : locales) {
        omlocale()->set_currency(l.currency);
        omlocale()->set_groupsep(l.group);
        omlocale()->set_decimal(l.decimal);
        for (long long c : cents) {
            const OmMoney m = OmMoney::from_cents(c);
            // The expected text comes from the locale's own formatting of the amount as a double.
            // Both must agree for every locale, negative amounts included.
            EXPECT_EQ(OmFinMoneyQt::to_text(m), omlocale()->to_currency(m.to_double(), "", ""))
                << c << " in " << l.currency << l.group << l.decimal;
            OmMoney back;
            // The text must also read back to the same number of cents. Stops on a failed read,
            // since the amount would then mean nothing.
            ASSERT_TRUE(OmFinMoneyQt::read(OmFinMoneyQt::to_text(m), back)) << c;
            EXPECT_EQ(back.cents(), c);
        }
    }
}

TEST_F(PaneTest, InAContainerThePaneClosesItselfAndAfterItsAccountGoes)
{
    const int spare = add_account("Spare")->get_id();
    // Two panes on the same account, one embedded and one in a container, so that the same
    // deletion can be seen to affect them differently.
    auto embedded = pane<OmDAccountQt>(spare);
    auto p = std::make_unique<OmDAccountQt>();
    // Set before initialise and the first display, which decide what the toolbar offers; the pane
    // helper doesn't do this, so the pane is built by hand.
    p->set_container(true, nullptr);
    p->resize(450, 600);
    ASSERT_EQ(p->initialise(*m_ririz, spare), OmErrC_ok);
    ASSERT_EQ(p->update_display(), OmErrC_ok) << last_error();
    EXPECT_FALSE(p->closeButton->isHidden());
    EXPECT_EQ(p->closeButton->shortcut(), QKeySequence("Esc"));
    // Nothing selected: no details to open.
    EXPECT_TRUE(p->detailsButton->isHidden());
    EXPECT_TRUE(embedded->closeButton->isHidden());
    grab(*p, "pane_account_container_narrow");
    // The summary's height is its document's, not a third of the pane.
    EXPECT_LT(p->details->maximumHeight(), 180);
    EXPECT_GE(p->details->maximumHeight(),
              static_cast<int>(p->details->document()->size().height()));

    std::vector<int> closed;
    for (OmDLedgerPaneQt* each :
         {static_cast<OmDLedgerPaneQt*>(p.get()), static_cast<OmDLedgerPaneQt*>(embedded.get())}) {
        // Each pane is captured by value because the loop variable moves on. A close of the
        // embedded pane is noted as -1, so the list {OmErrC_ok} below proves that only the
        // container's pane closed, once, with ok.
        QObject::connect(each, &OmWidgetQt::widget_closed, [&closed, each, &p](int r) {
            closed.push_back(each == p.get() ? r : -1);
        });
    }
    // The edit dialog deleted the account: the container's pane closes, the
    // embedded one stays and shows an empty summary.
    ASSERT_EQ(m_ririz->delete_object(spare, "Delete Account"), OmErrC_ok) << last_error();
    // Tells each pane what the edit dialog would report after a deletion. The account is already
    // gone by then, so the panes only have to react to it.
    p->edit_completed(OmErrC_okDelete);
    embedded->edit_completed(OmErrC_okDelete);
    EXPECT_EQ(closed, std::vector<int>{OmErrC_ok});
    // No display was called for here, so edit_completed itself has refreshed the embedded pane.
    EXPECT_TRUE(embedded->details->toPlainText().isEmpty());
}

// --- Screens ---------------------------------------------------------------------------

TEST_F(PaneTest, PanesAtWideAndNarrowWidths)
{
    ASSERT_EQ(fin().get_transaction_by_id(m_bread)->set_state(m_cheque, 10, false), OmErrC_ok);
    // One width on each side of the summary's limit of 500, to have both forms on screen.
    for (int width : {900, 450}) {
        auto a = pane<OmDAccountQt>(m_cheque, width, 600);
        a->addButton->click();
        a->searchBarButton->click();
        a->show();
        // Displayed again after show, once the layout has given the widgets their real sizes with
        // both extra rows open.
        ASSERT_EQ(a->update_display(), OmErrC_ok) << last_error();
        grab(*a, width > 500 ? "pane_account_wide" : "pane_account_narrow");
        EXPECT_FALSE(a->balanceButton->isHidden());
        auto b = pane<OmDBudgetQt>(m_food, width, 600);
        b->show();
        ASSERT_EQ(b->update_display(), OmErrC_ok) << last_error();
        grab(*b, width > 500 ? "pane_budget_wide" : "pane_budget_narrow");
    }
}

// --- Dialogs the panes open ----------------------------------------------------------

// The settings, edit, statement and search buttons open their dialogs on
// the pane's own account or budget; the search starts from the filter text.
TEST_F(PaneTest, SettingsStatementAndSearchOpenOnThePanesOwnId)
{
    // The pane reaches the statement and search dialogs through these starters. They are static
    // and shared with other tests, so they are emptied again at the end.
    OmFinScreenLinkQt::set_starters(&OmDStatementQt::start, &OmDFinSearchQt::start);
    auto p = pane<OmDAccountQt>(m_cheque);
    auto b = pane<OmDBudgetQt>(m_food);
    struct Case {
        std::function<void()> press;
        const char* dialog;
    } const cases[] = {
        {[&] { p->settings_pressed(); }, "OmDAccountEditQt"},
        {[&] { b->settings_pressed(); }, "OmDBudgetEditQt"},
        {[&] { ASSERT_EQ(p->perform_action(0), OmErrC_ok); }, "OmDAccountEditQt"},
        {[&] { p->statement_pressed(); }, "OmDStatementQt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::size_t before = logged();
        answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
        c.press();
        // Stops if nothing opened, since the last log entry would then belong to an earlier case
        // and could match by chance.
        ASSERT_EQ(logged(), before + 1) << omtest::asked();
        EXPECT_NE(OmWidgetMgrQt::test_log().back().find(c.dialog), std::string::npos)
            << OmWidgetMgrQt::test_log().back();
    }
    p->filterEdit->setText("Bread");
    answer_dialog<OmDFinSearchQt>(OmErrC_okCancel, [&](OmDFinSearchQt& d) {
        EXPECT_EQ(d.get_search_field()->get_text(), "Bread");
        EXPECT_EQ(d.get_account(), m_cheque);
        EXPECT_EQ(d.accountCombo->currentText().toStdString(), "Cheque");
    });
    p->search_pressed();
    // The checks on the search dialog sit inside the callback and would be skipped without a word
    // if it never ran. No pending answer proves that it did.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    OmFinScreenLinkQt::set_starters({}, {});
}

// In multi-select mode Delete asks once and deletes the ticked ones that
// may go, Edit opens the bulk change; both end the mode.
TEST_F(PaneTest, MultiSelectDeleteAsksAndEditOpensTheBulkChange)
{
    const int tea =
        add_expense("Tea", "Shop", 100, local(2027, 3, 4, 9, 0, 0), m_cheque, m_food)->get_id();
    auto p = pane<OmDAccountQt>(m_cheque);
    OmTreeWidgetQt& list = *p->transactionList->transactionList;
    p->transactionList->start_multi_select();
    list.m_ticked.clear();
    list.m_ticked.add(OmId(m_bread, -1, -1));
    list.m_ticked.add(OmId(m_milk, -1, -1));
    answer_message(OmMessageBox::C_Yes);
    ASSERT_EQ(p->perform_action(1), OmErrC_ok) << last_error();
    // The deletion isn't finished when the action returns, so events are run until the milk is
    // gone. The wait ends as soon as that is true; a minute is only the upper limit.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fin().get_transaction_by_id(m_milk) == nullptr; }, 60000));
    EXPECT_EQ(fin().get_transaction_by_id(m_bread), nullptr);
    // The salary was in the list but not ticked, so it has to survive.
    EXPECT_NE(fin().get_transaction_by_id(m_pay), nullptr);
    // Two transactions were ticked, but there is one general question and not one for each.
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete?");
    EXPECT_FALSE(p->transactionList->is_multi_select());

    // The delete ended the mode, so it is started again, with the salary and the tea as the two
    // transactions that are left.
    p->transactionList->start_multi_select();
    list.m_ticked.clear();
    list.m_ticked.add(OmId(m_pay, -1, -1));
    list.m_ticked.add(OmId(tea, -1, -1));
    const std::size_t before = logged();
    answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
    ASSERT_EQ(p->perform_action(0), OmErrC_ok) << last_error();
    ASSERT_EQ(logged(), before + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("OmDFinBulkEditQt"), std::string::npos)
        << OmWidgetMgrQt::test_log().back();
    // The bulk change was cancelled, and the mode ends all the same.
    EXPECT_FALSE(p->transactionList->is_multi_select());
}

// A new expense from an open account's pane takes the account as its from
// side and an income as its to side; from a closed account neither.
TEST_F(PaneTest, NewTransactionsTakeAnOpenAccountOnly)
{
    const int closed = add_account("Closed", true)->get_id();
    // The expected sides of the new transaction, with -1 for none. An expense leaves the pane's
    // account and an income arrives there; the closed account is filled in on neither side.
    struct Case {
        int account;
        bool income;
        int from;
        int to;
    } const cases[] = {
        {m_cheque, false, m_cheque, -1},
        {m_cheque, true, -1, m_cheque},
        {closed, false, -1, -1},
        {closed, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.account) + (c.income ? " income" : " expense"));
        auto p = pane<OmDAccountQt>(c.account);
        // -2 is neither an id nor the -1 for none. If the editor never opens, or has no
        // transaction, the values stay -2 and the checks below fail instead of passing by chance.
        int from = -2;
        int to = -2;
        answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& e) {
            ASSERT_NE(e.get_transaction(), nullptr);
            from = e.get_transaction()->get_transaction().get_fromaccount();
            to = e.get_transaction()->get_transaction().get_toaccount();
        });
        if (c.income) {
            p->income_pressed();
        } else {
            p->expense_pressed();
        }
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

// The account's graph shows its running total, period by period; the
// budget's shows each period's own total, not made cumulative.
TEST_F(PaneTest, GraphsShowTheAccountsRunningTotalAndTheBudgetsPeriods)
{
    // Joins the tooltips of the graph's items, one to a line, so that an amount can be searched
    // for without knowing which item carries it. Items without a tooltip are left out.
    const auto tips = [](const OmDLedgerPaneQt& p) {
        std::string all;
        for (QGraphicsItem* item : p.graph->get_scene().items(Qt::AscendingOrder)) {
            if (!item->toolTip().isEmpty()) {
                all += item->toolTip().toStdString() + "\n";
            }
        }
        return all;
    };
    auto a = pane<OmDAccountQt>(m_cheque);
    auto b = pane<OmDBudgetQt>(m_food);
    const std::string account = tips(*a);
    const std::string budget = tips(*b);
    // 3,000.00 in, then 4.50 and 2.50 out: 2,995.50 and 2,993.00 after.
    EXPECT_NE(account.find("2,995.50"), std::string::npos) << account;
    EXPECT_NE(account.find("2,993.00"), std::string::npos) << account;
    // The two graphs are told apart by what each leaves out as well: a single expense must not
    // show in the running total, nor the final balance of 2,993.00 among the budget's periods.
    EXPECT_EQ(account.find("-4.50"), std::string::npos) << account;
    EXPECT_NE(budget.find("-4.50"), std::string::npos) << budget;
    EXPECT_NE(budget.find("-2.50"), std::string::npos) << budget;
    EXPECT_EQ(budget.find("2,993.00"), std::string::npos) << budget;
}

// In a window of its own the details button shows while a transaction is
// selected with no details open, and opens them.
TEST_F(PaneTest, TheDetailsButtonOpensTheSelectedTransaction)
{
    // Built by hand because the details button is only for a pane in a container, which the pane
    // helper doesn't make.
    auto p = std::make_unique<OmDAccountQt>();
    p->set_container(true, nullptr);
    p->resize(900, 600);
    p->show();
    ASSERT_EQ(p->initialise(*m_ririz, m_cheque), OmErrC_ok);
    ASSERT_EQ(p->update_display(), OmErrC_ok) << last_error();
    EXPECT_TRUE(p->detailsButton->isHidden());
    select(*p, {m_bread});
    // The selection went straight into the list's set, so the toolbar has to be asked to look at
    // it.
    ASSERT_EQ(p->update_toolbar(), OmErrC_ok);
    EXPECT_FALSE(p->detailsButton->isHidden());
    p->transaction_pressed();
    EXPECT_TRUE(p->transactionList->is_details_open());
    ASSERT_EQ(p->update_toolbar(), OmErrC_ok);
    EXPECT_TRUE(p->detailsButton->isHidden()) << "not while the details are open";
    // It is the redisplay with the details open that takes the Esc shortcut off the Close button.
    // Two widgets claiming the same key would make it ambiguous, and neither would act on it.
    ASSERT_EQ(p->update_display(), OmErrC_ok);
    EXPECT_EQ(p->closeButton->shortcut(), QKeySequence()) << "Esc belongs to the details";
}

} // namespace
} // namespace fintest
