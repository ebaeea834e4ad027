// The transaction list: debit, credit and running balance seen from an
// owner or from none, the carried-over row, newest first, the filter,
// colours, the selection kept across refills, where the details open, and
// the actions of the row menu and of the viewer page.
#include "transfixture.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/finance/omdtranslistqt.h"
#include "RovOzazo/qt/finance/omdtransviewqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using fintest::TransFixture;

// Drives a real list widget against a ririz with two accounts and one budget, and compares what
// its tree shows with rows worked out by hand. The tests commit transactions, fill the list
// through show(), mark a row through select(), and then call the list's own methods instead of
// sending mouse events. Results are read back from the tree, from signal spies, from the widget
// log and from the stored transactions. A list has to be initialised before update_display(), and
// a scripted answer has to be set before the call that opens the box or dialog.
class TransListTest : public TransFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because add_account() and add_budget() work on its m_ririz. Only the
        // ids are kept, since that is what the list and add_trans() take.
        TransFixture::SetUp();
        m_cheque = add_account("Cheque")->get_id();
        m_savings = add_account("Savings")->get_id();
        m_food = add_budget("Food")->get_id();
        m_list = std::make_unique<OmDTransListQt>();
    }
    void TearDown() override
    {
        // The list goes before the base is torn down: update_display() takes no ririz, so the list
        // still relies on the one it was initialised with.
        m_list.reset();
        // The account is static and shared by all viewer pages. Without this reset the next test
        // would start with the owner that display_details() or a test left behind.
        OmDTransViewQt::set_account(-1);
        TransFixture::TearDown();
    }
    // The texts of a column, top to bottom.
    std::vector<std::string> column(int c) const
    {
        // Walks the top-level items without asking whether they are hidden, so a filtered row has
        // to be absent from the tree to pass. The carried-over row counts as a row too, which is
        // why many expected columns start with an empty cell.
        std::vector<std::string> out;
        OmTreeWidgetQt* tree = m_list->transactionList;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            out.push_back(tree->topLevelItem(i)->text(c).toStdString());
        }
        return out;
    }
    // Not to be confused with m_list->show(), which makes the widget visible; this one fills it.
    // The balance is in whole currency units, while add_trans() takes cents. ASSERT_EQ in a helper
    // leaves only the helper, so after a failure the calling test is marked as failed but carries
    // on.
    void show(int owner, const std::vector<int>& ids, double balance, bool reverse = false,
              const std::string& filter = "")
    {
        ASSERT_EQ(
            m_list->initialise(*m_ririz, owner, ids, balance, reverse, true, false, false, filter),
            OmErrC_ok);
        ASSERT_EQ(m_list->update_display(), OmErrC_ok) << last_error();
    }
    void select(int id)
    {
        // Puts the tree in the state a click would leave. The current item and the selected flag
        // are set before update_selection(), which takes no argument and so has to find the new
        // selection in the tree. The row must be in the list at this point: one that the filter
        // dropped fails here.
        OmTreeWidgetQt* tree = m_list->transactionList;
        QTreeWidgetItem* item = tree->get_item(OmId(id, -1, -1));
        ASSERT_NE(item, nullptr);
        tree->setCurrentItem(item);
        item->setSelected(true);
        tree->update_selection();
    }

    int m_cheque = -1;
    int m_savings = -1;
    int m_food = -1;
    std::unique_ptr<OmDTransListQt> m_list;
};

