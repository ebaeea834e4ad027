// The finance display texts and transaction actions: which actions a
// selection allows and what doing them changes, the one-line texts, and
// the lines of the account, budget and transaction summaries.
#include "financetest.h"

#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "common/omtestsettings.h"

#include <string>
#include <vector>

namespace
{

using D = OmFinanceDisplay;

// Checks the texts and HTML pages built by OmFinanceDisplay and the actions it performs on a
// selection of transactions. Each test starts from the two accounts and two budgets made in
// SetUp(), adds its own transactions and passes the ririz with their ids. An action also takes the
// id of the account or budget the selection is seen from, and clearing or un-clearing changes that
// side alone. Page tests search for labels and amounts, and places() with ascending() checks their
// order. The currency symbol lives in the shared locale, so it is replaced for a test and put back
// afterwards.
class DisplayTest : public FinanceFixture
{
protected:
    // The base SetUp() must run first, because the accounts and budgets are made in the ririz it
    // opens. The old currency is saved before it is overwritten; the fixed $ keeps the expected
    // amounts independent of the locale in use.
    void SetUp() override
    {
        FinanceFixture::SetUp();
        m_currency = omlocale()->get_currency();
        omlocale()->set_currency("$");
        cheque = account("Cheque");
        savings = account("Savings");
        food = budget("Food");
        fun = budget("Fun");
    }
    void TearDown() override
    {
        omlocale()->set_currency(m_currency);
        FinanceFixture::TearDown();
    }
    // A null entry stands for the id 99999, which the tests use as an id that names nothing, so a
    // selection can hold an unknown transaction.
    static OmIdList ids(std::initializer_list<const OmDTransaction*> list)
    {
        OmIdList out;
        for (const OmDTransaction* t : list) {
            out.add(OmId(t == nullptr ? 99999 : t->get_id(), -1, -1));
        }
        return out;
    }
    // The search moves on by one character after a hit, so overlapping matches count too: aa is
    // found twice in aaa.
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    // These four come from the manager of m_ririz and are not deleted here; they must not be used
    // once TearDown() has reset the ririz.
    OmDAccount* cheque = nullptr;
    OmDAccount* savings = nullptr;
    OmDBudget* food = nullptr;
    OmDBudget* fun = nullptr;
    std::string m_currency;
};

// An expense names its account and budget after From, an income after To. The income here has no
// budget, yet the slash stays. A transfer names both sides with no leading word.
TEST_F(DisplayTest, OneLineTexts)
{
    const int c = cheque->get_id();
    OmDTransaction* expense =
        transaction(OmDTransaction::C_Expense, 100, at(2027, 1, 2), c, -1, food->get_id());
    OmDTransaction* income = transaction(OmDTransaction::C_Income, 100, at(2027, 1, 2), -1, c);
    OmDTransaction* move =
        transaction(OmDTransaction::C_AccountTransfer, 100, at(2027, 1, 2), c, savings->get_id());
    OmDTransaction* shift = transaction(OmDTransaction::C_BudgetTransfer, 100, at(2027, 1, 2), -1,
                                        -1, food->get_id(), fun->get_id());
    EXPECT_EQ(D::account_budget_details(*m_ririz, *expense), "From Cheque/Food");
    EXPECT_EQ(D::account_budget_details(*m_ririz, *income), "To Cheque/");
    EXPECT_EQ(D::account_budget_details(*m_ririz, *move), "Cheque to Savings");
    EXPECT_EQ(D::account_budget_details(*m_ririz, *shift), "Food to Fun");
    // The state is given as a number: 0 adds nothing, 10 adds Cleared and 20 adds Locked. The id
    // may be that of an account or a budget, and an unknown id gives an empty text.
    EXPECT_EQ(D::account_state(*m_ririz, c, 0), "Cheque");
    EXPECT_EQ(D::account_state(*m_ririz, c, 10), "Cheque (Cleared)");
    EXPECT_EQ(D::account_state(*m_ririz, food->get_id(), 20), "Food (Locked)");
    EXPECT_EQ(D::account_state(*m_ririz, 99999, 10), "");
}

TEST_F(DisplayTest, ActionsOnASelection)
{
    const int c = cheque->get_id();
    const int s = savings->get_id();
    OmDTransaction* move =
        transaction(OmDTransaction::C_AccountTransfer, 100, at(2027, 1, 2), c, s);
    OmDTransaction* other = transaction(OmDTransaction::C_Income, 100, at(2027, 1, 2), -1, c);
    OmDTransaction* planned = transaction(OmDTransaction::C_Income, 100, at(2027, 1, 2), -1, s);
    // Planned marks this side as an estimate, which is the state E_Estimate takes off.
    planned->set_state(s, OmDTransaction::E_Planned, true);
    std::string text;
    // An empty selection allows Edit but not Clear. The description is filled in whether or not
    // the action is allowed.
    EXPECT_TRUE(D::action_available(D::E_Edit, text, *m_ririz, OmIdList(), s));
    EXPECT_EQ(text, "Edit the transaction.");
    EXPECT_FALSE(D::action_available(D::E_Clear, text, *m_ririz, OmIdList(), s));
    EXPECT_EQ(text, "Clear the transaction.");
    EXPECT_TRUE(D::action_available(D::E_Clear, text, *m_ririz, ids({nullptr}), s))
        << "ids that name no transaction are skipped";
    EXPECT_TRUE(D::action_available(D::E_Clear, text, *m_ririz, ids({move}), s));
    // Un-clearing needs a side that is already cleared, and the move has not been cleared yet.
    EXPECT_FALSE(D::action_available(D::E_Unclear, text, *m_ririz, ids({move}), s));
    EXPECT_TRUE(D::action_available(D::E_Estimate, text, *m_ririz, ids({planned}), s));
    // One transaction that does not qualify is enough to refuse the whole selection.
    EXPECT_FALSE(D::action_available(D::E_Estimate, text, *m_ririz, ids({planned, move}), s));
    EXPECT_EQ(text, "Mark as not an estimate.");

    // Clearing from the receiving account clears only its side; a transaction
    // of another account is left alone.
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Clear, ids({move, other}), s), OmErrC_ok);
    EXPECT_EQ(move->get_state(s), 10);
    EXPECT_EQ(move->get_state(c), 0);
    EXPECT_EQ(other->get_state(c), 0);
    EXPECT_TRUE(D::action_available(D::E_Unclear, text, *m_ririz, ids({move}), s));
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Unclear, ids({move}), s), OmErrC_ok);
    EXPECT_EQ(move->get_state(s), 0);

    // The estimate is taken off only where the side is Planned.
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Estimate, ids({planned, move}), s), OmErrC_ok);
    EXPECT_EQ(planned->get_state(s), 0);
    // Paid is offered only while the transaction is unpaid, so it is made unpaid first; once the
    // action has run the offer is gone.
    other->set_paid(false);
    EXPECT_TRUE(D::action_available(D::E_Paid, text, *m_ririz, ids({other}), c));
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Paid, ids({other}), c), OmErrC_ok);
    EXPECT_TRUE(other->get_paid());
    EXPECT_FALSE(D::action_available(D::E_Paid, text, *m_ririz, ids({other}), c));
}

