// The account and budget edit dialogs: what they show, what OK, Cancel,
// Close/Reopen and Delete leave in the ririz, and money and dates typed
// through the locale.
#include "../ririzscreenfixture.h"

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdaccounteditqt.h"
#include "RovOzazo/qt/finance/omdbudgeteditqt.h"
#include "RovOzazo/qt/finance/omfinmoneyqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"

#include <QGroupBox>
#include <QSpinBox>

namespace
{

using ririztest::ResultRecorder;
using ririztest::RirizScreenFixture;

// Drives the account and budget dialogs the way a user would: it types into their public fields,
// presses a button or calls its handler, then checks the objects inside m_ririz. Tests that go
// through create_account, create_budget or start_edit first queue an answer with answer_dialog and
// read the outcome from m_recorder. Tests that build the dialog themselves must call edit_object
// first, because the dialog works on an edit that is already open.
class FinanceEditTest : public RirizScreenFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, and then the money locale is set again for each test,
        // because tests here switch it. Amounts such as "$1,500.25" rely on these three values
        // unless a test sets its own.
        RirizScreenFixture::SetUp();
        set_locale("$", ",", ".");
    }
    static void set_locale(const char* currency, const char* group, const char* decimal)
    {
        omlocale()->set_currency(currency);
        omlocale()->set_groupsep(group);
        omlocale()->set_decimal(decimal);
    }
    // The leading 1 is the prefix that Qt's SLOT() macro puts before a slot signature. The text is
    // matched at run time, so a misspelt signature would still compile but leave m_recorder
    // without results.
    OmSlotQt slot() { return OmSlotQt(&m_recorder, "1finished(int)"); }
    OmFinanceMgr& fin() { return m_ririz->fin(); }

    // Creates, edits, names and commits in that order, so the caller gets an account with no edit
    // open and must call edit_object again before changing it. The checks are EXPECT_ because
    // gtest's ASSERT_ macros need a function that returns void. The pointer stays valid until the
    // account is removed from the ririz; callers do not delete it.
    OmDAccount* add_account(const std::string& name)
    {
        OmDAccount* a = nullptr;
        EXPECT_EQ(fin().create_account(a), OmErrC_ok) << last_error();
        // The second argument is true for an object that was just created and false for one that
        // already exists. It matters on cancel: BudgetDateTest cancels an edit opened with true,
        // and no budget is left.
        EXPECT_EQ(m_ririz->edit_object(a->get_id(), true, -1), OmErrC_ok) << last_error();
        a->set_name(name);
        EXPECT_EQ(m_ririz->commit_object(a->get_id(), "Add"), OmErrC_ok) << last_error();
        return a;
    }
    // Follows the same create, edit, name and commit steps as add_account, so the budget also
    // comes back with no edit open, no interval typed and no limit typed.
    OmDBudget* add_budget(const std::string& name)
    {
        OmDBudget* b = nullptr;
        EXPECT_EQ(fin().create_budget(b), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(b->get_id(), true, -1), OmErrC_ok) << last_error();
        b->set_name(name);
        EXPECT_EQ(m_ririz->commit_object(b->get_id(), "Add"), OmErrC_ok) << last_error();
        return b;
    }
    // An expense from the account, charged to the budget, in the New state.
    void add_expense(int account, int budget, long long cents)
    {
        OmDTransaction* t = nullptr;
        ASSERT_EQ(fin().create_transaction(t, OmDTransaction::C_Expense), OmErrC_ok);
        ASSERT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok) << last_error();
        t->set_summary("Bread");
        t->set_amount(OmMoney::from_cents(cents));
        t->set_time(OmDateSlot(local(2027, 3, 1, 9, 0, 0)));
        // This reference is what makes an account count as used: in the close test the account
        // with an expense can be neither deleted nor closed, while the one without can be both.
        t->set_fromaccount(account);
        t->set_frombudget(budget);
        ASSERT_EQ(m_ririz->commit_object(t->get_id(), "Add"), OmErrC_ok) << last_error();
    }
    static void grab(QWidget& w, const char* name)
    {
        // The widget has to be shown and the pending events handled before the picture is taken,
        // since Qt lays out and paints from the event loop.
        w.show();
        QApplication::processEvents();
        guitest::save_screenshot(w, name);
    }

    // Collects one result for each finished dialog, in order, and is not emptied between dialogs
    // of one test. Being a fixture member, it outlives the dialogs that hold a slot to it and
    // starts empty in each test.
    ResultRecorder m_recorder;
};