TEST_F(TransListTest, AmountsAndBalanceAsTheOwnerSeesThem)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    // The amounts are in cents, and -1 leaves a side unset. A negative income stands for money
    // taken back and a negative expense for money returned, so the sign and the kind of
    // transaction together decide which way the balance moves.
    const int pay = add_trans('I', "Pay", "Work", 100000, d, -1, m_cheque, -1, -1)->get_id();
    const int bread = add_expense("Bread", "Bakery", 450, d, m_cheque, m_food)->get_id();
    const int refund = add_trans('I', "Refund", "", -500, d, -1, m_cheque, -1, -1)->get_id();
    const int back = add_expense("Return", "", -500, d, m_cheque, m_food)->get_id();
    const int move = add_trans('A', "Move", "", 2000, d, m_cheque, m_savings, -1, -1)->get_id();
    const int self = add_trans('A', "Self", "", 700, d, m_cheque, m_cheque, -1, -1)->get_id();
    const int other = add_expense("Other", "", 100, d, m_savings, m_food)->get_id();
    // The last id belongs to no transaction. Eight ids give seven rows plus the carried-over one,
    // so an unknown id is skipped without an error and without a gap.
    show(m_cheque, {pay, bread, refund, back, move, self, other, 999999}, 10.0);

    EXPECT_EQ(column(2).front(), "Carried Over");
    EXPECT_EQ(column(3), (std::vector<std::string>{"", "Pay - Work", "Bread - Bakery", "Refund",
                                                   "Return", "Move", "Self", "Other"}));
    // A negative amount keeps its sign and stays in the column of its own kind of refund: the
    // income of -500 cents is a debit of $-5.00, and the expense of -500 cents is a credit of
    // $-5.00.
    EXPECT_EQ(column(4),
              (std::vector<std::string>{"", "", "$4.50", "$-5.00", "", "$20.00", "", ""}));
    // The opening balance appears in the credit column of the carried-over row, and its balance
    // cell stays empty. The transfer from the account to itself is listed here as a credit of
    // $7.00, although it moves nothing.
    EXPECT_EQ(column(5),
              (std::vector<std::string>{"$10.00", "$1,000.00", "", "", "$-5.00", "", "$7.00", ""}));
    // A transfer from the account to itself counts nothing, as the account's
    // balance does; a row of another account changes nothing.
    EXPECT_EQ(column(6), (std::vector<std::string>{"", "$1,010.00", "$1,005.50", "$1,000.50",
                                                   "$1,005.50", "$985.50", "$985.50", "$985.50"}));
    // The carried-over row stands for no transaction, so it must not be selectable; otherwise the
    // row actions could be asked to work on it.
    QTreeWidgetItem* carried = m_list->transactionList->topLevelItem(0);
    EXPECT_FALSE(carried->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(m_list->transactionList->isColumnHidden(7));

    // Without an owner: money out is a debit, anything received a credit.
    ASSERT_EQ(
        m_list->initialise(*m_ririz, -1, {pay, bread, refund}, 0.0, false, false, true, false, ""),
        OmErrC_ok);
    ASSERT_EQ(m_list->update_display(), OmErrC_ok);
    EXPECT_EQ(column(4), (std::vector<std::string>{"", "$4.50", "$-5.00"}));
    EXPECT_EQ(column(5), (std::vector<std::string>{"$1,000.00", "", ""}));
    EXPECT_TRUE(m_list->transactionList->isColumnHidden(6));
    EXPECT_FALSE(m_list->transactionList->isColumnHidden(7));
}

TEST_F(TransListTest, CarriedOverRowNewestFirstAndFilter)
{
    const int rent =
        add_expense("RENT March", "Landlord", 50000, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food)
            ->get_id();
    const int food =
        add_expense("Bread", "Rentokil Bakery", 300, local(2027, 3, 2, 9, 0, 0), m_cheque, m_food)
            ->get_id();
    const int tea =
        add_expense("Tea", "Cafe", 200, local(2027, 3, 3, 9, 0, 0), m_cheque, m_food)->get_id();

    // The carried-over row depends on the opening balance alone: zero with no ids gives an empty
    // tree, while one cent below zero is enough to bring the row. The negative sum still goes into
    // column 5, not into the debit column.
    show(m_cheque, {}, 0.0);
    EXPECT_EQ(m_list->transactionList->topLevelItemCount(), 0);
    show(m_cheque, {}, -0.01);
    EXPECT_EQ(column(5), std::vector<std::string>{"$-0.01"});

    // Reversing changes only the order on screen. The balance is still summed in the order of the
    // ids, so Tea, now on top, shows the final sum: 1000 - 500 - 3 - 2 = 495. The carried-over row
    // moves to the bottom.
    show(m_cheque, {rent, food, tea}, 1000.0, true);
    EXPECT_EQ(column(2).back(), "Carried Over");
    EXPECT_EQ(column(3).front(), "Tea - Cafe");
    EXPECT_EQ(column(6).front(), "$495.00");

    // The filter ignores case and looks at the organisation as well as the summary: "rent" finds
    // "RENT March" and also "Rentokil Bakery". The carried-over row is shown although it does not
    // match.
    show(m_cheque, {rent, food, tea}, 1000.0, false, "rent");
    EXPECT_EQ(column(3),
              (std::vector<std::string>{"", "RENT March - Landlord", "Bread - Rentokil Bakery"}));
    // Hidden rows still count in the balance of the shown ones.
    show(m_cheque, {tea, rent, food}, 1000.0, false, "rent");
    // With Tea first but filtered out, the sum runs 1000 - 2 = 998, then 998 - 500 = 498 for the
    // rent and 498 - 3 = 495 for the bread. Skipping Tea would have given $500.00 and $497.00.
    EXPECT_EQ(column(6), (std::vector<std::string>{"", "$498.00", "$495.00"}));
}

