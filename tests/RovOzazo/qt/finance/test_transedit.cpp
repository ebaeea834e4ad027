// The transaction editor page in the entry editor: what it shows for each
// type and side state, the choosers, entering and editing through OK (one
// undo step with its journal block), the refusals of OK, and name
// completion with the filling of a new transaction from earlier ones.
#include "common/omuserevents.h"
#include "transfixture.h"
#include <QSignalSpy>

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omcompleterqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QLabel>

#include <QPushButton>
#include <algorithm>

namespace
{

using fintest::TransFixture;

// Tests the transaction page in two ways. Tests of OK, Cancel, undo and the journal go through
// run_editor, which opens the whole entry editor, lets a callback fill the page and then gives the
// answer. Tests of the page alone put a transaction into edit with edit_object, build the page on
// it and call update_display before looking at its widgets. TransFillTest adds earlier
// transactions to the same accounts and budgets, and keeps its page in a member, to test
// completion and filling.
class TransEditTest : public TransFixture
{
protected:
    void SetUp() override
    {
        TransFixture::SetUp();
        m_cheque = add_account("Cheque")->get_id();
        m_savings = add_account("Savings")->get_id();
        m_food = add_budget("Food")->get_id();
        m_fun = add_budget("Fun")->get_id();
    }
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature, so this string names
    // the slot finished(int) of m_recorder. It must match that signature exactly, as it is only
    // looked up at run time.
    OmSlotQt slot() { return OmSlotQt(&m_recorder, "1finished(int)"); }
    // Opens the editor on the transaction (new of the type when id < 0),
    // lets act fill the page, then answers with result.
    int run_editor(int id, const char* type, int selected, int result,
                   std::function<void(OmDTransEditQt&)> act)
    {
        // The answer is set up before the editor starts, because the callback has to be waiting
        // when the dialog appears. The value returned below is not the user's answer: a cancelled
        // editor gives OmErrC_ok as well, and the answer itself goes to the slot.
        answer_dialog<OmDEntryEditQt>(result, [act](OmDEntryEditQt& d) {
            OmDTransEditQt* page = d.get_transaction();
            // A failed ASSERT leaves only this callback: act is then skipped, but run_editor goes
            // on.
            ASSERT_NE(page, nullptr);
            act(*page);
        });
        return OmDEntryEditQt::start_transaction(*m_ririz, id, type, selected, false, nullptr,
                                                 slot(), nullptr);
    }
    static std::vector<std::string> combo_texts(const OmComboBoxQt& c)
    {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) {
            out.push_back(c.itemText(i).toStdString());
        }
        return out;
    }

    // The ids start at -1, which the tests also use for a side without an account or budget, until
    // SetUp fills them.
    int m_cheque = -1;
    int m_savings = -1;
    int m_food = -1;
    int m_fun = -1;
    ririztest::ResultRecorder m_recorder;
};

// --- What the page shows ---------------------------------------------------------------

TEST_F(TransEditTest, LabelsAndChoosersFollowTheType)
{
    // The widget names fit only types E and I. For A the budget chooser lists accounts, and for B
    // the account chooser lists budgets. The empty first entry stands for no choice.
    struct Case {
        int type;
        const char* label1;
        const char* label2;
        std::vector<std::string> first;
        std::vector<std::string> second;
    } cases[] = {
        {'E', "From Account", "From Budget", {"", "Cheque", "Savings"}, {"", "Food", "Fun"}},
        {'I', "To Account", "To Budget", {"", "Cheque", "Savings"}, {"", "Food", "Fun"}},
        {'A', "From Account", "To Account", {"", "Cheque", "Savings"}, {"", "Cheque", "Savings"}},
        {'B', "From Budget", "To Budget", {"", "Food", "Fun"}, {"", "Food", "Fun"}},
    };
    for (const Case& c : cases) {
        OmDTransaction* t = nullptr;
        ASSERT_EQ(fin().create_transaction(t, c.type), OmErrC_ok);
        // The page works on a transaction that is already in edit. The flag is true here and in
        // the page's constructor for one just created; the tests pass false to both for an
        // existing one.
        ASSERT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok);
        OmDTransEditQt page(*m_ririz, *t, true, nullptr);
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        EXPECT_EQ(page.accountLabel->text().toStdString(), c.label1) << char(c.type);
        EXPECT_EQ(page.budgetLabel->text().toStdString(), c.label2) << char(c.type);
        EXPECT_EQ(combo_texts(*page.accountCombo), c.first) << char(c.type);
        EXPECT_EQ(combo_texts(*page.budgetCombo), c.second) << char(c.type);
        // Ends the edit, so that the next type starts without one left open.
        ASSERT_EQ(m_ririz->revert_object(t->get_id()), OmErrC_ok);
    }
}