// --- Money through the locale ----------------------------------------------------------

TEST_F(FinanceEditTest, MoneyShownReadsBackToTheSameCents)
{
    // The rows differ in more than the symbols: one currency ends in a space, one group separator
    // is an apostrophe and one is a space. The reader has to remove exactly what the writer put
    // in.
    struct Locale {
        const char* currency;
        const char* group;
        const char* decimal;
    } locales[] = {{"$", ",", "."}, {"€", ".", ","}, {"CHF ", "'", "."}, {"kr", " ", ","}};
    // Amounts below one unit need zero padding (5 cents is 0.05), both signs occur, and the large
    // values need several group separators. The largest is 999,999,999,999.99.
    const long long cents[] = {
        0, 1, -1, 5, 10, 99, 150, -30, 123456, -123456789, 100000000000LL, 99999999999999LL};
    for (const Locale& l : locales) {
        set_locale(l.currency, l.group, l.decimal);
        for (long long c : cents) {
            const std::string text = OmFinMoneyQt::to_text(OmMoney::from_cents(c));
            // Starts at 7, which is not among the tested amounts, so a read that reports success
            // without writing its result fails the comparison.
            OmMoney back = OmMoney::from_cents(7);
            EXPECT_TRUE(OmFinMoneyQt::read(text, back)) << text;
            EXPECT_EQ(back.cents(), c) << text;
        }
    }
}