TEST_F(TransListTest, ColoursMarkAlertsFutureAndFixedAmounts)
{
    OmDTransaction* planned =
        add_expense("Planned", "", 100, local(2027, 3, 14, 9, 0, 0), m_cheque, m_food);
    // An existing transaction is opened with false as the second argument, changed, then
    // committed; the fixture passes true for those it has just created. The pointer stays usable
    // after the commit and is read again below.
    ASSERT_EQ(m_ririz->edit_object(planned->get_id(), false, -1), OmErrC_ok);
    planned->set_planned(true);
    ASSERT_EQ(m_ririz->commit_object(planned->get_id(), "Plan"), OmErrC_ok);
    OmDTransaction* later =
        add_expense("Later", "", 100, local(2027, 3, 16, 9, 0, 0), m_cheque, m_food);
    ASSERT_EQ(m_ririz->edit_object(later->get_id(), false, -1), OmErrC_ok);
    later->set_state(m_cheque, OmDTransaction::E_Cleared, true);
    ASSERT_EQ(m_ririz->commit_object(later->get_id(), "Clear"), OmErrC_ok);
    show(m_cheque, {planned->get_id(), later->get_id()}, 0.0);

    OmTreeWidgetQt* tree = m_list->transactionList;
    const QColor yellow(255, 255, 100);
    const QColor blue(220, 220, 255);
    const QColor grey(230, 230, 230);
    QTreeWidgetItem* a = tree->topLevelItem(0);
    // An alert paints the whole row, columns 0 to 6, so it takes the place of the grey that marks
    // single cells.
    for (int c = 0; c <= 6; ++c) {
        EXPECT_EQ(a->background(c).color(), yellow) << c;
    }
    QTreeWidgetItem* b = tree->topLevelItem(1);
    EXPECT_EQ(b->background(2).color(), blue);
    // The grey cells can only be expected when the row is no alert, because the alert colour would
    // cover them.
    if (!later->is_alert()) {
        EXPECT_EQ(b->background(4).color(), grey);
        EXPECT_EQ(b->background(6).color(), grey);
    }
    // QIcon has no equality operator. Equal cache keys mean that both icons share the same data,
    // so the list has to take its icon from get_icon() and not load a copy.
    EXPECT_EQ(b->icon(1).cacheKey(), OmDTransEditQt::get_icon(10, later->get_paid()).cacheKey());
    EXPECT_NE(b->textAlignment(4) & Qt::AlignRight, 0);
}

// Every cell of the tree as one line: text, icon, colour, alignment, and the
// row's id, flags and selection.
std::vector<std::string> cells(const OmTreeWidgetQt& tree)
{
    // Flattening the rows into strings lets EXPECT_EQ compare two whole trees at once and print
    // the differing rows when they do not match.
    std::vector<std::string> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        std::string row = std::to_string(tree.get_item_id(item).m_id) + " " +
                          std::to_string(static_cast<int>(item->flags())) +
                          (item->isSelected() ? " selected" : "");
        for (int c = 0; c < tree.columnCount(); ++c) {
            // The brush style is written beside the colour because an unset background is a
            // Qt::NoBrush brush whose colour is black; by colour alone it would look the same as a
            // cell painted black. An icon is compared by its cache key, so two trees match only
            // where they share the same icon data.
            const QBrush background = item->background(c);
            row += " | " + item->text(c).toStdString() + " " +
                   std::to_string(item->icon(c).cacheKey()) + " " +
                   std::to_string(static_cast<int>(background.style())) + " " +
                   background.color().name().toStdString() + " " +
                   std::to_string(item->textAlignment(c));
        }
        out.push_back(row);
    }
    return out;
}