TEST_F(DisplayTest, Summaries)
{
    const int c = cheque->get_id();
    transaction(OmDTransaction::C_Income, 12345, at(2027, 1, 2), -1, c);
    // The test makes no recalculate() call of its own, yet the page must show the income just
    // added.
    const std::string wide = D::account_summary(*m_ririz, c, false);
    EXPECT_NE(wide.find("Cheque"), std::string::npos) << wide;
    EXPECT_NE(wide.find("$123.45"), std::string::npos) << wide;
    EXPECT_EQ(wide.find("Upcoming"), std::string::npos) << wide;
    EXPECT_EQ(count(wide, "<th"), 3) << wide;
    // An unknown account gives the same page as an unknown transaction.
    EXPECT_EQ(D::account_summary(*m_ririz, 99999, false), D::transaction_details(*m_ririz, 99999));

    // The limit of 200.00 lies above the balance of 123.45, which brings the warning text. The
    // expense of 2 February lies after the clock, which brings the Upcoming line.
    cheque->set_limit(cents(20000));
    transaction(OmDTransaction::C_Expense, 100, at(2027, 2, 2), c);
    const std::string narrow = D::account_summary(*m_ririz, c, true);
    EXPECT_NE(narrow.find("Upcoming"), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("The account balance is below the limit of $200.00. Edit account to "
                          "set limit."),
              std::string::npos)
        << narrow;

    // No interval: no budget and no interval line; a breakdown equal to the
    // balance is not shown.
    const std::string plain = D::budget_summary(*m_ririz, food->get_id(), false);
    for (const char* absent : {"Budget\n", "Interval", "Limit"}) {
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent << plain;
    }
    // The same budget shows its Interval and Limit texts once it has a monthly interval; a limit
    // counts only together with one.
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(at(2027, 1, 1));
    food->set_limit(cents(40000));
    const std::string limited = D::budget_summary(*m_ririz, food->get_id(), true);
    EXPECT_NE(limited.find("Limit $400.00"), std::string::npos) << limited;
    EXPECT_NE(limited.find("Interval"), std::string::npos) << limited;

    // A bare transaction shows only its amount.
    OmDTransaction* bare = transaction(OmDTransaction::C_Income, 5, at(2027, 1, 2));
    // The transaction() helper fills in a summary and a time, so both are blanked here to make
    // their lines disappear.
    bare->set_summary("");
    bare->set_time(OmDateSlot(OmDate::E_InitBlank));
    const std::string details = D::transaction_details(*m_ririz, bare->get_id());
    EXPECT_NE(details.find("Amount"), std::string::npos) << details;
    EXPECT_NE(details.find("$0.05"), std::string::npos) << details;
    for (const char* absent : {"Description", "Time", "Repeat", "Account", "Budget", "Notes"}) {
        EXPECT_EQ(details.find(absent), std::string::npos) << absent << details;
    }
}