TEST_F(FinanceEditTest, MoneyTypedIsReadThroughTheLocaleOrRefused)
{
    // With a comma as decimal sign, "12.50" is not twelve and a half: the point is the group
    // separator and drops out, leaving 1250 units or 125000 cents. "0.005" is half a cent and
    // rounds up to 1. Empty text reads as zero, while "nan" and "inf" are refused although C
    // number parsers accept them.
    struct Case {
        const char* decimal;
        const char* group;
        const char* text;
        bool ok;
        long long cents;
    } cases[] = {
        {".", ",", "$1,234.56", true, 123456}, {".", ",", "12.5", true, 1250},
        {".", ",", "-$3.10", true, -310},      {".", ",", "", true, 0},
        {".", ",", "0.005", true, 1},          {".", ",", "abc", false, 0},
        {".", ",", "12abc", false, 0},         {".", ",", "nan", false, 0},
        {".", ",", "inf", false, 0},           {",", ".", "1,50", true, 150},
        {",", ".", "$1.234,56", true, 123456}, {",", ".", "12.50", true, 125000},
    };
    for (const Case& c : cases) {
        set_locale("$", c.group, c.decimal);
        // The 42 must survive a refusal: a failed read may not touch the caller's value. For rows
        // that are not ok the cents column is therefore ignored.
        OmMoney value = OmMoney::from_cents(42);
        EXPECT_EQ(OmFinMoneyQt::read(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value.cents(), c.ok ? c.cents : 42) << c.text;
    }
}

// --- Account dialog --------------------------------------------------------------------

TEST_F(FinanceEditTest, CreatedAccountIsKeptByOkAndRemovedByCancel)
{
    // The answer is queued before create_account is called, because the dialog opens and finishes
    // inside that call. The lambda runs on the open dialog, and afterwards it is closed with the
    // code given here.
    answer_dialog<OmDAccountEditQt>(OmErrC_ok, [&](OmDAccountEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Edit Account");
        EXPECT_EQ(d.limitField->get_text(), "$0.00");
        d.nameField->set_text("Cheque", false);
        d.limitField->set_text("-$1,500.25", false);
        d.warningField->set_text("$100", false);
        grab(d, "finance_account_edit");
    });
    ASSERT_EQ(OmDAccountEditQt::create_account(*m_ririz, slot(), nullptr), OmErrC_ok)
        << last_error();
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    ASSERT_EQ(fin().get_naccounts(), 1);
    const OmDAccount* a = fin().get_account_by_index(0);
    EXPECT_EQ(a->get_name(), "Cheque");
    // "-$1,500.25" becomes -150025 cents: the minus sign may stand before the currency sign,
    // although the dialog itself writes it after, as in "€-1.234.567,89".
    EXPECT_EQ(a->get_limit().cents(), -150025);
    EXPECT_EQ(a->get_warning().cents(), 10000);
    // OK has to end the edit as well as store the values; an account left in edit would still be
    // waiting for a commit.
    EXPECT_FALSE(a->is_edited());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Account");

    answer_dialog<OmDAccountEditQt>(
        OmErrC_okCancel, [](OmDAccountEditQt& d) { d.nameField->set_text("Gone", false); });
    ASSERT_EQ(OmDAccountEditQt::create_account(*m_ririz, slot(), nullptr), OmErrC_ok);
    // The recorder still holds the first dialog's ok, so the cancelled one is the second entry.
    EXPECT_EQ(m_recorder.m_results, (std::vector<int>{OmErrC_ok, OmErrC_okCancel}));
    // The account exists in the ririz while its dialog is open, so Cancel must take it out again.
    // The count returns to 1 and the typed name cannot be found.
    EXPECT_EQ(fin().get_naccounts(), 1);
    EXPECT_EQ(fin().get_account_by_name("Gone"), nullptr);
}

TEST_F(FinanceEditTest, AccountEditShowsAndConfirmsAmountsUnchangedUnderACommaLocale)
{
    // The locale is switched before the dialog opens because its fields are filled and read back
    // through it. Text written with a comma but read with a point would change the amount on a
    // plain OK.
    set_locale("€", ".", ",");
    OmDAccount* a = add_account("Savings");
    ASSERT_EQ(m_ririz->edit_object(a->get_id(), false, -1), OmErrC_ok);
    a->set_limit(OmMoney::from_cents(-123456789));
    a->set_warning(OmMoney::from_cents(5));
    ASSERT_EQ(m_ririz->commit_object(a->get_id(), "Set"), OmErrC_ok);

    // Nothing is typed here. OK reads the shown text back, so the unchanged cents checked below
    // prove that display and reading agree.
    answer_dialog<OmDAccountEditQt>(OmErrC_ok, [](OmDAccountEditQt& d) {
        EXPECT_EQ(d.limitField->get_text(), "€-1.234.567,89");
        EXPECT_EQ(d.warningField->get_text(), "€0,05");
    });
    ASSERT_EQ(OmDAccountEditQt::start_edit(*m_ririz, a->get_id(), false, slot(), nullptr),
              OmErrC_ok);
    EXPECT_EQ(a->get_limit().cents(), -123456789);
    EXPECT_EQ(a->get_warning().cents(), 5);
}

TEST_F(FinanceEditTest, AccountEditRefusesAnUnknownIdAndAnAmountItCannotRead)
{
    // Two different ids are used so that the second message cannot be a leftover of the first.
    EXPECT_TRUE(isomwarn(OmDAccountEditQt::start_edit(*m_ririz, 4711, false, slot(), nullptr)));
    EXPECT_EQ(last_error(), "Could not find entry 4711");
    EXPECT_TRUE(isomwarn(OmDBudgetEditQt::start_edit(*m_ririz, 4712, false, slot(), nullptr)));
    EXPECT_EQ(last_error(), "Could not find entry 4712");

    OmDAccount* a = add_account("Cheque");
    ASSERT_EQ(m_ririz->edit_object(a->get_id(), false, -1), OmErrC_ok);
    // Built directly instead of through start_edit, so that the same dialog can be refused once,
    // mended and confirmed.
    OmDAccountEditQt d(*m_ririz, *a, nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    d.nameField->set_text("Renamed", false);
    d.warningField->set_text("twelve", false);
    d.ok_pressed();
    // Refused and shown; nothing stored, the dialog and its edit stay open.
    EXPECT_FALSE(d.is_closing());
    // The new name was readable, yet it is not stored: one bad amount holds back the other fields
    // too. Storing field by field would leave a half-changed account behind a dialog that is still
    // open.
    EXPECT_EQ(a->get_name(), "Cheque");
    EXPECT_TRUE(a->is_edited());
    d.warningField->set_text("12", false);
    d.ok_pressed();
    EXPECT_TRUE(d.is_closing());
    EXPECT_EQ(a->get_name(), "Renamed");
    EXPECT_EQ(a->get_warning().cents(), 1200);
}

// An account without transactions may be deleted and closed. One with an open expense may be
// neither, but if it is already closed it may be reopened.
TEST_F(FinanceEditTest, AccountCloseFollowsTheRuleAndCommitsTheTypedFields)
{
    OmDAccount* empty = add_account("Empty");
    OmDAccount* busy = add_account("Busy");
    OmDBudget* food = add_budget("Food");
    add_expense(busy->get_id(), food->get_id(), 250);

    // The two rows for the busy account cover both directions: open, it refuses to close; closed,
    // it can be reopened, so closedAfter is false in both.
    struct Case {
        OmDAccount* account;
        bool closedBefore;
        bool deletable;
        bool closable;
        bool closedAfter;
    } cases[] = {
        {empty, false, true, true, true},
        {busy, false, false, false, false},
        {busy, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account->get_name() + (c.closedBefore ? " closed" : " open"));
        const int id = c.account->get_id();
        ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
        // The starting state is written straight into the account, which bypasses the dialog's
        // rule. That is how the busy account gets to be closed at all.
        c.account->set_isclosed(c.closedBefore);
        ASSERT_EQ(m_ririz->commit_object(id, "Set"), OmErrC_ok);
        ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok);
        auto* d = new OmDAccountEditQt(*m_ririz, *c.account, nullptr);
        ASSERT_EQ(d->update_display(), OmErrC_ok);
        EXPECT_EQ(d->deleteButton->isEnabled(), c.deletable);
        EXPECT_EQ(d->closeButton->isEnabled(), c.closable);
        d->limitField->set_text("-$20.00", false);
        // Calls the handler and not the button, so it also runs for the row whose button is
        // disabled. There the account stays open, but the typed limit of -2000 cents is still
        // committed and the dialog closes.
        d->close_pressed();
        EXPECT_TRUE(d->is_closing());
        EXPECT_EQ(c.account->get_isclosed(), c.closedAfter);
        EXPECT_EQ(c.account->get_limit().cents(), -2000);
        EXPECT_FALSE(c.account->is_edited());
        EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Account");
        delete d;
    }
}

TEST_F(FinanceEditTest, AccountDeleteAsksAndRemovesOnlyOnYes)
{
    OmDAccount* a = add_account("Old");
    // The id is copied first because the account is gone after the dialog; from then on the
    // pointer must not be used.
    const int id = a->get_id();
    answer_dialog<OmDAccountEditQt>(OmErrC_okCancel, [&](OmDAccountEditQt& d) {
        // Hands the answer No straight to the handler: the dialog and its edit must both stay
        // open, so that the second attempt below can start from them.
        d.confirm_delete(OmMessageBox::C_No);
        EXPECT_FALSE(d.is_closing());
        EXPECT_TRUE(a->is_edited());
        // The Yes must be queued before delete_pressed asks its question. The dialog may close
        // only after that answer has come through the event loop, hence the wait.
        answer_message(OmMessageBox::C_Yes);
        d.delete_pressed();
        EXPECT_TRUE(wait_until([&] { return d.is_closing(); }));
    });
    ASSERT_EQ(OmDAccountEditQt::start_edit(*m_ririz, id, false, slot(), nullptr), OmErrC_ok);
    // The queued closing code is Cancel, so the delete result can only come from the confirmed
    // deletion.
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okDelete});
    EXPECT_EQ(fin().get_account_by_id(id), nullptr);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete an account.");
}