TEST_F(TransListTest, FilterKeystrokesShowWhatAFreshListShows)
{
    // Rows of every look: alert, future, cleared, fixed (locked), transfers
    // and income, several on one day, and a summary that looks like an
    // image name (always shown as text).
    const int save = add_account("Rainy Day")->get_id();
    std::vector<int> ids;
    const auto add = [&](OmDTransaction* t) { ids.push_back(t->get_id()); };
    add(add_trans('I', "Pay", "Work", 100000, local(2027, 3, 1, 9, 0, 0), -1, m_cheque, -1,
                  m_food));
    add(add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 10, 0, 0), m_cheque, m_food));
    add(add_expense(":/LibGui/images/32/Add.png", "", 300, local(2027, 3, 1, 11, 0, 0), m_cheque,
                    m_food));
    add(add_trans('A', "Move", "Brbank", 2000, local(2027, 3, 2, 9, 0, 0), m_cheque, save, -1, -1));
    OmDTransaction* locked =
        add_expense("Brush", "", 700, local(2027, 3, 3, 9, 0, 0), m_cheque, m_food);
    ASSERT_EQ(locked->set_state(m_cheque, OmDTransaction::E_Locked, true), OmErrC_ok);
    add(locked);
    OmDTransaction* cleared =
        add_expense("Later", "Brewer", 100, local(2027, 3, 16, 9, 0, 0), m_cheque, m_food);
    ASSERT_EQ(cleared->set_state(m_cheque, OmDTransaction::E_Cleared, true), OmErrC_ok);
    add(cleared);
    OmDTransaction* planned =
        add_expense("Planned", "", 100, local(2027, 3, 14, 9, 0, 0), m_cheque, m_food);
    planned->set_planned(true);
    add(planned);
    add(add_expense("Tea", "Cafe", 200, local(2027, 3, 20, 9, 0, 0), m_cheque, m_food));

    m_list->resize(700, 400);
    m_list->show();
    for (const bool reverse : {false, true}) {
        OmTreeWidgetQt* tree = m_list->transactionList;
        // Both orders run on the same list, so the selection is set afresh before the second one
        // starts.
        tree->m_selected.clear();
        // Index 3 is the transfer "Move - Brbank". It matches "b" and "br" but not "bre", so the
        // selected row drops out of the list and comes back while the filter changes.
        tree->m_selected.add(OmId(ids[3], -1, -1));
        // The steps narrow the filter, repeat it, widen it, empty it, change its case and match no
        // transaction at all. A list that keeps rows from one fill to the next has to pass each of
        // these changes; the last "br" must rebuild the rows that "x" removed.
        for (const char* filter : {"", "b", "br", "bre", "bre", "b", "", "BR", "x", "br"}) {
            SCOPED_TRACE(std::string(reverse ? "newest first, " : "oldest first, ") + filter);
            show(m_cheque, ids, 10.0, reverse, filter);
            // A list made anew in each round has seen no earlier filter, so its tree is the
            // reference for what a single fill gives. It gets the same size and is shown like the
            // long-lived one, so that the two differ only in their past.
            OmDTransListQt fresh;
            fresh.resize(700, 400);
            fresh.show();
            // The selected ids are copied before the fill, since cells() also records which rows
            // are selected and both trees have to start from the same ids.
            fresh.transactionList->m_selected = tree->m_selected;
            ASSERT_EQ(fresh.initialise(*m_ririz, m_cheque, ids, 10.0, reverse, true, false, false,
                                       filter),
                      OmErrC_ok);
            ASSERT_EQ(fresh.update_display(), OmErrC_ok) << last_error();
            EXPECT_EQ(cells(*tree), cells(*fresh.transactionList));
        }
        // The loop ends with "br", which matches the transfer. Exactly one such row shows that
        // going in and out of the filter neither lost nor doubled it.
        const std::vector<std::string> details = column(3);
        EXPECT_EQ(std::count(details.begin(), details.end(), "Move - Brbank"), 1);
    }
    show(m_cheque, ids, 10.0, false, ".png");
    // Two rows are the carried-over one and the single match. The next checks make sure that a
    // summary that reads like a resource path stays text in its cell and does not turn into an
    // icon.
    ASSERT_EQ(m_list->transactionList->topLevelItemCount(), 2);
    QTreeWidgetItem* image_like = m_list->transactionList->topLevelItem(1);
    EXPECT_EQ(image_like->text(3).toStdString(), ":/LibGui/images/32/Add.png");
    EXPECT_TRUE(image_like->icon(3).isNull());
    show(m_cheque, ids, 10.0, false, "r");
    grab(*m_list, "finance_transaction_list_filtered");
}