TEST_F(TransEditTest, ButtonsFollowTheSideStates)
{
    // At 5/5 the estimate button is checked. At 10 the date and amount are locked, but the clear
    // button is still there, checked, so the step can be taken back. At 20 the clear button is
    // gone too. The dateEnabled column serves for the amount as well.
    struct Case {
        int s1;
        int s2;
        bool dateEnabled;
        bool clear1Shown;
        bool clear1Checked;
        bool estimateShown;
        bool estimateEnabled;
        bool estimateChecked;
        bool todoShown;
    } cases[] = {
        {0, 0, true, true, false, true, true, false, true},
        {5, 5, true, true, false, true, true, true, true},
        {10, 0, false, true, true, true, false, false, false},
        {20, 0, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        OmDTransaction* t =
            add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food);
        ASSERT_EQ(m_ririz->edit_object(t->get_id(), false, -1), OmErrC_ok);
        // Each side has its own state, found by the id of its account or budget.
        t->set_state(m_cheque, c.s1, true);
        t->set_state(m_food, c.s2, true);
        OmDTransEditQt page(*m_ririz, *t, false, nullptr);
        // Needed for the isVisible checks: a child of a window that is not shown never counts as
        // visible.
        page.show();
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        const std::string what = std::to_string(c.s1) + "/" + std::to_string(c.s2);
        EXPECT_EQ(page.dateField->isEnabled(), c.dateEnabled) << what;
        EXPECT_EQ(page.amountField->isEnabled(), c.dateEnabled) << what;
        // The first chooser follows the state of its own side: open at 0 and 5, locked at 10 and
        // 20.
        EXPECT_EQ(page.accountCombo->isEnabled(), c.s1 <= 9) << what;
        EXPECT_EQ(page.accountClear->isVisible(), c.clear1Shown) << what;
        EXPECT_EQ(page.accountClear->isChecked(), c.clear1Checked) << what;
        EXPECT_EQ(page.estimateButton->isVisible(), c.estimateShown) << what;
        // In the last row the button is hidden, so its enabled state is not checked.
        if (c.estimateShown) {
            EXPECT_EQ(page.estimateButton->isEnabled(), c.estimateEnabled) << what;
        }
        EXPECT_EQ(page.estimateButton->isChecked(), c.estimateChecked) << what;
        EXPECT_EQ(page.todoButton->isVisible(), c.todoShown) << what;
        const QIcon icon = page.accountCombo->itemIcon(page.accountCombo->currentIndex());
        // Only state 0 leaves the chosen entry without an icon.
        EXPECT_EQ(icon.isNull(), c.s1 == 0) << what;
        // The state is what the page found; showing it changed nothing.
        EXPECT_EQ(t->get_state(m_cheque), c.s1) << what;
        EXPECT_EQ(t->get_state(m_food), c.s2) << what;
        ASSERT_EQ(m_ririz->revert_object(t->get_id()), OmErrC_ok);
    }
}

TEST_F(TransEditTest, AnUnsetSideShowsNoStateOfTheOtherSide)
{
    // The -1 leaves the budget side unset, so only the account has a state to show.
    OmDTransaction* t =
        add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 9, 0, 0), m_cheque, -1);
    ASSERT_EQ(m_ririz->edit_object(t->get_id(), false, -1), OmErrC_ok);
    t->set_state(m_cheque, OmDTransaction::E_Cleared, true);
    OmDTransEditQt page(*m_ririz, *t, false, nullptr);
    page.show();
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_TRUE(page.accountClear->isChecked());
    // The cleared state set for the account must not turn up on the side that has no id. Its
    // button stays visible, but unchecked.
    EXPECT_FALSE(page.budgetClear->isChecked());
    EXPECT_TRUE(page.budgetClear->isVisible());
    EXPECT_EQ(page.budgetCombo->get_current_id().m_id, -1);
    EXPECT_TRUE(page.budgetCombo->itemIcon(page.budgetCombo->currentIndex()).isNull());
    ASSERT_EQ(m_ririz->revert_object(t->get_id()), OmErrC_ok);
}

