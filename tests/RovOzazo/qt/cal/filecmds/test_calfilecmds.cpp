// The calorie window's data commands: the CSV import reports a failure,
// keeps the lines before a bad line, an empty choice does nothing, the paste-buffer transfer
// reports its outcome, and a quick note becomes a record.
#include "common/omuserevents.h"
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omnoteentryqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdmealselectqt.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"

#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace caltest
{
namespace
{

// Adds to the calorie fixture a search through the message texts logged during a test, so that
// what the window tells the user can be checked after the command has returned.
class CalFileCmds : public CalMainFixture
{
protected:
    // Matches any part of a logged message. The log keeps growing until it is cleared, so a test
    // clears it before the command whose message it looks for.
    static bool shown(const std::string& text)
    {
        const auto& m = om_messagebox_test_messages();
        return std::any_of(m.begin(), m.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
};

TEST_F(CalFileCmds, CsvImportOfAMissingFileReportsAndChangesNothing)
{
    OmCalMainQt& w = open_window(1);
    const int before = cal().get_ninputs();
    w.confirm_import_food("");
    EXPECT_EQ(cal().get_ninputs(), before);
    om_messagebox_test_messages().clear();
    w.confirm_import_food(temp_path("absent.csv"));
    EXPECT_EQ(cal().get_ninputs(), before);
    // The same import is called on the data directly, past the window, to check the code it
    // returns: a path with no file must give one that isomwarn accepts.
    EXPECT_TRUE(isomwarn(cal().import_csv(temp_path("absent.csv"), true)))
        << "the failure the window reports";
}

TEST_F(CalFileCmds, CsvImportReadsFoods)
{
    OmCalMainQt& w = open_window(1);
    const int before = cal().get_ninputs();
    const std::string path = temp_path("foods.csv");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const OmDCalValue* energy = cal().get_value_by_id(m_energy->get_value());
    ASSERT_NE(energy, nullptr);
    // The sixth column is headed with the energy target's own name, read from the data, so the
    // heading matches whatever the fixture calls that target.
    file.write(("Category,Food Name,Serve Name,Serve Size,Serve Units," + energy->get_name() +
                "\nBreakfast,Porridge,bowl,1,bowl,500\n")
                   .c_str());
    // Closing writes out what QFile still buffers. The window opens the file by its path, so
    // without this it could read an empty or shortened file.
    file.close();
    w.confirm_import_food(path);
    // One food more, not two: the heading line must not be counted as a food.
    EXPECT_EQ(cal().get_ninputs(), before + 1) << last_error();
}

// A line of the wrong length ends the import: the window shows the
// message, and the foods of the lines before it are there.
TEST_F(CalFileCmds, CsvImportStopsAtABadLineAndKeepsTheLinesBefore)
{
    OmCalMainQt& w = open_window(1);
    const int before = cal().get_ninputs();
    const std::string path = temp_path("partial.csv");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const OmDCalValue* energy = cal().get_value_by_id(m_energy->get_value());
    ASSERT_NE(energy, nullptr);
    // Porridge has six fields, Toast three and Egg six. Egg is well formed on purpose: an import
    // that merely skipped the bad line would add two foods, and one that stops there adds one.
    file.write(("Category,Food Name,Serve Name,Serve Size,Serve Units," + energy->get_name() +
                "\nBreakfast,Porridge,bowl,1,bowl,500\nBreakfast,Toast,slice\n"
                "Breakfast,Egg,each,1,each,300\n")
                   .c_str());
    file.close();
    // Reports from before this import would otherwise be searched along with its own.
    OmErrorQt::clear_reports();
    w.confirm_import_food(path);
    EXPECT_EQ(cal().get_ninputs(), before + 1) << last_error();
    std::string reports;
    for (const std::string& r : OmErrorQt::reports()) {
        reports += r + "\n";
    }
    // The 3 counts the fields of the Toast line. The 6 is the five fixed columns plus one for the
    // single target in the heading.
    EXPECT_NE(reports.find("The CSV file has 3 columns - Should have 6 (Category, Name, Serve "
                           "Name, Serve Size, Serve Units + 1 targets)"),
              std::string::npos)
        << reports << last_error();
    EXPECT_EQ(reports.find("Line "), std::string::npos) << "no line number in the message";
    grab(w, "cal_import_partial");
}

TEST_F(CalFileCmds, BufferTransferReportsItsOutcome)
{
    OmCalMainQt& w = open_window(1);
    om_messagebox_test_messages().clear();
    // The export goes first because it fills the buffer that the import then reads. The log is not
    // cleared between the two, which is harmless as their messages differ.
    w.on_actionExportBuffer_triggered();
    EXPECT_TRUE(shown("Export of data complete.")) << "the transfer worked";
    w.on_actionImportBuffer_triggered();
    EXPECT_TRUE(shown("Database import complete"));
}

TEST_F(CalFileCmds, QuickNoteBecomesARecordAndGoesOnlyWhenTheRecordExists)
{
    OmCalMainQt& w = open_window(2);
    OmNotesToolbarQt& bar = *w.form().notesBar;
    EXPECT_TRUE(bar.isHidden()) << "no notes yet";
    // The Quick Note entry asks for the text and shows the bar.
    answer_dialog<OmNoteEntryQt>(
        OmErrC_ok, [](OmNoteEntryQt& d) { d.detailsField->setPlainText("Apple with lunch"); });
    // The answer is set up before the trigger because the entry dialog opens as a result of it and
    // must find its answer waiting.
    w.form().actionQuickNote->trigger();
    ASSERT_EQ(m_ririz->get_nnotes(), 1);
    // Notes are followed by id, since their positions shift as soon as one is removed.
    const int appleNote = m_ririz->get_note_no(0)->get_id();
    ASSERT_EQ(m_ririz->add_note("Ask about the gym"), OmErrC_ok);
    // The second note was added to the data behind the window's back, so the window has to be
    // refreshed before the bar is checked.
    ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
    EXPECT_FALSE(bar.isHidden());
    grab(w, "my_foods_notes");

    // The apple is picked in My Foods, the tab in front; a cancelled meal
    // choice keeps the note and makes no record.
    w.form().foodList->m_selected.clear();
    w.form().foodList->m_selected.add(OmId(m_apple->get_id(), -1, -1));
    // The records the flow adds to the fixture's.
    std::vector<int> had;
    // Ids are kept instead of a count, so the new record itself can be found and examined later.
    for (const OmDRecord* r : cal().query_records(OmDateSlot(), -1)) {
        had.push_back(r->get_id());
    }
    // Queries afresh at each call, which lets the same function serve as the condition to wait on
    // while the record is still being made.
    const auto added_records = [&] {
        std::vector<OmDRecord*> added;
        for (OmDRecord* r : cal().query_records(OmDateSlot(), -1)) {
            if (std::find(had.begin(), had.end(), r->get_id()) == had.end()) {
                added.push_back(r);
            }
        }
        return added;
    };
    ASSERT_EQ(added_records().size(), 0);
    answer_dialog<OmDMealSelectQt>(OmErrC_okCancel, [](OmDMealSelectQt& d) { d.cancel_pressed(); });
    // The bar stands on the first note, so the Done button below acts on the apple note.
    ASSERT_EQ(bar.get_position(), 0);
    bar.doneButton->click();
    // Lets queued work run before the checks; a note removed or a record made a moment late would
    // otherwise go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ririz->get_nnotes(), 2) << "cancelled: the note stays";
    EXPECT_EQ(added_records().size(), 0);

    // Done on the second note while the bar shows the first: the record
    // carries the picked note's text, and only that note goes.
    const int gymNote = m_ririz->get_note_no(1)->get_id();
    answer_dialog<OmDMealSelectQt>(OmErrC_okCancel, [&](OmDMealSelectQt& d) {
        QTreeWidgetItem* row = d.mealList->get_item(OmId(m_lunch->get_id(), -1, -1));
        ASSERT_NE(row, nullptr);
        // The row's rectangle can be relied on only once the list is laid out on screen, so the
        // click waits for the dialog to be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        omtest::click(d.mealList, d.mealList->visualItemRect(row).center());
    });
    // The signal is sent directly with the second note's id, because the bar's own button would
    // act on the note it shows.
    Q_EMIT bar.do_go_note(gymNote);
    // The record may be made only after events have run, so the test waits for it instead of
    // counting at once.
    EXPECT_TRUE(wait_until([&] { return added_records().size() > 0; }));
    const auto made = added_records();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->get_meal(), m_lunch->get_id());
    EXPECT_EQ(made[0]->get_input(), m_apple->get_id());
    EXPECT_EQ(made[0]->get_text(), "Ask about the gym");
    ASSERT_EQ(m_ririz->get_nnotes(), 1);
    EXPECT_EQ(m_ririz->get_note_no(0)->get_id(), appleNote)
        << "the picked note goes, not the one shown";
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete note");
    // Undoing the note's removal brings the next step to the top, which shows that note and record
    // are two separate steps.
    ASSERT_EQ(m_ririz->undo(), OmErrC_ok) << last_error();
    EXPECT_EQ(m_ririz->get_undo_operation(), "Add Entry") << "the record is a step of its own";
    // This test set up three dialog answers. One left over would mean that its dialog never
    // opened.
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

} // namespace
} // namespace caltest
