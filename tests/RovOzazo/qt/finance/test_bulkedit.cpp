// The bulk change dialog: the choices a selection offers, the warning and
// question counts, which sides a confirmed change touches, and dates and
// amounts typed for a whole selection.
#include "../ririzscreenfixture.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/finance/omdfinbulkeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"

namespace
{

using ririztest::RirizScreenFixture;

// Gives each test three $12.50 expenses dated 1 to 3 March 2027, all from Cheque and charged to
// Food, with Savings as an unused target. A test opens the bulk dialog on their ids, picks a
// choice, types or selects the new value, then asks for the question text or confirms, and checks
// the transactions directly. Confirming goes through confirm_apply with the answer as its
// argument, so no message box has to be answered.
class BulkEditTest : public RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        omlocale()->set_currency("$");
        omlocale()->set_groupsep(",");
        omlocale()->set_decimal(".");
        // The accounts and the budget come first because the transactions below store their ids.
        m_cheque = add_account("Cheque");
        m_savings = add_account("Savings");
        m_food = add_budget("Food");
        for (int i = 0; i < 3; ++i) {
            OmDTransaction* t = nullptr;
            ASSERT_EQ(fin().create_transaction(t, OmDTransaction::C_Expense), OmErrC_ok);
            t->set_summary("Bread");
            t->set_amount(OmMoney::from_cents(1250));
            t->set_time(OmDateSlot(local(2027, 3, 1 + i, 9, 0, 0)));
            t->set_fromaccount(m_cheque);
            t->set_frombudget(m_food);
            // m_ids and m_t are filled together, so entry i of both means the same transaction.
            m_ids.add(t->get_id(), -1, -1);
            m_t.push_back(t);
        }
    }
    OmFinanceMgr& fin() { return m_ririz->fin(); }
    // Returns the id and not the object, since ids are what transactions and combo entries hold.
    // The name is set without opening an edit, so there is nothing to commit.
    int add_account(const std::string& name)
    {
        OmDAccount* a = nullptr;
        EXPECT_EQ(fin().create_account(a), OmErrC_ok);
        a->set_name(name);
        return a->get_id();
    }
    int add_budget(const std::string& name)
    {
        OmDBudget* b = nullptr;
        EXPECT_EQ(fin().create_budget(b), OmErrC_ok);
        b->set_name(name);
        return b->get_id();
    }
    // Lists the entries in the order of the combo, including the "<Please Select>" line, so a
    // comparison checks order as well as content.
    static std::vector<std::string> choices(const OmDFinBulkEditQt& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.changeCombo->count(); ++i) {
            out.push_back(d.changeCombo->itemText(i).toStdString());
        }
        return out;
    }
    // On a combo that is not editable, setCurrentText does nothing when the text is not in the
    // list. The check turns a choice that is not offered into a failure here instead of a
    // confusing one later.
    static void choose(OmDFinBulkEditQt& d, const char* choice)
    {
        d.changeCombo->setCurrentText(choice);
        ASSERT_EQ(d.changeCombo->get_text(), choice);
    }

    int m_cheque = -1;
    int m_savings = -1;
    int m_food = -1;
    OmIdList m_ids;
    std::vector<OmDTransaction*> m_t;
};