TEST_F(TransEditTest, ChoosersHideClosedItemsButTheCurrentOne)
{
    const int old = add_account("Old", true)->get_id();
    // Added last but expected first, which shows that the choosers sort by name and not by order
    // of entry.
    add_account("Aardvark");
    OmComboBoxQt combo;
    // The flag hides closed accounts and the last argument is the current id. With -1 the list
    // gets an empty entry and Old is left out.
    ASSERT_EQ(OmDTransEditQt::load_accounts(*m_ririz, combo, true, -1), OmErrC_ok);
    EXPECT_EQ(combo_texts(combo), (std::vector<std::string>{"", "Aardvark", "Cheque", "Savings"}));
    // With Old as the current id, the closed account is listed and selected, and there is no empty
    // entry.
    ASSERT_EQ(OmDTransEditQt::load_accounts(*m_ririz, combo, true, old), OmErrC_ok);
    EXPECT_EQ(combo_texts(combo),
              (std::vector<std::string>{"Aardvark", "Cheque", "Old", "Savings"}));
    EXPECT_EQ(combo.get_current_id().m_id, old);
    // Without the flag, Old stays in the list although Savings is current: Aardvark, Cheque, Old
    // and Savings make four.
    ASSERT_EQ(OmDTransEditQt::load_accounts(*m_ririz, combo, false, m_savings), OmErrC_ok);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.get_current_id().m_id, m_savings);
    // An id that no budget has gives neither an empty entry nor an extra one, and the selection
    // falls on the first budget.
    ASSERT_EQ(OmDTransEditQt::load_budgets(*m_ririz, combo, true, 99999), OmErrC_ok);
    EXPECT_EQ(combo_texts(combo), (std::vector<std::string>{"Food", "Fun"}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(TransEditTest, IconsStandForTheSideStates)
{
    const QIcon& cleared = OmDTransEditQt::get_icon(10, true);
    EXPECT_FALSE(cleared.isNull());
    // Copies of one QIcon share a cache key, so equal keys mean the same icon. The second argument
    // makes a difference at state 0, but not at 5 or 20.
    EXPECT_EQ(OmDTransEditQt::get_icon(20, true).cacheKey(),
              OmDTransEditQt::get_icon(20, false).cacheKey());
    EXPECT_NE(OmDTransEditQt::get_icon(0, true).cacheKey(),
              OmDTransEditQt::get_icon(0, false).cacheKey());
    EXPECT_EQ(OmDTransEditQt::get_icon(5, false).cacheKey(),
              OmDTransEditQt::get_icon(5, true).cacheKey());
    EXPECT_NE(cleared.cacheKey(), OmDTransEditQt::get_icon(5, true).cacheKey());
}

// --- Entering and editing through the editor -----------------------------------------------

TEST_F(TransEditTest, NewExpenseIsEnteredAsOneUndoStepWithItsJournalBlock)
{
    // The editor itself creates the transaction, so its id can only be learnt inside the callback.
    int id = -1;
    ASSERT_EQ(run_editor(-1, "E", m_cheque, OmErrC_ok,
                         [&](OmDTransEditQt& p) {
                             id = p.get_transaction().get_id();
                             // The account passed as selected is already chosen when the page
                             // opens.
                             EXPECT_EQ(p.accountCombo->get_current_id().m_id, m_cheque);
                             p.detailsField->set_text("Groceries", false);
                             p.organisationField->set_text("Market", false);
                             p.dateField->set_text("2-Mar-2027 10:00", false);
                             // Typed with currency sign and group separator, to show that both are
                             // read: $1,234.50 becomes 123450 cents.
                             p.amountField->set_text("$1,234.50", false);
                             p.budgetCombo->set_current_id(OmId(m_food, -1, -1));
                             p.notesField->setPlainText("Weekly shop");
                             grab(*p.get_editor(), "finance_transaction_edit");
                         }),
              OmErrC_ok)
        << last_error();
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    const OmDTransaction* t = fin().get_transaction_by_id(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_summary(), "Groceries");
    EXPECT_EQ(t->get_organisation(), "Market");
    EXPECT_EQ(t->get_amount().cents(), 123450);
    EXPECT_EQ(t->get_fromaccount(), m_cheque);
    EXPECT_EQ(t->get_frombudget(), m_food);
    EXPECT_EQ(t->get_text(), "Weekly shop");
    EXPECT_EQ(t->get_date(), local(2027, 3, 2, 10, 0, 0));
    // OK has to end the edit as well as store the values.
    EXPECT_FALSE(t->is_edited());
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Transaction");
    const std::string journal = journal_text();
    EXPECT_NE(journal.find("Edit Transaction"), std::string::npos);
    EXPECT_NE(journal.find("Groceries"), std::string::npos);

    // A single undo removes the transaction altogether, so creating and filling it count as one
    // step.
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok) << last_error();
    EXPECT_EQ(fin().get_transaction_by_id(id), nullptr);
}

TEST_F(TransEditTest, EditChangesOnlyWhatWasTypedAndCancelKeepsTheOld)
{
    OmDTransaction* t =
        add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food);
    const int id = t->get_id();
    // For an existing id the type is left empty and no account is preselected.
    ASSERT_EQ(run_editor(id, "", -1, OmErrC_ok,
                         [&](OmDTransEditQt& p) {
                             EXPECT_EQ(p.detailsField->get_text(), "Bread");
                             EXPECT_EQ(p.amountField->get_text(), "$4.50");
                             // The field shows "$4.50" but also takes a plain number: 5.25 becomes
                             // 525 cents. Nothing else is touched, so the summary and budget
                             // checked below must keep their values.
                             p.amountField->set_text("5.25", false);
                         }),
              OmErrC_ok);
    EXPECT_EQ(t->get_amount().cents(), 525);
    EXPECT_EQ(t->get_summary(), "Bread");
    EXPECT_EQ(t->get_frombudget(), m_food);

    ASSERT_EQ(run_editor(id, "", -1, OmErrC_okCancel,
                         [&](OmDTransEditQt& p) { p.detailsField->set_text("Cake", false); }),
              OmErrC_ok);
    // Looked up again by id, so that the checks do not rest on a pointer from before the cancel.
    t = fin().get_transaction_by_id(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_summary(), "Bread");
    EXPECT_FALSE(t->is_edited());
}