TEST_F(TransListTest, SelectionSurvivesRefillAndDetailsOpenWhereThereIsRoom)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    const int a = add_expense("A", "", 100, d, m_cheque, m_food)->get_id();
    const int b = add_expense("B", "", 200, d, m_cheque, m_food)->get_id();
    // The limits are exact: 601 wide opens details2, 501 high opens details1, and the 600 by 500
    // of a later test opens neither. The list has to be shown, because isVisible() is false for a
    // child of a hidden widget.
    m_list->resize(601, 400);
    m_list->show();
    show(m_cheque, {a, b}, 0.0);
    select(b);
    m_list->display_details();
    EXPECT_TRUE(m_list->details2->isVisible());
    EXPECT_FALSE(m_list->details1->isVisible());
    EXPECT_TRUE(m_list->transaction_selected());
    // Opening the details also hands the list's owner to the viewer's static account, which tells
    // the page whose side its buttons act on.
    EXPECT_EQ(OmDTransViewQt::get_account(), m_cheque);

    // A refill for the same owner keeps the selection and the viewer.
    show(m_cheque, {a, b}, 0.0);
    ASSERT_EQ(m_list->get_selected().size(), 1);
    EXPECT_EQ(m_list->get_selected()[0].m_id, b);
    EXPECT_TRUE(m_list->is_details_open());
    // Another owner closes it.
    show(m_savings, {a, b}, 0.0);
    EXPECT_FALSE(m_list->is_details_open());

    // On a desktop the window takes its new size when the window manager
    // says so.
    m_list->resize(600, 501);
    ASSERT_TRUE(omtest::wait_until([this] { return m_list->size() == QSize(600, 501); }));
    show(m_cheque, {a, b}, 0.0);
    select(a);
    m_list->display_details();
    EXPECT_TRUE(m_list->details1->isVisible());
    EXPECT_FALSE(m_list->details2->isVisible());
    grab(*m_list, "finance_transaction_list");

    // Closing from the viewer's side has to drop the selection as well, not just hide the viewer.
    m_list->details_closed();
    EXPECT_FALSE(m_list->is_details_open());
    EXPECT_FALSE(m_list->transaction_selected());
}

TEST_F(TransListTest, RowMenuOffersClearForTheOwnersSideOnly)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    const int a = add_expense("A", "", 100, d, m_cheque, m_food)->get_id();
    show(m_cheque, {a}, 5.0);
    select(a);
    QMenu menu;
    m_list->context_requested(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Clear");

    QSignalSpy redraw(m_list.get(), &OmDTransListQt::do_update_display);
    m_list->clear_selected();
    EXPECT_EQ(fin().get_transaction_by_id(a)->get_state(m_cheque), OmDTransaction::E_Cleared);
    EXPECT_EQ(redraw.count(), 1);
    // The second menu is asked for without refilling the list, so its text has to come from the
    // transaction's present state and not from what the row was drawn with. The signal only asks
    // for a redraw, and nothing but the spy is connected to it here.
    QMenu again;
    m_list->context_requested(again);
    ASSERT_EQ(again.actions().size(), 1);
    EXPECT_EQ(again.actions()[0]->text().toStdString(), "Un-Clear");

    // Without an owner no side matches.
    show(-1, {a}, 0.0);
    select(a);
    QMenu none;
    m_list->context_requested(none);
    EXPECT_TRUE(none.actions().isEmpty());
}

TEST_F(TransListTest, DeleteSparesClearedTransactionsAndNoChangesNothing)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    OmDTransaction* cleared = add_expense("Kept", "", 100, d, m_cheque, m_food);
    ASSERT_EQ(m_ririz->edit_object(cleared->get_id(), false, -1), OmErrC_ok);
    cleared->set_state(m_cheque, OmDTransaction::E_Cleared, true);
    ASSERT_EQ(m_ririz->commit_object(cleared->get_id(), "Clear"), OmErrC_ok);
    const int kept = cleared->get_id();
    const int gone = add_expense("Gone", "", 200, d, m_cheque, m_food)->get_id();
    show(m_cheque, {kept, gone}, 0.0);
    // The ids are passed straight to confirm_delete(), so no row has to be selected and no
    // question is asked. One id may not be deleted and the other may, which shows that a refusal
    // does not stop the rest.
    OmIdList ids;
    ids.add(OmId(kept, -1, -1));
    ids.add(OmId(gone, -1, -1));

    QSignalSpy redraw(m_list.get(), &OmDTransListQt::do_update_display);
    // Any work done in spite of No would show up as a missing transaction or as a redraw signal.
    m_list->confirm_delete(OmMessageBox::C_No, ids);
    EXPECT_NE(fin().get_transaction_by_id(gone), nullptr);
    EXPECT_EQ(redraw.count(), 0);

    // The log size is taken before the call so that exactly one new entry can be expected: one
    // refusal for the cleared transaction and no box for the deleted one. The redraw also comes
    // once for the whole set of ids.
    const std::size_t log = OmWidgetMgrQt::test_log().size();
    answer_message("");
    m_list->confirm_delete(OmMessageBox::C_Yes, ids);
    EXPECT_NE(fin().get_transaction_by_id(kept), nullptr);
    EXPECT_EQ(fin().get_transaction_by_id(gone), nullptr);
    EXPECT_EQ(redraw.count(), 1);
    ASSERT_EQ(OmWidgetMgrQt::test_log().size(), log + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("Delete transaction"), std::string::npos);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete transaction");
}