TEST_F(BulkEditTest, AnEmptySelectionOpensNothing)
{
    // Nothing selected counts as success and not as a warning; the empty log shows that no dialog
    // or message came up.
    EXPECT_EQ(OmDFinBulkEditQt::start(*m_ririz, OmIdList(), OmSlotQt(), nullptr), OmErrC_ok);
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

TEST_F(BulkEditTest, ALockedSideNarrowsTheChoicesCountsAndChanges)
{
    // Locks the Cheque side of the third transaction. The amount and the account of that side can
    // then no longer change, so both choices below cover 2 of the 3.
    ASSERT_EQ(m_t[2]->set_state(m_cheque, 10, true), OmErrC_ok);
    OmDFinBulkEditQt d(*m_ririz, m_ids, nullptr);
    // Qt reports a child as visible only when its window is shown, so the isVisible checks need
    // this.
    d.show();
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    // The expenses have only a from side, so "To Account" and "To Budget" are not offered.
    EXPECT_EQ(choices(d), (std::vector<std::string>{"<Please Select>", "Description",
                                                    "Organisation", "Date", "Amount", "Account",
                                                    "From Account", "Budget", "From Budget"}));
    EXPECT_FALSE(d.warningText->isVisible());

    choose(d, "Amount");
    EXPECT_TRUE(d.fromField->isVisible());
    // The selected amounts are all 1250 cents, and the field shows that common value.
    EXPECT_EQ(d.fromField->get_text(), "$12.50");
    EXPECT_TRUE(d.warningText->isVisible());
    EXPECT_EQ(d.warningText->text().toStdString(),
              "Only 2 out of 3 will be change (the rest are locked).");
    // Typed for the picture; the choice moves on before anything is confirmed, so this amount is
    // not applied.
    d.toField->set_text("$9.99", false);
    QApplication::processEvents();
    guitest::save_screenshot(d, "finance_bulk_change");

    choose(d, "From Account");
    EXPECT_FALSE(d.fromLabel->isVisible());
    EXPECT_TRUE(d.toCombo->isVisible());
    // The combo starts on the account the transactions share, so a target has to be picked before
    // the change means anything.
    EXPECT_EQ(d.toCombo->get_current_id(), OmId(m_cheque, -1, -1));
    d.toCombo->set_current_id(OmId(m_savings, -1, -1));
    std::string question;
    ASSERT_EQ(d.question_text(question), OmErrC_ok);
    EXPECT_EQ(question,
              "Are you sure you want to change From Account to \"Savings\" for 2 transactions?");
    // Cancel must leave both the transactions and the dialog as they were, so the same dialog can
    // still be confirmed below.
    d.confirm_apply(OmMessageBox::C_Cancel);
    EXPECT_EQ(m_t[0]->get_fromaccount(), m_cheque);
    EXPECT_FALSE(d.is_closing());
    d.confirm_apply(OmMessageBox::C_Ok);
    EXPECT_TRUE(d.is_closing());
    EXPECT_EQ(m_t[0]->get_fromaccount(), m_savings);
    EXPECT_EQ(m_t[1]->get_fromaccount(), m_savings);
    // The locked transaction keeps its account although it was part of the selection.
    EXPECT_EQ(m_t[2]->get_fromaccount(), m_cheque);
}

// Transfers have both sides: each side's change names its side and the
// transactions that have it.
TEST_F(BulkEditTest, ASideChangeNamesItsSide)
{
    const int fun = add_budget("Fun");
    // A list of its own, so the expenses from the set-up stay out of the counts.
    OmIdList transfers;
    for (int i = 0; i < 2; ++i) {
        OmDTransaction* t = nullptr;
        ASSERT_EQ(fin().create_transaction(t, OmDTransaction::C_AccountTransfer), OmErrC_ok);
        t->set_summary("Move");
        t->set_amount(OmMoney::from_cents(500));
        t->set_time(OmDateSlot(local(2027, 3, 10 + i, 9, 0, 0)));
        t->set_fromaccount(m_cheque);
        t->set_toaccount(m_savings);
        t->set_frombudget(m_food);
        t->set_tobudget(fun);
        transfers.add(t->get_id(), -1, -1);
    }
    OmDFinBulkEditQt d(*m_ririz, transfers, nullptr);
    d.show();
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    // Each target is what the transfers hold on the opposite side, so it differs from the current
    // value of the side being changed. Only the question is asked and nothing is applied, so the
    // rows do not affect each other.
    const struct {
        const char* choice;
        int target;
        const char* question;
    } cases[] = {
        {"To Account", m_cheque,
         "Are you sure you want to change To Account to \"Cheque\" for 2 transactions?"},
        {"From Account", m_savings,
         "Are you sure you want to change From Account to \"Savings\" for 2 transactions?"},
        {"To Budget", m_food,
         "Are you sure you want to change To Budget to \"Food\" for 2 transactions?"},
        {"From Budget", fun,
         "Are you sure you want to change From Budget to \"Fun\" for 2 transactions?"},
    };
    for (const auto& c : cases) {
        choose(d, c.choice);
        d.toCombo->set_current_id(OmId(c.target, -1, -1));
        std::string question;
        ASSERT_EQ(d.question_text(question), OmErrC_ok) << c.choice;
        EXPECT_EQ(question, c.question);
    }
}

TEST_F(BulkEditTest, DatesAndAmountsAreReadThroughTheLocaleOrRefused)
{
    // The currency stays "$" for all rows, which is why "€7,25" is refused even with a comma as
    // decimal sign. An empty amount is refused too, although OmFinMoneyQt::read takes empty text
    // as zero: clearing the field must not set a whole selection to nothing. The cents column
    // counts only for rows that are ok.
    struct Case {
        const char* choice;
        const char* decimal;
        const char* group;
        const char* typed;
        bool ok;
        long long cents;
    } cases[] = {
        {"Amount", ".", ",", "$1,234.50", true, 123450},
        {"Amount", ",", ".", "1,50", true, 150},
        {"Amount", ",", ".", "€7,25", false, 0},
        {"Amount", ".", ",", "abc", false, 0},
        {"Amount", ".", ",", "", false, 0},
        {"Date", ".", ",", "no such day", false, 0},
        {"Date", ".", ",", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the dialog is built, so that it works in the row's locale from the start.
        omlocale()->set_decimal(c.decimal);
        omlocale()->set_groupsep(c.group);
        OmDFinBulkEditQt d(*m_ririz, m_ids, nullptr);
        choose(d, c.choice);
        d.toField->set_text(c.typed, false);
        std::string question;
        EXPECT_EQ(isomwarn(d.question_text(question)), !c.ok);
        // Confirms even after the question was refused, so the apply step has to reject the text
        // by itself and stay open.
        d.confirm_apply(OmMessageBox::C_Ok);
        EXPECT_EQ(d.is_closing(), c.ok);
        for (const OmDTransaction* t : m_t) {
            EXPECT_EQ(t->get_amount().cents(), c.ok ? c.cents : 1250);
            // An unreadable date must not reach a transaction as an invalid one.
            EXPECT_TRUE(t->get_date().is_ok());
        }
        if (c.ok) {
            for (OmDTransaction* t : m_t) {
                // Puts back the starting amount, because the refused rows expect to find 1250
                // cents untouched.
                t->set_amount(OmMoney::from_cents(1250));
            }
        }
    }
}

// A date or amount that cannot be read is shown to the user as the reader
// says it, never as "Internal program error.", whether OK or the
// confirmation meets it; no transaction changes and the dialog stays.
TEST_F(BulkEditTest, AnUnreadableValueIsShownToTheUserAndChangesNothing)
{
    ririztest::ShownErrors shown;
    const struct {
        const char* choice;
        const char* typed;
        const char* text;
    } cases[] = {
        {"Date", "31 Feb 2027", "\"31 Feb 2027\" is not a date."},
        {"Date", "Apr 31, 2027", "\"Apr 31, 2027\" is not a date."},
        {"Amount", "abc", "\"abc\" is not an amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The dates are kept as text from before the attempt and compared in the same format
        // afterwards.
        std::vector<std::string> dates;
        for (const OmDTransaction* t : m_t) {
            dates.push_back(t->get_date().to_string("%C"));
        }
        OmDFinBulkEditQt d(*m_ririz, m_ids, nullptr);
        choose(d, c.choice);
        d.toField->set_text(c.typed, false);
        // The log keeps growing over the rows, so its size is noted here and compared after OK. An
        // unreadable value must be reported before any question is asked.
        const std::size_t asked = OmWidgetMgrQt::test_log().size();
        d.ok_pressed();
        EXPECT_EQ(shown.take(), std::vector<std::string>{c.text});
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), asked) << "no question follows";
        // Skips the question and goes straight to applying, which must show the same message once
        // more. The take() above has already emptied the list, so exactly one entry is expected
        // again.
        d.confirm_apply(OmMessageBox::C_Ok);
        EXPECT_EQ(shown.take(), std::vector<std::string>{c.text});
        EXPECT_FALSE(d.is_closing());
        for (std::size_t i = 0; i < m_t.size(); ++i) {
            EXPECT_EQ(m_t[i]->get_date().to_string("%C"), dates[i]);
            EXPECT_EQ(m_t[i]->get_amount().cents(), 1250);
        }
    }
}

TEST_F(BulkEditTest, AReadableDateIsWrittenAndNamedInTheQuestion)
{
    OmDFinBulkEditQt d(*m_ririz, m_ids, nullptr);
    choose(d, "Date");
    d.toField->set_text("5 April 2027", false);
    // Read with the same function the expected value depends on in the budget tests, so the check
    // does not rely on a fixed number for the date.
    const OmDate want = OmDateUtils::read_date("5 April 2027", nullptr, nullptr);
    std::string question;
    ASSERT_EQ(d.question_text(question), OmErrC_ok);
    // No transaction is locked here, so the question counts all 3, and the date in it is the one
    // that was understood, written out again, not the text as typed.
    EXPECT_EQ(question, "Are you sure you want to change date to \"" + want.to_string("%D %T") +
                            "\" for 3 transactions?");
    d.confirm_apply(OmMessageBox::C_Ok);
    for (const OmDTransaction* t : m_t) {
        EXPECT_EQ(t->get_date(), want);
    }
}

} // namespace