// The position of each label in a page, in the order given; npos for one
// missing.
std::vector<std::size_t> places(const std::string& page, const std::vector<std::string>& labels)
{
    std::vector<std::size_t> out;
    // Each label is searched from the start of the page, so its first occurrence counts, even one
    // inside another text.
    for (const std::string& label : labels) {
        out.push_back(page.find(label));
    }
    return out;
}

// True when every label was found and each stands strictly after the one before. The test for npos
// is needed because it is the largest possible position and would pass as ascending at the end of
// the list. An empty list passes.
bool ascending(const std::vector<std::size_t>& at)
{
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (at[i] == std::string::npos || (i > 0 && at[i] <= at[i - 1])) {
            return false;
        }
    }
    return true;
}

// Every line a transaction can have, in its order: a rolled-over copy of a
// monthly template names the template with a link to its id, and each side
// shows its own state.
TEST_F(DisplayTest, TransactionDetailsLinesInOrder)
{
    // The clock moves to 15 March, past the template's date of 1 February, so that the
    // recalculation has monthly copies to make.
    set_now(ririz_clock_at(2027, 3, 15, 10, 0));
    const int c = cheque->get_id();
    OmDTransaction* rent =
        transaction(OmDTransaction::C_Expense, 50000, at(2027, 2, 1), c, -1, food->get_id());
    rent->set_summary("Rent");
    rent->set_organisation("Landlord");
    rent->set_text("Flat 2");
    ASSERT_EQ(rent->edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
    rent->edit_repeat().initialise(rent);
    // The end date is what gives the template its Until line.
    rent->edit_repeat().set_range_end(at(2027, 12, 31), true);
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    OmDTransaction* copy = nullptr;
    // A copy is known by its linked repeat, which holds the template's id; the first one found is
    // enough. The assertion after the loop ends the test before a null pointer could be used.
    for (int i = 0; i < fin().get_ntransactions(); ++i) {
        OmDTransaction* t = fin().get_transaction_by_index(i);
        if (t->get_linked_repeat() == rent->get_id()) {
            copy = t;
            break;
        }
    }
    ASSERT_NE(copy, nullptr);
    // Only the account side is cleared, so the state belongs in the Cheque line and not in the
    // Food line.
    copy->set_state(c, OmDTransaction::E_Cleared, true);

    const std::string of_template = D::transaction_details(*m_ririz, rent->get_id());
    EXPECT_TRUE(
        ascending(places(of_template, {"Description", "Rent", "Organisation", "Landlord", "Time",
                                       "Repeat", "Until", "Amount", "$500.00", "From Account",
                                       "Cheque", "From Budget", "Food", "Notes", "Flat 2"})))
        << of_template;
    EXPECT_EQ(of_template.find("Repeat Of"), std::string::npos) << of_template;
    EXPECT_NE(of_template.find(rent->get_time().to_string("%C")), std::string::npos);
    EXPECT_NE(of_template.find(at(2027, 12, 31).to_string("%C")), std::string::npos);

    const std::string of_copy = D::transaction_details(*m_ririz, copy->get_id());
    EXPECT_TRUE(ascending(places(of_copy, {"Description", "Repeat Of", "Amount", "From Account",
                                           "Cheque (Cleared)", "From Budget", "Food"})))
        << of_copy;
    EXPECT_NE(of_copy.find("href=\"" + std::to_string(rent->get_id()) + "\""), std::string::npos)
        << "the template's id is the link target: " << of_copy;
    EXPECT_EQ(of_copy.find("To Account"), std::string::npos);
    // The label is searched together with the start of the tag after it, since Repeat alone would
    // also match Repeat Of.
    EXPECT_EQ(of_copy.find("Repeat<"), std::string::npos) << "a copy does not repeat";
}

// The budget summary: each line that applies takes the next column (wide)
// or row (narrow), the breakdown under the setting's label.
TEST_F(DisplayTest, BudgetSummaryLinesInOrder)
{
    TestSettings settings;
    // The value of this setting is also the label expected above the breakdown figure.
    omparam()->set_system_value(D::C_BudgetBreakdown, "Monthly by month");
    const int c = cheque->get_id();
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(at(2026, 12, 1));
    food->set_limit(cents(40000));
    // The three expenses give the lines different amounts: 100.00 in December is cleared, 25.00
    // falls in the current month and 40.00 lies ahead. The balance is -100.00 - 25.00 = -125.00,
    // while the breakdown for January alone is -25.00.
    transaction(OmDTransaction::C_Expense, 10000, at(2026, 12, 20), c, -1, food->get_id())
        ->set_state(food->get_id(), OmDTransaction::E_Cleared, true);
    transaction(OmDTransaction::C_Expense, 2500, at(2027, 1, 3), c, -1, food->get_id());
    transaction(OmDTransaction::C_Expense, 4000, at(2027, 2, 3), c, -1, food->get_id());
    ASSERT_EQ(recalculate(), OmErrC_ok);
    // A breakdown equal to the balance is left off the page, so the search below needs the two to
    // differ.
    ASSERT_NE(food->get_breakdown(), food->get_balance());
    // Read after the recalculation, which sets the current interval. Months counted from 1
    // December put the clock's 4 January into the interval that starts on 1 January.
    const std::string interval = food->get_current_interval().m_start.to_string("%D") + " to " +
                                 food->get_current_interval().m_end.to_string("%D");
    EXPECT_EQ(food->get_current_interval().m_start, at(2027, 1, 1));
    // The figure of this interval followed by the limit. Searching for both together keeps the
    // search from stopping at the breakdown, which also reads $-25.00.
    const std::string budget_text = "$-25.00 Limit $400.00";
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        const std::string page = D::budget_summary(*m_ririz, food->get_id(), narrow);
        EXPECT_TRUE(ascending(places(page, {"Food", "Balance", "$-125.00", "Monthly by month",
                                            "$-25.00", "Cleared", "$-100.00", "Upcoming", "$-40.00",
                                            "Budget", budget_text, "Interval", interval})))
            << page;
        // The wide page has seven headings: name, balance, breakdown, cleared, upcoming, budget
        // and interval. The narrow page has two.
        EXPECT_EQ(count(page, "<th"), narrow ? 2 : 7) << page;
    }
}