TEST_F(TransEditTest, CancelOfANewTransactionLeavesNone)
{
    // The new transaction exists while the editor is open, so Cancel has to take it away again;
    // the count shows whether it did.
    const int before = fin().get_ntransactions();
    ASSERT_EQ(run_editor(-1, "I", -1, OmErrC_okCancel,
                         [](OmDTransEditQt& p) { p.detailsField->set_text("Pay", false); }),
              OmErrC_ok);
    EXPECT_EQ(fin().get_ntransactions(), before);
}

TEST_F(TransEditTest, OkRefusesMissingAndUnreadableFields)
{
    // Each row spoils one field and keeps the others good, so a refusal can only come from that
    // field. A false budget leaves the chooser as it opened.
    struct Case {
        const char* details;
        const char* date;
        const char* amount;
        bool budget;
        const char* why;
    } cases[] = {
        {"", "1-Mar-2027", "5", true, "no details"},
        {"Tea", "", "5", true, "no date"},
        {"Tea", "1-Mar-2027", "", true, "no amount"},
        {"Tea", "1-Mar-2027", "5", false, "no budget"},
        {"Tea", "the day after never", "5", true, "unreadable date"},
        {"Tea", "1-Mar-2027", "five dollars", true, "amount not a number"},
    };
    for (const Case& c : cases) {
        const int before = fin().get_ntransactions();
        // The log keeps the messages of earlier rounds, so only a growth past this size proves
        // that a new one was shown.
        const std::size_t log = OmWidgetMgrQt::test_log().size();
        answer_message("");
        OmDTransEditQt* seen = nullptr;
        run_editor(-1, "E", m_cheque, OmErrC_ok, [&](OmDTransEditQt& p) {
            p.detailsField->set_text(c.details, false);
            p.dateField->set_text(c.date, false);
            p.amountField->set_text(c.amount, false);
            if (c.budget) {
                p.budgetCombo->set_current_id(OmId(m_food, -1, -1));
            }
            // Using the page after run_editor returns relies on the refusal: the editor, and with
            // it the page, is still open.
            seen = &p;
        });
        ASSERT_NE(seen, nullptr) << c.why;
        // Refused: the message was shown and the editor is still open.
        const std::vector<std::string>& lines = OmWidgetMgrQt::test_log();
        ASSERT_GT(lines.size(), log) << c.why;
        EXPECT_NE(lines.back().find("Transaction Details"), std::string::npos) << c.why;
        EXPECT_FALSE(seen->get_editor()->is_closing()) << c.why;
        // The refused editor has to be closed by hand before the next round, and this also removes
        // its transaction, bringing the count back to before.
        seen->cancel_pressed();
        EXPECT_EQ(fin().get_ntransactions(), before) << c.why;
    }
}