// --- The viewer page ---------------------------------------------------------------------

TEST_F(TransListTest, ViewerButtonsFollowTheSideOfTheOwner)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    OmDTransaction* t = add_expense("Bread", "Bakery <b>", 450, d, m_cheque, m_food);
    OmDEntryViewQt viewer;
    // Without this, isVisible() would be false for both buttons in every case, whatever the page
    // had decided.
    viewer.show();
    // An owner of -1 means none, 0 the account and 1 the budget; the real ids are known only at
    // run time and are filled in below. The state is written on the account's side in each case,
    // so the last case also puts it back to 0 before the steps after the loop.
    struct Case {
        int owner;
        int state;
        bool clear;
        bool unclear;
        bool deletes;
    } cases[] = {
        {-1, 0, false, false, true},
        {0, 0, true, false, true},
        {0, 10, false, true, false},
        {1, 0, true, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_ririz->edit_object(t->get_id(), false, -1), OmErrC_ok);
        t->set_state(m_cheque, c.state, true);
        ASSERT_EQ(m_ririz->commit_object(t->get_id(), "State"), OmErrC_ok);
        const int owner = c.owner < 0 ? -1 : c.owner == 0 ? m_cheque : m_food;
        // The account is set before initialise(), as the page has no other way to learn the owner:
        // initialise() is given only the ririz and the transaction's id.
        OmDTransViewQt::set_account(owner);
        ASSERT_EQ(viewer.initialise(*m_ririz, OmId(t->get_id(), -1, -1), false), OmErrC_ok);
        auto* page = dynamic_cast<OmDTransViewQt*>(viewer.get_page());
        ASSERT_NE(page, nullptr);
        const std::string what = std::to_string(c.owner) + "/" + std::to_string(c.state);
        EXPECT_EQ(page->clearButton->isVisible(), c.clear) << what;
        EXPECT_EQ(page->unclearButton->isVisible(), c.unclear) << what;
        EXPECT_EQ(page->deleteButton->isEnabled(), c.deletes) << what;
        EXPECT_TRUE(page->editButton->isEnabled()) << what;
        // User text is shown as text, never as markup.
        const std::string html = page->detailsField->toHtml().toStdString();
        // The organisation holds "<b>". Had it been read as a tag, toHtml() would return
        // formatting and not the escaped characters.
        EXPECT_NE(html.find("&lt;b&gt;"), std::string::npos) << what;
    }
    grab(viewer, "finance_transaction_view");

    // Now the budget is the owner, so the button has to clear the budget's side and not the
    // account's. The spy is attached after initialise(), when the page exists, and expects the
    // page to close itself once after the action.
    OmDTransViewQt::set_account(m_food);
    ASSERT_EQ(viewer.initialise(*m_ririz, OmId(t->get_id(), -1, -1), false), OmErrC_ok);
    auto* page = dynamic_cast<OmDTransViewQt*>(viewer.get_page());
    ASSERT_NE(page, nullptr);
    QSignalSpy closed(page, &OmWidgetQt::widget_closed);
    page->clear_pressed();
    EXPECT_EQ(t->get_state(m_food), OmDTransaction::E_Cleared);
    EXPECT_EQ(closed.count(), 1);
}

// --- Selection steps ----------------------------------------------------------------------

