// The transaction search: what a text and the options find, the account
// choices, the buttons by mode with their own reasons, and the actions on
// ticked transactions.
#include "finbookfixture.h"

#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"

#include <QCheckBox>
#include <QFrame>

#include <memory>

namespace fintest
{
namespace
{

// Each test opens the dialog through open(), which builds it on the fixture's book and displays it
// once, then drives it through search() or its own slots and reads back the ids in the list.
class FinSearchTest : public FinBookFixture
{
protected:
    void TearDown() override
    {
        // The dialog was built on *m_ririz, so it goes before the fixture takes its own things
        // down.
        m_dialog.reset();
        FinBookFixture::TearDown();
    }
    OmDFinSearchQt& open(const std::string& text, int id)
    {
        m_dialog = std::make_unique<OmDFinSearchQt>(*m_ririz, text, id, nullptr);
        // The unique_ptr owns the dialog; if closing also deleted it, it would be destroyed twice.
        m_dialog->set_delete_close(false);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(m_dialog->update_display(), OmErrC_ok) << last_error();
        return *m_dialog;
    }
    // Goes the way of the search button, so the options ticked at that moment apply. Needs open()
    // first.
    std::vector<int> search(const std::string& text)
    {
        m_dialog->get_search_field()->set_text(text, false);
        m_dialog->search_pressed();
        return shown(*m_dialog->transactionList);
    }
    std::unique_ptr<OmDFinSearchQt> m_dialog;
};

TEST_F(FinSearchTest, TextsAndOptionsFindTransactionsNewestFirst)
{
    OmDFinSearchQt& d = open("", -1);
    // An empty text finds nothing, rather than the whole book.
    EXPECT_EQ(shown(*d.transactionList), std::vector<int>{});
    EXPECT_EQ(search("bread"), std::vector<int>{m_bread});
    EXPECT_EQ(search("roxy"), std::vector<int>{m_cinema});
    EXPECT_EQ(search("4.50"), std::vector<int>{m_bread});
    // A digit inside an amount is no match: the 24.00 of the cinema and the 500.00 of the transfer
    // both contain a 0, and 4.50 above was given in full.
    EXPECT_EQ(search("0"), std::vector<int>{});
    EXPECT_EQ(search("a"), (std::vector<int>{m_transfer, m_cinema, m_bread, m_pay}));
    d.lineCheckBox->setChecked(true);
    // With the line option a part of the text is no longer enough, so "brea" misses Bread, while
    // upper and lower case still count as the same until the case option is ticked too.
    EXPECT_EQ(search("BREAD"), std::vector<int>{m_bread});
    EXPECT_EQ(search("brea"), std::vector<int>{});
    d.caseCheckBox->setChecked(true);
    EXPECT_EQ(search("BREAD"), std::vector<int>{});
    d.lineCheckBox->setChecked(false);
    d.caseCheckBox->setChecked(false);
    // Without locked ones the balanced salary goes.
    d.lockCheckbox->click();
    // Nobody pressed search here: the list was empty after the last one, and Bread is back because
    // the text "BREAD" was searched again with both options off.
    EXPECT_EQ(shown(*d.transactionList), std::vector<int>{m_bread});
    EXPECT_EQ(search("a"), (std::vector<int>{m_transfer, m_cinema, m_bread}));
}

TEST_F(FinSearchTest, AccountChoicesAndLimitingTheSearch)
{
    // Made after the others, so the book's order is not the names' order.
    add_account("Alpha");
    add_budget("Bills");
    OmDFinSearchQt& d = open("a", m_savings);
    std::vector<std::string> choices;
    for (int i = 0; i < d.accountCombo->count(); ++i) {
        choices.push_back(d.accountCombo->itemText(i).toStdString());
    }
    // Accounts by name, a closed one marked " X", then budgets by name.
    EXPECT_EQ(choices, (std::vector<std::string>{"<Any Account/Budget>", "Alpha", "Cheque",
                                                 "Old Card X", "Savings", "Bills", "Food", "Fun"}));
    EXPECT_EQ(d.accountCombo->currentText().toStdString(), "Savings");
    // Of the four transactions that "a" finds in the whole book, the transfer alone has a side in
    // Savings.
    EXPECT_EQ(shown(*d.transactionList), std::vector<int>{m_transfer});
    // Choosing an account searches again at once with the text already there; Cinema is the one
    // paid from the Fun budget.
    d.account_selected(m_fun);
    EXPECT_EQ(shown(*d.transactionList), std::vector<int>{m_cinema});
    // Return in the search field searches again.
    d.get_search_field()->set_text("nothing like it", false);
    QTest::keyClick(d.get_search_field(), Qt::Key_Return);
    EXPECT_EQ(shown(*d.transactionList), std::vector<int>{});
}

TEST_F(FinSearchTest, ButtonsByModeAndTickedActions)
{
    OmDFinSearchQt& d = open("a", m_cheque);
    d.show();
    // The search field and the action buttons take turns: the field shows in the normal mode, the
    // buttons in multi-select.
    EXPECT_TRUE(d.get_button(0)->isHidden());
    EXPECT_FALSE(d.get_search_field()->isHidden());
    d.transactionList->start_multi_select();
    QApplication::processEvents();
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_FALSE(d.get_button(2)->isHidden());
    EXPECT_TRUE(d.get_search_field()->isHidden());
    // Edit stays available with nothing ticked; each button keeps its own tip.
    EXPECT_TRUE(d.get_button(0)->isEnabled());
    EXPECT_FALSE(d.get_button(2)->isEnabled());
    // The row is ticked straight in the inner list's set, so the test calls update_toolbar itself
    // before it reads the buttons.
    d.transactionList->transactionList->m_ticked.add(OmId(m_cinema, -1, -1));
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_TRUE(d.get_button(2)->isEnabled());
    // Cinema is still new on the Cheque side, so it can be cleared but not un-cleared.
    EXPECT_FALSE(d.get_button(3)->isEnabled());
    EXPECT_EQ(d.get_button(2)->toolTip().toStdString(), "Clear the transaction.");
    EXPECT_EQ(d.get_button(3)->toolTip().toStdString(), "Un-Clear the transaction.");
    // Actions carry the number of their button, so 2 is Clear. It acts on the ticked rows and then
    // leaves multi-select.
    ASSERT_EQ(d.perform_action(2), OmErrC_ok) << last_error();
    EXPECT_EQ(trans(m_cinema).get_state(m_cheque), OmDTransaction::E_Cleared);
    EXPECT_FALSE(d.transactionList->is_multi_select());

    // Over any account clearing is not offered.
    d.account_selected(-1);
    d.transactionList->start_multi_select();
    // The transfer is not cleared yet, so a ticked row alone would enable Clear. What disables it
    // is the missing account: a state belongs to one side of a transaction, and -1 names no side.
    d.transactionList->transactionList->m_ticked.add(OmId(m_transfer, -1, -1));
    ASSERT_EQ(d.update_toolbar(), OmErrC_ok);
    EXPECT_FALSE(d.get_button(2)->isEnabled());
}

TEST_F(FinSearchTest, ControlsFoldAndScreenshot)
{
    OmDFinSearchQt& d = open("e", -1);
    d.show();
    grab(d, "finance_search");
    // The same slot folds the search controls away and brings them back.
    d.expand_pressed();
    EXPECT_TRUE(d.searchFrame->isHidden());
    d.expand_pressed();
    EXPECT_FALSE(d.searchFrame->isHidden());
}

} // namespace
} // namespace fintest