// A date the reader cannot use stays in the field when the user leaves it
// and when a button redraws the page, is never stored as some other date,
// and OK names the fault; Cancel keeps the stored date.
TEST_F(TransEditTest, AnUnreadableDateStaysAsTypedUntilMended)
{
    OmDTransaction* t =
        add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food);
    const int id = t->get_id();
    const OmDateSlot before = t->get_time();
    const std::string typed = "the day after never";
    // The field is mended before these texts are compared, so what it showed is copied at each
    // moment: after the focus left, and after the redraw.
    std::string shown_left, shown_redrawn;
    OmDTransEditQt* seen = nullptr;
    answer_message("");
    const std::size_t log = OmWidgetMgrQt::test_log().size();
    run_editor(id, "", -1, OmErrC_ok, [&](OmDTransEditQt& p) {
        EXPECT_TRUE(omtest::type_and_leave(p.dateField, QString::fromStdString(typed)));
        shown_left = p.dateField->get_text();
        // Any button that redraws the page would do; a redraw from the stored date would wipe out
        // what was typed.
        p.todoButton->click();
        shown_redrawn = p.dateField->get_text();
        seen = &p;
    });
    ASSERT_NE(seen, nullptr);
    // OK was refused with the reason, and the editor is still open.
    const std::vector<std::string>& lines = OmWidgetMgrQt::test_log();
    ASSERT_GT(lines.size(), log);
    EXPECT_NE(lines.back().find("Transaction Details"), std::string::npos) << lines.back();
    EXPECT_FALSE(seen->get_editor()->is_closing());
    // Mended, the date reads and shows in its own form.
    EXPECT_TRUE(omtest::type_and_leave(seen->dateField, "2-Mar-2027"));
    EXPECT_FALSE(seen->dateField->get_text().empty());
    // A readable date goes into the transaction in edit as soon as the field is left, without OK.
    // Only the cancel below brings the old date back.
    EXPECT_NE(t->get_time(), before);
    seen->cancel_pressed();
    EXPECT_EQ(shown_left, typed);
    EXPECT_EQ(shown_redrawn, typed);
    t = fin().get_transaction_by_id(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->get_time(), before);
}

TEST_F(TransEditTest, ButtonsMarkTheTransactionInTheEdit)
{
    OmDTransaction* t =
        add_expense("Bread", "Bakery", 450, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food);
    ASSERT_EQ(m_ririz->edit_object(t->get_id(), false, -1), OmErrC_ok);
    OmDTransEditQt page(*m_ririz, *t, false, nullptr);
    page.show();
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    // One press marks both sides as planned, not just the first.
    page.estimateButton->click();
    EXPECT_EQ(t->get_state(m_cheque), OmDTransaction::E_Planned);
    EXPECT_EQ(t->get_state(m_food), OmDTransaction::E_Planned);
    EXPECT_TRUE(page.estimateButton->isChecked());
    // Clearing the first side of an estimate turns the other side New.
    page.accountClear->click();
    EXPECT_EQ(t->get_state(m_cheque), OmDTransaction::E_Cleared);
    EXPECT_EQ(t->get_state(m_food), OmDTransaction::E_New);
    EXPECT_FALSE(page.estimateButton->isChecked());
    // With one side cleared, the transaction can no longer be made an estimate.
    EXPECT_FALSE(page.estimateButton->isEnabled());
    // The second press leads to New and not back to Planned: the earlier estimate is not
    // remembered.
    page.accountClear->click();
    EXPECT_EQ(t->get_state(m_cheque), OmDTransaction::E_New);
    ASSERT_TRUE(page.todoButton->isVisible());
    // Only the change is checked, so the test does not depend on whether a new expense starts as
    // paid.
    const bool paid = t->get_paid();
    page.todoButton->click();
    EXPECT_NE(t->get_paid(), paid);
    // The press also moves the date from 1 March to now. The exact comparison needs a clock that
    // gives the same time at the click and here.
    EXPECT_EQ(t->get_date(), OmDateUtils::now());
    ASSERT_EQ(m_ririz->revert_object(t->get_id()), OmErrC_ok);
}