// A list too small for either viewer opens the transaction in a viewer
// dialog, and its end clears the selection; a narrow list only follows the
// selection once a viewer is open, a wide one opens it on selection unless
// its owner asked it not to.
TEST_F(TransListTest, WhereSelectionsOpenTheirDetails)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    const int a = add_expense("A", "", 100, d, m_cheque, m_food)->get_id();
    const int b = add_expense("B", "", 200, d, m_cheque, m_food)->get_id();
    // Both sizes sit exactly on the limits, where neither built-in viewer opens, so the details
    // have to go to the dialog.
    m_list->resize(600, 500);
    m_list->show();
    show(m_cheque, {a, b}, 0.0);
    select(a);
    const std::size_t before = OmWidgetMgrQt::test_log().size();
    answer_dialog<OmDialogQt>(OmErrC_ok, [](OmDialogQt&) {});
    m_list->display_details();
    ASSERT_EQ(OmWidgetMgrQt::test_log().size(), before + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("OmDEntryViewDlgQt"), std::string::npos)
        << OmWidgetMgrQt::test_log().back();
    // The selection is cleared only after the dialog's end has come through the event loop, so the
    // test waits for it. The 60 seconds are an upper limit; the wait ends as soon as nothing is
    // selected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_list->transaction_selected(); }, 60000))
        << "the dialog's end clears the selection";
    EXPECT_FALSE(m_list->is_details_open());

    // Wide enough to open on selection: more than 1.8 times the columns.
    const int wide = static_cast<int>(1.8 * m_list->minimum_width()) + 700;
    m_list->resize(wide, 400);
    QApplication::processEvents();
    show(m_cheque, {a, b}, 0.0);
    QSignalSpy toolbar(m_list.get(), &OmDTransListQt::do_update_toolbar);
    QSignalSpy selection(m_list.get(), &OmDTransListQt::selection_changed);
    select(b);
    m_list->item_selected();
    EXPECT_TRUE(m_list->details2->isVisible());
    // The spies are attached before select(), so signals from either call count. That is why at
    // least one is asked for and not an exact number.
    EXPECT_GE(toolbar.count(), 1);
    EXPECT_GE(selection.count(), 1);

    // The statement's lists open details only on request.
    ASSERT_EQ(m_list->initialise(*m_ririz, m_savings, {a, b}, 0.0, false, true, false, true, ""),
              OmErrC_ok);
    // The switch to the other owner just before this closes the viewer, as a refill for the same
    // owner would have kept it open. The eighth argument, true here, is what then keeps
    // item_selected() from opening it again.
    ASSERT_EQ(m_list->initialise(*m_ririz, m_cheque, {a, b}, 0.0, false, true, false, true, ""),
              OmErrC_ok);
    ASSERT_EQ(m_list->update_display(), OmErrC_ok);
    EXPECT_FALSE(m_list->is_details_open());
    select(a);
    m_list->item_selected();
    EXPECT_FALSE(m_list->is_details_open());
}

// Multi-select: the ticked rows are the selection, the toolbar hears of
// the mode before the mode's own signal, and clearing the selection ends
// the mode. An action goes to the open viewer.
TEST_F(TransListTest, MultiSelectSignalsAndActionsForTheViewer)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    const int a = add_expense("A", "", 100, d, m_cheque, m_food)->get_id();
    const int b = add_expense("B", "", 200, d, m_cheque, m_food)->get_id();
    show(m_cheque, {a, b}, 0.0);
    // Both signals write into one vector, because two separate spies could count them but not tell
    // which came first. The exact comparison also means that select(), called after the connects,
    // adds no entry.
    std::vector<std::string> heard;
    QObject::connect(m_list.get(), &OmDTransListQt::do_update_toolbar,
                     [&] { heard.push_back("toolbar"); });
    QObject::connect(m_list.get(), &OmDTransListQt::mode_changed, [&] { heard.push_back("mode"); });
    select(a);
    m_list->start_multi_select();
    EXPECT_TRUE(m_list->is_multi_select());
    EXPECT_EQ(heard, (std::vector<std::string>{"toolbar", "mode"}));
    // The ticks are set on a row other than the selected one, so the result shows which of the two
    // get_selected() goes by in this mode.
    m_list->transactionList->m_ticked.clear();
    m_list->transactionList->m_ticked.add(OmId(b, -1, -1));
    ASSERT_EQ(m_list->get_selected().size(), 1);
    EXPECT_EQ(m_list->get_selected()[0].m_id, b) << "the ticked rows, not the selected one";
    m_list->clear_selection();
    EXPECT_FALSE(m_list->is_multi_select());

    // With the viewer open, the list hands the action to it.
    m_list->resize(601, 400);
    m_list->show();
    show(m_cheque, {a, b}, 0.0);
    select(a);
    m_list->display_details();
    ASSERT_TRUE(m_list->is_details_open());
    ASSERT_EQ(m_list->perform_action(2), OmErrC_ok) << last_error();
    EXPECT_EQ(fin().get_transaction_by_id(a)->get_state(m_cheque), OmDTransaction::E_Cleared);
    m_list->close_details();
    EXPECT_FALSE(m_list->is_details_open());
    // The call reports success although no viewer is open, so the return value proves nothing
    // about the transaction. The state is read again to show that it is unchanged.
    EXPECT_EQ(m_list->perform_action(3), OmErrC_ok) << "nothing open: nothing done";
    EXPECT_EQ(fin().get_transaction_by_id(a)->get_state(m_cheque), OmDTransaction::E_Cleared);
}