// --- Budget dialog ---------------------------------------------------------------------

TEST_F(FinanceEditTest, BudgetIntervalIsStoredAsKindAndCountAndShownBack)
{
    // The stored number is the count times ten plus the kind: 2 weeks give 22, 1 month 13 and 99
    // days 991. A count of 0 drops the kind, so 0 years is stored as 0 and shown as no interval. A
    // count without a kind is kept: 3 with no interval gives 30.
    struct Case {
        int kind;
        int count;
        int stored;
        int shownKind;
        int shownCount;
    } cases[] = {
        {OmDBudget::E_Weeks, 2, 22, OmDBudget::E_Weeks, 2},
        {OmDBudget::E_Months, 1, 13, OmDBudget::E_Months, 1},
        {OmDBudget::E_Years, 0, 0, OmDBudget::E_None, 0},
        {OmDBudget::E_None, 3, 30, OmDBudget::E_None, 3},
        {OmDBudget::E_Days, 99, 991, OmDBudget::E_Days, 99},
    };
    OmDBudget* b = add_budget("Food");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
        {
            // This dialog lives in its own block, so it is destroyed before the second one opens
            // on the same budget.
            OmDBudgetEditQt d(*m_ririz, *b, nullptr);
            ASSERT_EQ(d.update_display(), OmErrC_ok);
            // A start date is typed for each row because an interval without one is refused.
            d.startField->set_text("1 March 2027", false);
            d.intervalCombo->set_current_id(OmId(c.kind, -1, -1));
            d.countBox->setValue(c.count);
            d.limitField->set_text("$400", false);
            d.ok_pressed();
            ASSERT_TRUE(d.is_closing()) << last_error();
        }
        EXPECT_EQ(b->get_interval(), c.stored);
        EXPECT_EQ(b->get_limit().cents(), 40000);
        EXPECT_EQ(b->get_start(), OmDateUtils::read_date("1 March 2027", nullptr, nullptr));
        // OK ended the edit, so a new one is opened for a second dialog. It shows what was stored
        // and not what was left in the first dialog's widgets.
        ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
        OmDBudgetEditQt shown(*m_ririz, *b, nullptr);
        ASSERT_EQ(shown.update_display(), OmErrC_ok);
        EXPECT_EQ(shown.intervalCombo->get_current_id(), OmId(c.shownKind, -1, -1));
        EXPECT_EQ(shown.countBox->value(), c.shownCount);
        EXPECT_EQ(shown.limitField->get_text(), "$400.00");
        shown.cancel_pressed();
    }
}