// --- Completion and filling from earlier transactions ----------------------------------

class TransFillTest : public TransEditTest
{
protected:
    void SetUp() override
    {
        TransEditTest::SetUp();
        // Today is 15 March 2027.
        add_expense("Groceries", "Market", 8000, local(2027, 1, 10, 9, 0, 0), m_cheque, m_food);
        // The rows differ so that a test can tell which one was used. Groceries at Market occurs
        // twice, the later time with another amount and account; Corner Shop is later still but
        // another organisation; Concert lies in June, after today, and must not be offered.
        add_expense("Groceries", "Market", 9000, local(2027, 2, 10, 9, 0, 0), m_savings, m_food);
        add_expense("Groceries", "Corner Shop", 1500, local(2027, 3, 1, 9, 0, 0), m_cheque, m_food);
        add_expense("Cinema", "Palace", 2400, local(2027, 3, 5, 20, 0, 0), m_cheque, m_fun);
        add_expense("Concert", "Arena", 9900, local(2027, 6, 1, 20, 0, 0), m_cheque, m_fun);
    }
    void TearDown() override
    {
        // The page holds on to the database it was built with, so it has to go before the base
        // class takes that down. Left to the member's own destructor, it would go too late.
        m_page.reset();
        TransEditTest::TearDown();
    }
    // The checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    OmDTransaction* new_expense(OmDTransEditQt*& page)
    {
        OmDTransaction* t = nullptr;
        EXPECT_EQ(fin().create_transaction(t, 'E'), OmErrC_ok);
        EXPECT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok);
        // A second call destroys the page of the first, so a pointer to the earlier page must not
        // be used after it.
        m_page = std::make_unique<OmDTransEditQt>(*m_ririz, *t, true, nullptr);
        page = m_page.get();
        EXPECT_EQ(page->update_display(), OmErrC_ok);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        return t;
    }
    std::unique_ptr<OmDTransEditQt> m_page;
};

TEST_F(TransFillTest, CompletionListsHoldEarlierNamesOnly)
{
    OmDTransEditQt* page = nullptr;
    new_expense(page);
    // An empty prefix gives the whole list. The three Groceries rows make one entry and Cinema the
    // other; Groceries leads although Cinema is more recent and comes first by name.
    const std::vector<std::string> details = page->detailsField->get_completer()->get_choices("");
    EXPECT_EQ(details.size(), 2u);
    EXPECT_EQ(details.front(), "Groceries");
    EXPECT_EQ(std::count(details.begin(), details.end(), "Concert"), 0);
    const std::vector<std::string> orgs = page->organisationField->get_completer()->get_choices("");
    EXPECT_EQ(std::count(orgs.begin(), orgs.end(), "Arena"), 0);
    // Matching ignores case: "MARK" finds Market.
    EXPECT_EQ(page->organisationField->get_completer()->get_choices("MARK"),
              std::vector<std::string>{"Market"});
}