// Activating a row opens the editor and redisplays whatever the editor
// ended with; the delete question and the refusal name what they are
// about.
TEST_F(TransListTest, EditingRowsAndTheDeleteTexts)
{
    const OmDate d = local(2027, 3, 1, 9, 0, 0);
    const int a = add_expense("A", "", 100, d, m_cheque, m_food)->get_id();
    OmDTransaction* cleared = add_expense("B", "", 200, d, m_cheque, m_food);
    ASSERT_EQ(m_ririz->edit_object(cleared->get_id(), false, -1), OmErrC_ok);
    cleared->set_state(m_cheque, OmDTransaction::E_Cleared, true);
    ASSERT_EQ(m_ririz->commit_object(cleared->get_id(), "Clear"), OmErrC_ok);
    show(m_cheque, {a, cleared->get_id()}, 0.0);
    // The spy is never reset, so the counts below add up: one for each editor and one for the
    // un-clear.
    QSignalSpy redraw(m_list.get(), &OmDTransListQt::do_update_display);
    answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
    m_list->transaction_edited(a);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("OmDEntryEditQt"), std::string::npos);
    EXPECT_EQ(redraw.count(), 1) << "also after Cancel";

    // The row menu's Edit opens the first selected one; its Un-Clear sets
    // the owner's cleared side back to New; its Delete asks about the
    // selection.
    select(cleared->get_id());
    answer_dialog<OmDialogQt>(OmErrC_okCancel, [](OmDialogQt&) {});
    m_list->edit_selected();
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("OmDEntryEditQt"), std::string::npos);
    EXPECT_EQ(redraw.count(), 2);
    m_list->unclear_selected();
    EXPECT_EQ(cleared->get_state(m_cheque), OmDTransaction::E_New);
    EXPECT_EQ(redraw.count(), 3);
    answer_message(OmMessageBox::C_No);
    // The selection made for Edit still holds here. The answer reaches the list through the event
    // loop, hence the processEvents() before the checks.
    m_list->delete_item();
    QApplication::processEvents();
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("Delete Transaction"), std::string::npos);
    EXPECT_NE(fin().get_transaction_by_id(cleared->get_id()), nullptr);
    // The un-clear above left the transaction deletable. It is cleared again because the refusal
    // further down needs a cleared one.
    ASSERT_EQ(m_ririz->edit_object(cleared->get_id(), false, -1), OmErrC_ok);
    cleared->set_state(m_cheque, OmDTransaction::E_Cleared, true);
    ASSERT_EQ(m_ririz->commit_object(cleared->get_id(), "Clear"), OmErrC_ok);

    OmIdList ids;
    ids.add(OmId(cleared->get_id(), -1, -1));
    answer_message(OmMessageBox::C_No);
    // The question is asked even for a cleared transaction. The refusal comes only once Yes
    // reaches confirm_delete(), so both texts can be checked with the same ids.
    ASSERT_EQ(m_list->delete_selected(ids), OmErrC_ok);
    QApplication::processEvents();
    EXPECT_EQ(om_messagebox_test_messages().back(), "Are you sure you want to delete?");
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find("Delete Transaction"), std::string::npos);
    answer_message("");
    m_list->confirm_delete(OmMessageBox::C_Yes, ids);
    EXPECT_EQ(om_messagebox_test_messages().back(),
              "You cannot delete a transaction that is cleared.");
    EXPECT_NE(fin().get_transaction_by_id(cleared->get_id()), nullptr);
}

} // namespace
