// The quick note: how a note's lines and words fill the transaction's parts,
// words that only look like numbers, the add and up buttons, the prepared
// transaction, and the note kept until the transaction editor saves.
#include "finbookfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdfinnoteqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace fintest
{
namespace
{

// Holds one quick-note dialog at a time together with the id of its note, and reads the dialog's
// list and fields back as plain strings for comparison.
class FinNoteTest : public FinBookFixture
{
protected:
    // The dialog refers to the fixture's file, so it goes before the base class takes that down.
    // The pending note is static and would otherwise carry over into the next test.
    void TearDown() override
    {
        m_dialog.reset();
        OmDFinNoteQt::g_pendingNote = -1;
        FinBookFixture::TearDown();
    }
    // Returns the id of the new note, taking it to be the last in the list; the count is checked
    // to have grown by one.
    int add_note(const std::string& text)
    {
        const int before = m_ririz->get_nnotes();
        EXPECT_EQ(m_ririz->add_note(text), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->get_nnotes(), before + 1);
        return m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    }
    // Adds a note and opens the dialog on it, replacing any earlier dialog. The returned reference
    // is good only until the next open or reset.
    OmDFinNoteQt& open(const std::string& text)
    {
        m_note = add_note(text);
        m_dialog = std::make_unique<OmDFinNoteQt>(*m_ririz, *m_ririz->get_note_id(m_note),
                                                  OmSlotQt(), nullptr);
        // The unique_ptr owns the dialog, so it must not delete itself on closing, or it would be
        // destroyed twice.
        m_dialog->set_delete_close(false);
        // As the dialog base does when it opens.
        EXPECT_EQ(m_dialog->update_display(), OmErrC_ok);
        return *m_dialog;
    }
    std::vector<std::string> listed() const
    {
        std::vector<std::string> out;
        OmTreeWidgetQt* list = m_dialog->wordList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            out.push_back(list->topLevelItem(i)->text(0).toStdString());
        }
        return out;
    }
    std::string field(int part) const { return m_dialog->field(part)->get_text(); }
    // The note's creation time in the form the date field shows it, which is what the field holds
    // when the note names no date.
    std::string created() const
    {
        return m_ririz->get_note_id(m_note)->get_create_time().to_string("%C");
    }
    int m_note = -1;
    std::unique_ptr<OmDFinNoteQt> m_dialog;
};

TEST_F(FinNoteTest, NotesFillThePartsFromLinesAndWords)
{
    struct Case {
        const char* note;
        std::vector<std::string> words;
        const char* details;
        const char* org;
        const char* date; // "" for the creation time
        const char* amount;
    };
    // Some rows show rules: a zero stays a word, so in "Coffee 0.00 -3.20 more" the amount is
    // -3.20. A space before "$<" or a misspelt name turns the line into ordinary words. Of two
    // amount lines the last counts, and an empty one leaves the amount open for the 4 of "bus 4".
    // Only spaces part words, so "b" and "c" around a tab stay together.
    const Case cases[] = {
        {"", {}, "", "", "", ""},
        {"$<Amount>=12.50\n$<Details>=Lunch", {}, "Lunch", "", "", "12.50"},
        {"$<Details>= Lunch", {}, " Lunch", "", "", ""},
        {"Coffee 0.00 -3.20 more", {"Coffee", "0.00", "more"}, "", "", "", "-3.20"},
        {" $<Amount>=5\n$<Amount=6\n$<>=7\n$<Cost>=8",
         {"$<Amount>=5", "$<Amount=6", "$<>=7", "$<Cost>=8"},
         "",
         "",
         "",
         ""},
        {"$<Amount>=1\n$<Amount>=2", {}, "", "", "", "2"},
        {"$<Amount>=\nbus 4", {"bus"}, "", "", "", "4"},
        {"a  b\tc", {"a", "b c"}, "", "", "", ""},
        {"$<Organisation>=Bakery\n$<Time>=2027-03-03", {}, "", "Bakery", "2027-03-03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        open(c.note);
        EXPECT_EQ(listed(), c.words);
        EXPECT_EQ(field(OmDFinNoteQt::E_Details), c.details);
        EXPECT_EQ(field(OmDFinNoteQt::E_Organisation), c.org);
        // Tests the first character: an empty date in the table stands for the creation time, not
        // for an empty field.
        EXPECT_EQ(field(OmDFinNoteQt::E_Date), *c.date ? std::string(c.date) : created());
        EXPECT_EQ(field(OmDFinNoteQt::E_Amount), c.amount);
        m_dialog.reset();
    }
}

// Words become the amount only when they begin like a number: "inf" and
// "nan" prefixes of ordinary words never do.
TEST_F(FinNoteTest, OnlyNumberLikeWordsBecomeTheAmount)
{
    // A zero is refused although it is a number, and "0x1A" is not read as hexadecimal. Trailing
    // letters do no harm after a real number, so "12kg" is accepted.
    const std::pair<const char*, bool> words[] = {
        {"information", false}, {"infant", false}, {"Nancy", false}, {"nanny", false},
        {"inf", false},         {"NaN", false},    {"0x1A", false},  {"0", false},
        {"12.50", true},        {"$12.50", true},  {"-3", true},     {".5", true},
        {"1e3", true},          {"12kg", true},
    };
    for (const auto& w : words) {
        OmMoney value;
        EXPECT_EQ(OmDFinNoteQt::word_amount(w.first, value), w.second) << w.first;
    }
    // The same rule through the whole dialog: the three ordinary words stay in the list and only
    // 12.50 is taken out.
    open("Nancy paid information 12.50");
    EXPECT_EQ(field(OmDFinNoteQt::E_Amount), "12.50");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Nancy", "paid", "information"}));
}

TEST_F(FinNoteTest, AddAndUpButtonsMoveWordsAndSelectTheFirstLeft)
{
    OmDFinNoteQt& d = open("Lunch at Cafe");
    // A word's id is its position in the note, so "Lunch" is 0, "at" 1 and "Cafe" 2. The ids stay
    // the same when other words leave the list.
    EXPECT_EQ(d.wordList->m_selected.first_id(), 0);
    d.detailsAddButton->click();
    EXPECT_EQ(field(OmDFinNoteQt::E_Details), "Lunch");
    EXPECT_EQ(listed(), (std::vector<std::string>{"at", "Cafe"}));
    EXPECT_EQ(d.wordList->m_selected.first_id(), 1);
    d.orgField->set_text("The", false);
    // Takes "Cafe" by its id 2, although only two rows are left. The word is appended to the text
    // already there, with a space between.
    ASSERT_EQ(d.add_keyword(2, OmDFinNoteQt::E_Organisation), OmErrC_ok);
    EXPECT_EQ(field(OmDFinNoteQt::E_Organisation), "The Cafe");
    // The up button empties the field and puts its word back in its old place, ahead of "at";
    // "Cafe" stays with the organisation.
    d.detailsUpButton->click();
    EXPECT_EQ(field(OmDFinNoteQt::E_Details), "");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Lunch", "at"}));
    d.dateUpButton->click();
    EXPECT_EQ(field(OmDFinNoteQt::E_Date), "");
}

TEST_F(FinNoteTest, TransactionIsPreparedAndRefusesUnreadableFields)
{
    OmDFinNoteQt& d = open("$<Amount>=$1,234.56\n$<Details>=Rent\n$<Time>=3-Mar-2027");
    // Reads the fields into the shared transaction and remembers the note as pending. The currency
    // sign and the thousands comma are accepted: "$1,234.56" becomes 123456 cents.
    ASSERT_EQ(d.fill_transaction(OmDTransaction::C_Expense), OmErrC_ok) << last_error();
    const OmDTransaction& t = OmDFinNoteQt::g_transaction();
    EXPECT_EQ(t.get_transtype(), OmDTransaction::C_Expense);
    EXPECT_EQ(t.get_summary(), "Rent");
    EXPECT_EQ(t.get_amount(), OmMoney::from_cents(123456));
    EXPECT_EQ(t.get_date().to_string("%d-%b-%Y"), "03-Mar-2027");
    EXPECT_EQ(OmDFinNoteQt::g_pendingNote, m_note);
    // Nothing is deleted yet.
    EXPECT_TRUE(OmDFinNoteQt::note_exists(*m_ririz, m_note));

    d.amountField->set_text("lots", false);
    // A failed fill must leave the prepared transaction alone, so it is asked for an income and
    // the type is checked to be still the expense.
    EXPECT_NE(d.fill_transaction(OmDTransaction::C_Income), OmErrC_ok);
    EXPECT_EQ(OmDFinNoteQt::g_transaction().get_transtype(), OmDTransaction::C_Expense);
    // An empty amount is allowed, so the next failure can only be due to the date.
    d.amountField->set_text("", false);
    d.dateField->set_text("not a date at all", false);
    EXPECT_NE(d.fill_transaction(OmDTransaction::C_Income), OmErrC_ok);
    d.dateField->set_text("", false);
    // With the note to be retained, no note is left pending, so the value set by the first fill
    // has to go back to -1.
    d.retainCheck->setChecked(true);
    ASSERT_EQ(d.fill_transaction(OmDTransaction::C_Income), OmErrC_ok);
    EXPECT_TRUE(OmDFinNoteQt::g_transaction().get_amount().is_zero());
    EXPECT_EQ(OmDFinNoteQt::g_pendingNote, -1);
}

// A date or amount the dialog cannot read is shown to the user as the
// reader says it, never as "Internal program error."; no transaction is
// prepared and the dialog stays with the note.
TEST_F(FinNoteTest, AnUnreadableFieldIsShownToTheUserAndTheDialogStays)
{
    ririztest::ShownErrors shown;
    // The second row has a readable amount beside the bad date, so the message must name the field
    // that failed.
    const struct {
        const char* date;
        const char* amount;
        const char* text;
    } cases[] = {
        {"31 Feb 2027", "", "\"31 Feb 2027\" is not a date."},
        {"Apr 31, 2027", "$3.00", "\"Apr 31, 2027\" is not a date."},
        {"", "lots", "\"lots\" is not an amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OmDFinNoteQt& d = open("Lunch at the Cafe");
        d.dateField->set_text(c.date, false);
        d.amountField->set_text(c.amount, false);
        // Listens for the signal that hands the transaction on; it must stay silent when a field
        // cannot be read.
        QSignalSpy created(&d, &OmDFinNoteQt::create_transaction);
        d.expense_transaction();
        EXPECT_EQ(shown.take(), std::vector<std::string>{c.text});
        EXPECT_FALSE(d.is_closing());
        EXPECT_EQ(created.count(), 0);
        EXPECT_TRUE(OmDFinNoteQt::note_exists(*m_ririz, m_note));
    }
}

// The note goes only when the transaction editor saves; cancelling it keeps
// the note.
TEST_F(FinNoteTest, NoteStaysUntilTheEditorSaves)
{
    ririztest::ResultRecorder recorder;
    // Cancels first and saves second, each time with a fresh note, so the last entry looked up
    // after the loop comes from the saving pass.
    for (const int answer : {int(OmErrC_okCancel), int(OmErrC_ok)}) {
        SCOPED_TRACE(answer);
        const int note = add_note("Taxi 18.40");
        OmWidgetMgrQt::Answer pick;
        pick.act = [](OmDialogQt& d) {
            auto& dialog = dynamic_cast<OmDFinNoteQt&>(d);
            // Only "Taxi" has to be moved by hand, as 18.40 was already taken for the amount when
            // the dialog opened.
            ASSERT_EQ(dialog.add_keyword(0, OmDFinNoteQt::E_Details), OmErrC_ok);
            dialog.expense_transaction();
        };
        OmWidgetMgrQt::script(pick);
        // The "1" before the name is what Qt's SLOT macro puts there, written out here as a
        // string.
        ASSERT_EQ(OmDFinNoteQt::start(*m_ririz, note, OmSlotQt(&recorder, "1plain()"), nullptr),
                  OmErrC_ok)
            << last_error();
        // The recorder lives across both passes, so its count is 1 after the cancelled pass and 2
        // after the saved one. The note must still exist here, with the editor not yet opened.
        ASSERT_EQ(recorder.m_plain, answer == OmErrC_ok ? 2 : 1);
        EXPECT_TRUE(OmDFinNoteQt::note_exists(*m_ririz, note));

        OmWidgetMgrQt::script(editor_answer(answer, m_food));
        ASSERT_EQ(OmDFinNoteQt::start_transaction(*m_ririz, m_cheque,
                                                  OmSlotQt(&recorder, "1finished(int)"), nullptr),
                  OmErrC_ok)
            << last_error();
        QApplication::processEvents();
        ASSERT_FALSE(recorder.m_results.empty());
        EXPECT_EQ(recorder.m_results.back(), answer);
        // Cancelled means the note is still there, saved means it is gone.
        EXPECT_EQ(OmDFinNoteQt::note_exists(*m_ririz, note), answer != OmErrC_ok);
    }
    const OmDTransaction* made = fin().get_transaction_by_id(OmDEntryEditQt::get_last_entry());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_summary(), "Taxi");
    EXPECT_EQ(made->get_amount(), OmMoney::from_cents(1840));
    // The account given to start_transaction ends up as the one the money leaves.
    EXPECT_EQ(made->get_fromaccount(), m_cheque);
}

TEST_F(FinNoteTest, MissingNoteIsAWarningAndCloseEmitsNothing)
{
    // No note has this id. The empty log shows that the failure is returned to the caller without
    // any window being opened.
    EXPECT_NE(OmDFinNoteQt::start(*m_ririz, 99999, OmSlotQt(), nullptr), OmErrC_ok);
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
    OmDFinNoteQt& d = open("keep me");
    int emitted = 0;
    QObject::connect(&d, &OmDFinNoteQt::create_transaction, [&] { ++emitted; });
    // Closing is not a choice of transaction, so the signal must not fire and the note has to
    // survive.
    d.close_pressed();
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(OmDFinNoteQt::note_exists(*m_ririz, m_note));
}

TEST_F(FinNoteTest, Screenshot)
{
    // Mixes loose words with a named line, so the picture shows the word list and filled fields
    // together.
    OmDFinNoteQt& d = open("Lunch with Sam at Cafe Roma 23.80\n$<Organisation>=Cafe Roma");
    d.show();
    ASSERT_EQ(d.update_display(), OmErrC_ok);
    grab(d, "finance_quick_note");
}

} // namespace
} // namespace fintest