TEST_F(TransFillTest, LeavingTheDescriptionSuggestsItsOrganisation)
{
    OmDTransEditQt* page = nullptr;
    OmDTransaction* t = new_expense(page);
    // Typed key by key, the completion list open, and Tab onward.
    QSignalSpy finished(page->detailsField, &QLineEdit::editingFinished);
    EXPECT_TRUE(omtest::type_and_leave(page->detailsField, "Cinema"));
    // Exactly one signal: the completion list opening and closing during the typing must not count
    // as leaving the field.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(t->get_organisation(), "Palace");
    EXPECT_EQ(page->organisationField->get_text(), "Palace");
    const std::vector<std::string> orgs = page->organisationField->get_completer()->get_choices("");
    ASSERT_FALSE(orgs.empty());
    EXPECT_EQ(orgs.front(), "Palace");

    // A named organisation stays; the list is still ranked for the description.
    EXPECT_TRUE(omtest::type_and_leave(page->detailsField, "Groceries"));
    // No earlier Groceries was bought at Palace, yet the name stays, because a suggestion only
    // fills an empty organisation.
    EXPECT_EQ(t->get_organisation(), "Palace");
    const std::vector<std::string> reranked =
        page->organisationField->get_completer()->get_choices("");
    ASSERT_GE(reranked.size(), 2u);
    // Market was used more often and Corner Shop more recently. Either may lead; what counts is
    // that Palace no longer does.
    EXPECT_TRUE(reranked[0] == "Market" || reranked[0] == "Corner Shop");
}

TEST_F(TransFillTest, LeavingTheOrganisationFillsFromTheLatestSimilar)
{
    OmDTransEditQt* page = nullptr;
    OmDTransaction* t = new_expense(page);
    page->detailsField->set_text("Groceries", false);
    EXPECT_TRUE(omtest::type_and_leave(page->organisationField, "Market"));
    // Two rows match both names: 8000 cents from Cheque in January and 9000 from Savings in
    // February. The later one supplies the amount and both sides.
    EXPECT_EQ(t->get_amount().cents(), 9000);
    EXPECT_EQ(t->get_fromaccount(), m_savings);
    EXPECT_EQ(t->get_frombudget(), m_food);
    EXPECT_EQ(page->amountField->get_text(), "$90.00");
    EXPECT_EQ(page->accountCombo->get_current_id().m_id, m_savings);

    // Same organisation, new description: the sides but not the amount.
    OmDTransaction* u = new_expense(page);
    page->detailsField->set_text("Candles", false);
    page->organisationField->set_text("Palace", false);
    // Calls the handler directly, without typing or moving the focus.
    page->completer_selected();
    // Palace is known only from Cinema, at 2400 cents. Its account and budget are taken over, but
    // the price of something else is not, and the amount field stays empty instead of showing a
    // zero.
    EXPECT_TRUE(u->get_amount().is_zero());
    EXPECT_EQ(u->get_fromaccount(), m_cheque);
    EXPECT_EQ(u->get_frombudget(), m_fun);
    EXPECT_TRUE(page->amountField->get_text().empty());
}

// An organisation picked from the field's own completion list, with a click
// or with Return, fills what the transaction lacks as leaving the field
// does, and the focus goes on to the date.
TEST_F(TransFillTest, PickingAnOrganisationFromTheListFillsAndGoesToTheDate)
{
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click" : "Return");
        OmDTransEditQt* page = nullptr;
        OmDTransaction* t = new_expense(page);
        page->detailsField->set_text("Groceries", false);
        // The window must be active before setFocus, or the field does not get the keyboard focus
        // that this test follows.
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        page->organisationField->setFocus();
        QTest::keyClicks(page->organisationField, "Mar");
        QAbstractItemView* popup = page->organisationField->get_completer()->popup();
        ASSERT_TRUE(omtest::wait_until([popup] { return popup->isVisible(); }));
        // Only Market begins with "Mar", so row 0 is the one to pick.
        ASSERT_EQ(popup->model()->rowCount(), 1);
        const QModelIndex market = popup->model()->index(0, 0);
        ASSERT_EQ(market.data().toString().toStdString(), "Market");
        if (click) {
            // Item views take mouse events on their viewport, and visualRect gives its position in
            // viewport coordinates.
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier,
                              popup->visualRect(market).center());
        } else {
            // Down makes the first row current, so that Return has something to pick.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
        EXPECT_EQ(page->organisationField->get_text(), "Market");
        EXPECT_EQ(t->get_amount().cents(), 9000);
        EXPECT_EQ(t->get_fromaccount(), m_savings);
        EXPECT_EQ(page->amountField->get_text(), "$90.00");
        // The focus may move only after more events have run, so it is waited for; on failure the
        // message names the widget that has it.
        EXPECT_TRUE(omtest::wait_until([page] { return page->dateField->hasFocus(); }))
            << "the focus is in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
    }
}

} // namespace