TEST_F(FinanceEditTest, BudgetRefusesAStartItCannotReadAndAnIntervalWithoutStart)
{
    OmDBudget* b = add_budget("Fun");
    ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
    // One dialog and one edit serve all the rows, so a row starts from what the previous accepted
    // row left in the budget.
    OmDBudgetEditQt d(*m_ririz, *b, nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    struct Case {
        const char* start;
        int kind;
        int count;
        bool ok;
    } cases[] = {
        {"no such day", OmDBudget::E_None, 0, false},
        {"", OmDBudget::E_Months, 1, false},
        {"", OmDBudget::E_None, 0, true},
        {"1 April 2027", OmDBudget::E_Months, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        d.startField->set_text(c.start, false);
        d.intervalCombo->set_current_id(OmId(c.kind, -1, -1));
        d.countBox->setValue(c.count);
        const int before = b->get_interval();
        // Reads the fields into the budget without pressing OK, so the dialog stays usable for the
        // next row.
        const int result = d.read_display(false);
        EXPECT_EQ(isomwarn(result), !c.ok) << last_error();
        if (!c.ok) {
            // The refused rows ask for an interval or a start that cannot stand, and the budget
            // must keep the interval it had before the call.
            EXPECT_EQ(b->get_interval(), before);
        }
    }
    // Left by the last row: 1 month is 1 times ten plus 3.
    EXPECT_EQ(b->get_interval(), 13);
    EXPECT_EQ(b->get_start(), OmDateUtils::read_date("1 April 2027", nullptr, nullptr));
    d.cancel_pressed();
}

// A field the dialog cannot read is refused with its own message as the
// user's warning, never "Internal program error.": the dialog stays open
// for it to be mended, and nothing is stored.
TEST_F(FinanceEditTest, RefusedFieldsAreShownToTheUserAndTheDialogStays)
{
    // Must exist before the dialogs report anything. take() hands over the messages shown since
    // the last call, so each row sees its own message and no earlier one.
    ririztest::ShownErrors shown;
    OmDBudget* b = add_budget("Fun");
    // Days that do not exist, such as 31 February, are refused and not rolled over into the next
    // month. The "someday" row also has an interval, and shows that an unreadable date is reported
    // as such and not as a missing start.
    struct BudgetCase {
        const char* start;
        const char* limit;
        int kind;
        bool close; // the Close button instead of OK
        const char* text;
    } budgetCases[] = {
        {"31 Feb 2027", "$10.00", OmDBudget::E_None, false, "\"31 Feb 2027\" is not a date."},
        {"Apr 31, 2027", "$10.00", OmDBudget::E_None, true, "\"Apr 31, 2027\" is not a date."},
        {"someday", "$10.00", OmDBudget::E_Months, false, "\"someday\" is not a date."},
        {"", "$10.00", OmDBudget::E_Months, false, "A budget with an interval needs a start date."},
        {"1 April 2027", "lots", OmDBudget::E_None, false, "The limit \"lots\" is not an amount."},
    };
    for (const BudgetCase& c : budgetCases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(m_ririz->edit_object(b->get_id(), false, -1), OmErrC_ok);
        OmDBudgetEditQt d(*m_ririz, *b, nullptr);
        ASSERT_EQ(d.update_display(), OmErrC_ok);
        d.nameField->set_text("Renamed", false);
        d.startField->set_text(c.start, false);
        d.limitField->set_text(c.limit, false);
        d.intervalCombo->set_current_id(OmId(c.kind, -1, -1));
        d.countBox->setValue(1);
        if (c.close) {
            // Close reads the same fields as OK, so it must refuse the same input with the same
            // words.
            d.close_pressed();
        } else {
            d.ok_pressed();
        }
        EXPECT_EQ(shown.take(), std::vector<std::string>{c.text});
        EXPECT_FALSE(d.is_closing());
        // "Renamed" was typed and readable, but the refusal must keep it out of the budget.
        EXPECT_EQ(b->get_name(), "Fun");
        d.cancel_pressed();
    }
    OmDAccount* a = add_account("Cheque");
    // Each row has one good and one bad amount, so the message has to name the field that is
    // wrong.
    struct AccountCase {
        const char* limit;
        const char* warning;
        const char* text;
    } accountCases[] = {
        {"ten", "$1.00", "The lower limit \"ten\" is not an amount."},
        {"$1.00", "twelve", "The warning level \"twelve\" is not an amount."},
    };
    for (const AccountCase& c : accountCases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(m_ririz->edit_object(a->get_id(), false, -1), OmErrC_ok);
        OmDAccountEditQt d(*m_ririz, *a, nullptr);
        ASSERT_EQ(d.update_display(), OmErrC_ok);
        d.nameField->set_text("Renamed", false);
        d.limitField->set_text(c.limit, false);
        d.warningField->set_text(c.warning, false);
        d.ok_pressed();
        EXPECT_EQ(shown.take(), std::vector<std::string>{c.text});
        EXPECT_FALSE(d.is_closing());
        EXPECT_EQ(a->get_name(), "Cheque");
        d.cancel_pressed();
    }
}

TEST_F(FinanceEditTest, CreatedBudgetKeepsItsValuesThroughTheOkButton)
{
    // The queued closing code is Cancel, so the ok expected below can only come from the click on
    // the real button. This covers the connection from the button box to the dialog, which calling
    // ok_pressed directly would miss.
    answer_dialog<OmDBudgetEditQt>(OmErrC_okCancel, [&](OmDBudgetEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Edit Budget");
        d.nameField->set_text("Groceries", false);
        d.startField->set_text("1 March 2027", false);
        d.intervalCombo->set_current_id(OmId(OmDBudget::E_Weeks, -1, -1));
        d.countBox->setValue(2);
        d.limitField->set_text("$1,250.75", false);
        grab(d, "finance_budget_edit");
        d.buttonBox->get_ok()->click();
    });
    ASSERT_EQ(OmDBudgetEditQt::create_budget(*m_ririz, slot(), nullptr), OmErrC_ok) << last_error();
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    ASSERT_EQ(fin().get_nbudgets(), 1);
    const OmDBudget* b = fin().get_budget_by_index(0);
    EXPECT_EQ(b->get_name(), "Groceries");
    EXPECT_EQ(b->get_interval(), 22);
    EXPECT_EQ(b->get_limit().cents(), 125075);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Budget");
}

} // namespace

namespace
{

using ririztest::RirizScreenFixture;

// Adds nothing to the base fixture. It sets no money locale, so a test placed here should not
// depend on how amounts are written.
class BudgetDateTest : public RirizScreenFixture
{
};

TEST_F(BudgetDateTest, AChosenStartIsShownAndReadIntoTheBudgetWithoutCommitting)
{
    OmDBudget* b = nullptr;
    ASSERT_EQ(m_ririz->fin().create_budget(b), OmErrC_ok);
    ASSERT_EQ(m_ririz->edit_object(b->get_id(), true, -1), OmErrC_ok);
    OmDBudgetEditQt d(*m_ririz, *b, nullptr);
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    d.nameField->set_text("Travel", false);
    // Choosing a date fills the start field and then reads the whole dialog into the budget, which
    // is why the typed name arrives too. It does not commit: the edit is still open.
    d.date_set("2 May 2027");
    EXPECT_EQ(d.startField->get_text(), "2 May 2027");
    EXPECT_EQ(b->get_start(), OmDateUtils::read_date("2 May 2027", nullptr, nullptr));
    EXPECT_EQ(b->get_name(), "Travel");
    EXPECT_TRUE(b->is_edited());
    // The edit was opened with true for a new budget, so cancelling removes the budget even though
    // its values had already been read in. The pointer b is not to be used afterwards.
    d.cancel_pressed();
    EXPECT_EQ(m_ririz->fin().get_nbudgets(), 0);
}

} // namespace