// The actions on budget sides, deletions and estimates; an action id the
// table does not hold leaves the description and passes every transaction.
TEST_F(DisplayTest, ActionsOnBudgetSidesDeletionsAndOtherIds)
{
    const int c = cheque->get_id();
    const int f = food->get_id();
    OmDTransaction* shift = transaction(OmDTransaction::C_BudgetTransfer, 100, at(2027, 1, 2), -1,
                                        -1, f, fun->get_id());
    OmDTransaction* spent = transaction(OmDTransaction::C_Expense, 100, at(2027, 1, 2), c, -1, f);
    // A preset text shows whether the call wrote a description.
    std::string text = "kept";
    EXPECT_TRUE(D::action_available(9, text, *m_ririz, ids({shift}), f));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(D::action_available(D::E_Delete, text, *m_ririz, ids({shift, spent}), f));
    EXPECT_EQ(text, "Delete the transaction.");
    // The transfer and the expense each have one side in Food; those two sides go to 10, and the
    // other budget and the account stay at 0.
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Clear, ids({shift, spent}), f), OmErrC_ok);
    EXPECT_EQ(shift->get_state(f), 10);
    EXPECT_EQ(shift->get_state(fun->get_id()), 0);
    EXPECT_EQ(spent->get_state(f), 10);
    EXPECT_EQ(spent->get_state(c), 0) << "the account side is another's";
    EXPECT_TRUE(D::action_available(D::E_Unclear, text, *m_ririz, ids({shift, spent}), f));
    EXPECT_EQ(text, "Un-Clear the transaction.");
    // A side that is already cleared cannot be cleared again.
    EXPECT_FALSE(D::action_available(D::E_Clear, text, *m_ririz, ids({shift}), f));

    // A cleared account side forbids deleting; the refusal is not passed on.
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Clear, ids({spent}), c), OmErrC_ok);
    EXPECT_EQ(spent->get_state(c), 10);
    // Seen from Cheque, the cleared expense alone is enough to refuse deleting both.
    EXPECT_FALSE(D::action_available(D::E_Delete, text, *m_ririz, ids({shift, spent}), c));
    ASSERT_EQ(D::perform_action(*m_ririz, D::E_Unclear, ids({shift, spent}), f), OmErrC_ok);
    EXPECT_EQ(shift->get_state(f), 0);
    EXPECT_EQ(spent->get_state(f), 0);
    EXPECT_EQ(spent->get_state(c), 10) << "the budget's un-clear leaves the account side";
    // Nothing to do for edit, delete or an unknown id.
    for (const int action : {static_cast<int>(D::E_Edit), static_cast<int>(D::E_Delete), 9}) {
        // These actions report success and change nothing: after Delete the transaction can still
        // be looked up and its account side is still 10.
        ASSERT_EQ(D::perform_action(*m_ririz, action, ids({spent}), c), OmErrC_ok);
    }
    EXPECT_NE(fin().get_transaction_by_id(spent->get_id()), nullptr);
    EXPECT_EQ(spent->get_state(c), 10);
}

// Names, descriptions and notes are shown as text, never as markup.
TEST_F(DisplayTest, UserTextIsShownAsText)
{
    // The account's name appears on all three pages, so one search for its escaped form serves
    // them all.
    cheque->set_name("<b>Cheque</b> & Co");
    OmDTransaction* t =
        transaction(OmDTransaction::C_Income, 100, at(2027, 1, 2), -1, cheque->get_id());
    t->set_summary("<script>alert(1)</script>");
    t->set_text("<a href=\"x\">notes</a>");
    for (const std::string& page : {D::transaction_details(*m_ririz, t->get_id()),
                                    D::account_summary(*m_ririz, cheque->get_id(), false),
                                    D::account_summary(*m_ririz, cheque->get_id(), true)}) {
        EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
        EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
        // The search includes the href typed into the notes, because a details page can hold a
        // link of its own, as the Repeat Of line does.
        EXPECT_EQ(page.find("<a href=\"x\""), std::string::npos) << page;
        // The escaped name must be there; otherwise a page that dropped the name altogether would
        // pass the searches above.
        EXPECT_NE(page.find("&lt;b&gt;"), std::string::npos) << page;
    }
}

} // namespace
