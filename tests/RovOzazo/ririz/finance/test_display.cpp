// The finance display texts and transaction actions: which actions a
// selection allows and what doing them changes, the one-line texts, and
// the lines of the account, budget and transaction summaries.
#include "financetest.h"

#include "LibDate/date/omlocale.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"

namespace
{

using D = OmFinanceDisplay;

class DisplayTest : public FinanceFixture
{
protected:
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
    static OmIdList ids(std::initializer_list<const OmDTransaction*> list)
    {
        OmIdList out;
        for (const OmDTransaction* t : list) {
            out.add(OmId(t == nullptr ? 99999 : t->get_id(), -1, -1));
        }
        return out;
    }
    static int count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    OmDAccount* cheque = nullptr;
    OmDAccount* savings = nullptr;
    OmDBudget* food = nullptr;
    OmDBudget* fun = nullptr;
    std::string m_currency;
};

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
    planned->set_state(s, OmDTransaction::E_Planned, true);
    std::string text;
    EXPECT_TRUE(D::action_available(D::E_Edit, text, *m_ririz, OmIdList(), s));
    EXPECT_EQ(text, "Edit the transaction.");
    EXPECT_FALSE(D::action_available(D::E_Clear, text, *m_ririz, OmIdList(), s));
    EXPECT_EQ(text, "Clear the transaction.");
    EXPECT_TRUE(D::action_available(D::E_Clear, text, *m_ririz, ids({nullptr}), s))
        << "ids that name no transaction are skipped";
    EXPECT_TRUE(D::action_available(D::E_Clear, text, *m_ririz, ids({move}), s));
    EXPECT_FALSE(D::action_available(D::E_Unclear, text, *m_ririz, ids({move}), s));
    EXPECT_TRUE(D::action_available(D::E_Estimate, text, *m_ririz, ids({planned}), s));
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
    const std::string wide = D::account_summary(*m_ririz, c, false);
    EXPECT_NE(wide.find("Cheque"), std::string::npos) << wide;
    EXPECT_NE(wide.find("$123.45"), std::string::npos) << wide;
    EXPECT_EQ(wide.find("Upcoming"), std::string::npos) << wide;
    EXPECT_EQ(count(wide, "<th"), 3) << wide;
    EXPECT_EQ(D::account_summary(*m_ririz, 99999, false), D::transaction_details(*m_ririz, 99999));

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
    food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
    food->set_start(at(2027, 1, 1));
    food->set_limit(cents(40000));
    const std::string limited = D::budget_summary(*m_ririz, food->get_id(), true);
    EXPECT_NE(limited.find("Limit $400.00"), std::string::npos) << limited;
    EXPECT_NE(limited.find("Interval"), std::string::npos) << limited;

    // A bare transaction shows only its amount.
    OmDTransaction* bare = transaction(OmDTransaction::C_Income, 5, at(2027, 1, 2));
    bare->set_summary("");
    bare->set_time(OmDateSlot(OmDate::E_InitBlank));
    const std::string details = D::transaction_details(*m_ririz, bare->get_id());
    EXPECT_NE(details.find("Amount"), std::string::npos) << details;
    EXPECT_NE(details.find("$0.05"), std::string::npos) << details;
    for (const char* absent : {"Description", "Time", "Repeat", "Account", "Budget", "Notes"}) {
        EXPECT_EQ(details.find(absent), std::string::npos) << absent << details;
    }
}

} // namespace
