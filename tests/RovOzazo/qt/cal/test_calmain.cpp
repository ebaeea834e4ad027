// The calorie main window over a few realistic days: the day table's
// layout and ids, moving the day, editing a quantity in place, deleting a
// record, the per-tab enabling, URL notes and closing.
#include "calmainfixture.h"
#include "common/omtextfits.h"
#include "common/omuserevents.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/omsingleton.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdvalueeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace caltest
{
namespace
{

using CalMain = CalMainFixture;

// Shown and active, as the window a user types in: its shortcuts need that.
void show_active(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, omtest::C_EventWaitMs));
}

TEST_F(CalMain, DayTableShowsTotalsGroupsAndRecordIds)
{
    OmCalMainQt& w = open_window();
    grab(w, "day_page");
    OmTableWidgetQt& t = day_table();
    const int ntargets = cal().get_ntargets();
    ASSERT_EQ(t.columnCount(), ntargets + 1) << "no planned record: Count and the targets";
    EXPECT_EQ(t.horizontalHeaderItem(0)->text().toStdString(), "Count");
    const OmDCalPage& page = cal().day();
    for (int k = 0; k < ntargets; ++k) {
        EXPECT_EQ(t.horizontalHeaderItem(k + 1)->text().toStdString(), page.m_heading[k]);
    }
    // Today: the summary rows including Remaining, then the two blocks.
    for (const char* label : {"Total", "Minimum", "Maximum", "Remaining", "Meals", "Exercise",
                              "Active", "Resting", "Breakfast", "Lunch", "Gym"}) {
        EXPECT_GE(row_of(label), 0) << label;
    }
    EXPECT_LT(row_of("Total"), row_of("Meals"));
    EXPECT_LT(row_of("Meals"), row_of("Exercise"));
    EXPECT_LT(row_of("Exercise"), row_of("Active"));

    // The toast row: its quantity is the only editable cell, every cell
    // carries the record's id.
    const int toast = row_of("Toast");
    ASSERT_GT(toast, row_of("Breakfast"));
    const OmId id(m_toastToday->get_id(), -1, -1);
    EXPECT_EQ(t.get_item_id(t.verticalHeaderItem(toast)), id);
    for (int c = 0; c < t.columnCount(); ++c) {
        const QTableWidgetItem* cell = t.item(toast, c);
        ASSERT_NE(cell, nullptr) << c;
        EXPECT_EQ(t.get_item_id(cell), id) << c;
        EXPECT_EQ((cell->flags() & Qt::ItemIsEditable) != 0, c == 0) << c;
    }
    EXPECT_EQ(t.item(toast, 0)->text().toStdString(), "2");
    for (int r = 0; r < t.rowCount(); ++r) {
        if (r == toast) {
            continue;
        }
        for (int c = 0; c < t.columnCount(); ++c) {
            const QTableWidgetItem* cell = t.item(r, c);
            if (cell != nullptr && (cell->flags() & Qt::ItemIsEditable) != 0) {
                EXPECT_GE(cal().get_record_id(t.get_item_id(cell).m_id) != nullptr, true)
                    << "only record quantities are editable, row " << r;
            }
        }
    }
    // Each meal row has an add button that knows its meal.
    auto* add = qobject_cast<QPushButton*>(t.cellWidget(row_of("Lunch"), 0));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->property("Meal").toInt(), m_lunch->get_id());
    EXPECT_EQ(add->toolTip().toStdString(), "Record a food that you ate for Lunch");

    // A record's totals reach the Total row of the energy column.
    EXPECT_FALSE(t.item(
                      row_of("Total"), 1 +
                                           [&] {
                                               for (int k = 0; k < ntargets; ++k) {
                                                   if (page.m_total[k].get_id().m_id ==
                                                       m_energy->get_id()) {
                                                       return k;
                                                   }
                                               }
                                               return 0;
                                           }())
                     ->text()
                     .isEmpty());
}

TEST_F(CalMain, PlannedRecordAddsThePlanColumnAndPastDaysLoseRemaining)
{
    OmCalMainQt& w = open_window();
    const int ntargets = cal().get_ntargets();
    make_record(local(2027, 3, 15, 12, 30, 0), *m_lunch, *m_apple, 1, true);
    ASSERT_EQ(m_ririz->complete_operation("Plan"), OmErrC_ok);
    ASSERT_EQ(cal().set_date(local(2027, 3, 15, 12, 0, 0)), OmErrC_ok);
    ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
    OmTableWidgetQt& t = day_table();
    ASSERT_EQ(t.columnCount(), ntargets + 2);
    EXPECT_EQ(t.horizontalHeaderItem(1)->text().toStdString(), "Plan");
    const int planned = row_of("Apple", 1);
    ASSERT_GE(planned, 0);
    auto* plan = qobject_cast<QPushButton*>(t.cellWidget(planned, 1));
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isChecked());

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(omtest::menu_pick(w.menuBar(), w.form().menuRecord, w.form().actionLastDay));
    EXPECT_EQ(page_day(), "2027-03-14 12:00");
    EXPECT_EQ(row_of("Remaining"), -1) << "a past day has nothing remaining";
    EXPECT_EQ(t.columnCount(), ntargets + 1) << "yesterday has no planned record";
}

TEST_F(CalMain, DayNavigation)
{
    OmCalMainQt& w = open_window();
    show_active(w);
    // The moves as a user makes them: the actions' key chords, typed in the
    // day table.
    const struct {
        const char* from;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"2024-12-31 12:00", "Shift+N, D", "2025-01-01 12:00"},
        {"2024-03-01 12:00", "Shift+L, D", "2024-02-29 12:00"},
        {"2026-07-04 12:00", "Shift+G, T", "2027-03-15 12:00"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cal().set_date(OmDateUtils::read_date(c.from, nullptr, nullptr)), OmErrC_ok);
        ASSERT_EQ(w.update_display(), OmErrC_ok);
        day_table().setFocus();
        QTest::keySequence(&day_table(), QKeySequence(c.keys));
        EXPECT_EQ(page_day(), c.expected) << c.from << " " << c.keys;
    }
    // Today late in the evening is still today, at noon.
    freeze(local(2027, 3, 15, 23, 30, 0).get_time_t());
    QTest::keySequence(&day_table(), QKeySequence("Shift+G, T"));
    EXPECT_EQ(page_day(), "2027-03-15 12:00");

    // A typed date moves only on Return, and the field shows the day.
    OmLineEditQt* field = w.get_impl().m_dateEdit;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->get_text(), cal().day().get_date().to_string("%F"));
    field->setText("12-Mar-2027");
    EXPECT_EQ(page_day(), "2027-03-15 12:00");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(page_day(), "2027-03-12 12:00");
    EXPECT_EQ(field->get_text(), cal().day().get_date().to_string("%F"));
    EXPECT_GE(row_of("Apple"), 0) << "the day's lunch is shown";

    // A text the reader refuses is quoted as typed, without the time the
    // window puts behind it, and the day stays.
    OmErrorQt::clear_reports();
    field->setText("Blursday");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(OmErrorQt::reports().size(), 1u);
    EXPECT_NE(OmErrorQt::reports()[0].find("\"Blursday\" is not a date."), std::string::npos)
        << OmErrorQt::reports()[0];
    EXPECT_EQ(OmErrorQt::reports()[0].find("12PM"), std::string::npos) << OmErrorQt::reports()[0];
    EXPECT_EQ(page_day(), "2027-03-12 12:00");
    OmErrorQt::clear_reports();
    get_omerror()->clear_all();

    // The redisplay after a move may keep the move's pass: the day shows
    // what a pass of its own would.
    const auto texts = [this] {
        std::vector<std::string> out;
        const OmTableWidgetQt& t = day_table();
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                const QTableWidgetItem* item = t.item(r, c);
                out.push_back(item != nullptr ? item->text().toStdString() : std::string());
            }
        }
        return out;
    };
    w.on_actionNextDay_triggered();
    const std::vector<std::string> shown = texts();
    ASSERT_EQ(m_ririz->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    EXPECT_EQ(texts(), shown);
    // As the user sees it: the emptied measurement list's room goes back to
    // the table once the layout has run.
    QCoreApplication::processEvents();
    grab(w, "day_after_change");
}

TEST_F(CalMain, QuantityEditsReadBackThroughTheLocaleAndCloseAnOperation)
{
    OmCalMainQt& w = open_window();
    const OmLocale saved = *omlocale();
    const struct {
        const char* decimal;
        const char* group;
        const char* typed;
        double quantity;
    } cases[] = {{".", ",", "2.5", 2.5}, {",", ".", "1,5", 1.5}, {".", ",", "lots", 0}};
    for (const auto& c : cases) {
        omlocale()->set_decimal(c.decimal);
        omlocale()->set_groupsep(c.group);
        ASSERT_EQ(w.update_display(), OmErrC_ok);
        const int row = row_of("Toast");
        ASSERT_GE(row, 0) << c.typed;
        day_table().item(row, 0)->setText(c.typed);
        EXPECT_DOUBLE_EQ(m_toastToday->get_quantity(), c.quantity) << c.typed;
        EXPECT_EQ(m_ririz->get_undo_operation(), "Quantity Changed") << c.typed;
    }
    *omlocale() = saved;
}

TEST_F(CalMain, DeleteAsksAndRemovesTheMarkedRecord)
{
    OmCalMainQt& w = open_window();
    const int id = m_toastToday->get_id();
    show_active(w);
    const int row = row_of("Toast");
    ASSERT_GE(row, 0);
    OmTableWidgetQt& t = day_table();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {},
                      t.visualRect(t.model()->index(row, 1)).center());
    ASSERT_EQ(day_table().m_selected.first_id(), id);

    // The Del key of the table, the action's shortcut.
    answer_message(OmMessageBox::C_No);
    QTest::keyClick(&t, Qt::Key_Delete);
    EXPECT_NE(cal().get_record_id(id), nullptr);

    answer_message(OmMessageBox::C_Yes);
    QTest::keyClick(&t, Qt::Key_Delete);
    EXPECT_EQ(cal().get_record_id(id), nullptr);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Record");
    EXPECT_EQ(row_of("Toast"), -1);

    // Nothing marked: the user is told to pick a record.
    day_table().m_selected.clear();
    w.on_actionDelete_triggered();
    ASSERT_FALSE(OmWidgetMgrQt::test_log().empty());
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Delete Record");
}

TEST_F(CalMain, FocusRequestOpensTheQuantityAndExpires)
{
    OmCalMainQt& w = open_window();
    w.set_select(m_toastToday->get_id(), true);
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    EXPECT_EQ(day_table().currentRow(), row_of("Toast"));
    EXPECT_EQ(w.get_impl().m_selectRecord, m_toastToday->get_id()) << "kept until it expires";

    day_table().setCurrentItem(nullptr);
    freeze(OmDateUtils::now().get_time_t() + 11);
    ASSERT_EQ(w.update_display(), OmErrC_ok);
    EXPECT_EQ(w.get_impl().m_selectRecord, 0);
    EXPECT_EQ(day_table().currentItem(), nullptr);
}

// The end of the add-record flow: the day comes forward (the home page may
// stay), the new quantity is open for typing, the step is "Add Entry", and
// the feedback check follows only once no meal is left unrecorded.
TEST_F(CalMain, NewRecordBringsTheDayForwardAndChecksFeedbackWhenNothingIsMissing)
{
    OmCalMainQt& w = open_window(4);
    Ui_OmCalMainQt& ui = w.form();
    const std::string due = "01-Jan-2027";
    ASSERT_EQ(omparam()->set_system_value(OmFeedbackQt::C_FeedbackParam, due), OmErrC_ok);
    const auto add = [&](int tab) {
        ui.tabWidget->setCurrentIndex(tab);
        OmDRecord* record = nullptr;
        EXPECT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_toast->get_id(),
                                   false, nullptr, record),
                  OmErrC_ok)
            << last_error();
        w.new_record(record != nullptr ? record->get_id() : -1);
        return record;
    };

    // Breakfast and lunch are checked; yesterday's breakfast is missing:
    // no feedback.
    m_breakfast->set_check(true);
    m_lunch->set_check(true);
    ASSERT_EQ(m_ririz->complete_operation("Check"), OmErrC_ok);
    int meal = -1;
    ASSERT_TRUE(cal().get_missing_meals(meal).is_ok());
    const OmDRecord* first = add(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.ririzTab);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Add Entry");
    // A day asked for by its local time finds the record made for it.
    bool found = false;
    for (const OmDRecord* r :
         cal().query_records(OmDateUtils::day_slot(local(2027, 3, 15, 0, 0, 0)), -1)) {
        found = found || r == first;
    }
    EXPECT_TRUE(found) << first->get_time().m_start.to_string("%F %T %z");
    const QTableWidgetItem* current = day_table().currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(day_table().get_item_id(current).m_id, first->get_id());
    EXPECT_EQ(current->column(), 0);
    EXPECT_FALSE(day_table().viewport()->findChildren<QLineEdit*>().isEmpty())
        << "the quantity is open for typing";
    grab(w, "new_record_day");
    QTest::qWait(OmCalMainQt::C_FeedbackDelayMs + 300);
    EXPECT_EQ(omparam()->get_system_value(OmFeedbackQt::C_FeedbackParam), due);

    // Every meal recorded up to today: the check runs once, a second later,
    // and the due feedback dialog opens.
    make_record(local(2027, 3, 14, 7, 0, 0), *m_breakfast, *m_toast, 1);
    make_record(local(2027, 3, 13, 12, 0, 0), *m_lunch, *m_apple, 1);
    make_record(local(2027, 3, 14, 12, 0, 0), *m_lunch, *m_apple, 1);
    ASSERT_EQ(m_ririz->complete_operation("Gaps"), OmErrC_ok);
    meal = -1;
    ASSERT_FALSE(cal().get_missing_meals(meal).is_ok()) << meal;
    int opened = 0;
    answer_dialog<OmFeedbackQt>(OmErrC_ok, [&](OmFeedbackQt& d) {
        ++opened;
        d.close_pressed();
    });
    add(0);
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.homeTab) << "the home page stays in front";
    EXPECT_EQ(opened, 0) << "not at once";
    EXPECT_TRUE(wait_until([&] { return opened > 0; }));
    EXPECT_EQ(opened, 1);
    EXPECT_NE(omparam()->get_system_value(OmFeedbackQt::C_FeedbackParam), due);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// Without a settings file the start-up still opens on the home page with
// its actions, and no error waits for the user: the tab it read back (or
// chose) is not written again.
TEST_F(CalMain, StartingWithoutASettingsFileShowsNoError)
{
    // Without settings autosave is on: no file, so nothing is saved.
    m_ririz->set_filename("");
    OmSingleton<OmParam>::release();
    ASSERT_EQ(omparam()->get_user_config(), nullptr);
    std::vector<std::string> shown;
    const auto saved = om_error_hooks().error_dialog;
    om_error_hooks().error_dialog = [&shown](const OmErrDetails& r, int) {
        shown.push_back(r.get_details(0));
        return static_cast<int>(OmErrC_ok);
    };
    m_window = new OmCalMainQt(*m_ririz, ".omd", nullptr);
    m_window->resize(1100, 760);
    m_window->db_loaded("");
    m_window->periodic_timer().stop();
    m_window->frequent_timer().stop();
    EXPECT_TRUE(m_window->is_load_complete());
    EXPECT_TRUE(wait_until([] { return !OmCalMgr::get_altdb()->is_loading(); }));
    EXPECT_TRUE(shown.empty()) << shown.front();
    Ui_OmCalMainQt& ui = m_window->form();
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.homeTab);
    EXPECT_TRUE(ui.actionWeekView->isEnabled()) << "the actions follow the home page";
    // Closing stores the window's geometry, which fails here too; the
    // window goes while the failures are only counted.
    delete m_window.data();
    om_error_hooks().error_dialog = saved;
}

TEST_F(CalMain, ActionsFollowTheTab)
{
    OmCalMainQt& w = open_window();
    Ui_OmCalMainQt& ui = w.form();
    // home, day, my foods, food table, exercise, summary
    const struct {
        QAction* action;
        bool on[6];
    } cases[] = {
        {ui.actionAdd, {true, true, true, false, true, false}},
        {ui.actionCopy, {true, true, true, true, true, false}},
        {ui.actionNextDay, {true, true, false, false, false, false}},
        {ui.actionWeekView, {true, false, false, false, false, false}},
        {ui.actionAddRiriz, {false, false, true, false, true, false}},
        {ui.actionAddMyFood, {false, false, false, true, false, false}},
        {ui.actionFind, {false, false, true, true, true, false}},
    };
    for (int tab = 0; tab < 6; ++tab) {
        ui.tabWidget->setCurrentIndex(tab);
        for (const auto& c : cases) {
            EXPECT_EQ(c.action->isEnabled(), c.on[tab])
                << c.action->objectName().toStdString() << " on tab " << tab;
        }
        EXPECT_EQ(ui.actionCopy->text().toStdString(), tab == 3 ? "Copy to My Foods" : "Copy");
        EXPECT_EQ(w.get_impl().m_dateEdit->isVisibleTo(ui.mButtonBox), tab <= 1) << tab;
    }
}

TEST_F(CalMain, UrlNotesAreConfirmedAndBounded)
{
    OmCalMainQt& w = open_window();
    const int before = m_ririz->get_nnotes();
    EXPECT_EQ(w.url_called("Start", "ignored", OmTagValue()), OmErrC_ok);
    answer_message(OmMessageBox::C_No);
    EXPECT_EQ(w.url_called("note", "from a web page", OmTagValue()), OmErrC_ok);
    EXPECT_EQ(m_ririz->get_nnotes(), before);
    answer_message(OmMessageBox::C_Yes);
    EXPECT_EQ(w.url_called("NOTE", std::string(5000, 'x'), OmTagValue()), OmErrC_ok);
    EXPECT_EQ(m_ririz->get_nnotes(), before + 1);
}

TEST_F(CalMain, ClosingNeverWaitsForALoadThatNeverStarted)
{
    OmCalMainQt& w = open_window();
    ASSERT_FALSE(OmCalMgr::get_altdb()->is_loading());
    w.form().tabWidget->setCurrentIndex(5);
    QCloseEvent event;
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(OmWindowQt::restore_tab(*w.form().tabWidget), OmErrC_ok);
}

// A double click, as the user gives it, on any value cell of a record row
// opens that record in the record editor; on a meal row it opens nothing.
// The quantity cell is typed into where it is (the table takes every edit
// trigger, so the first click already opens its editor): its double click
// stays in the cell and opens no record editor.
TEST_F(CalMain, DoubleClickOpensTheRecordEditorOnTheRecordsValueCells)
{
    OmCalMainQt& w = open_window();
    w.show();
    OmTableWidgetQt& t = day_table();
    const int toast = row_of("Toast");
    ASSERT_GE(toast, 0);
    const auto double_click = [this](int row, int column) { double_click_cell(row, column); };
    struct Case {
        const char* note;
        int row;
        int column;
        bool opens;
    };
    const Case cases[] = {
        {"a record's first value", toast, 1, true},
        {"a record's last value", toast, t.columnCount() - 1, true},
        {"a meal row", row_of("Lunch"), 1, false},
        {"the quantity, typed into in place", toast, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        int opened = 0;
        if (c.opens) {
            answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt& d) {
                opened += d.get_record() != nullptr ? 1 : 0;
            });
        }
        const std::size_t runs = OmWidgetMgrQt::test_log().size();
        double_click(c.row, c.column);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs + (c.opens ? 1 : 0));
    }
    QWidget* editor = t.viewport()->childAt(t.visualRect(t.model()->index(toast, 0)).center());
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr) << "the quantity's own editor is open";
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_GE(row_of("Toast"), 0) << "cancelled: the record stays";
    EXPECT_EQ(t.item(row_of("Toast"), 0)->text().toStdString(), "2");
}

// A record with a one-off input holds values of its own: a double click
// opens the value editor on them, and the editor's last entry is the record.
TEST_F(CalMain, DoubleClickOnAOneOffRecordOpensItsValues)
{
    m_apple->set_editvalues(1);
    OmDRecord* record = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, record),
              OmErrC_ok)
        << last_error();
    ASSERT_NE(record->get_one_off(), nullptr);
    ASSERT_EQ(m_ririz->complete_operation("One-off"), OmErrC_ok) << last_error();
    OmCalMainQt& w = open_window();
    w.show();
    const int row = row_of("Apple", 1);
    ASSERT_GE(row, 0);
    ASSERT_EQ(day_table().get_item_id(day_table().item(row, 1)).m_id, record->get_id());
    std::string opened;
    answer_dialog<OmDValueEditQt>(OmErrC_okCancel, [&](OmDValueEditQt& d) {
        opened = d.windowTitle().toStdString();
        grab(d, "calmain_oneoff_values");
    });
    double_click_cell(row, 1);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << OmWidgetMgrQt::test_log().back();
    EXPECT_FALSE(opened.empty()) << "no value editor";
    EXPECT_EQ(OmDEntryEditQt::get_last_entry(), record->get_id());
}

// On the exercise and my-foods tabs Delete asks about the selected item
// and removes it only on Yes; the food table refuses new and removed foods.
TEST_F(CalMain, DeleteOnTheListTabsRemovesTheSelectedItem)
{
    OmCalMainQt& w = open_window(4);
    Ui_OmCalMainQt& ui = w.form();
    const int run = m_run->get_id();
    ui.exerciseList->m_selected.clear();
    ui.exerciseList->m_selected.add(OmId(run, -1, -1));
    answer_message(OmMessageBox::C_No);
    ui.actionDelete->trigger();
    EXPECT_NE(cal().get_input_id(run), nullptr) << "No keeps the exercise";
    answer_message(OmMessageBox::C_Yes);
    ui.actionDelete->trigger();
    EXPECT_EQ(cal().get_input_id(run), nullptr);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Food");

    ui.tabWidget->setCurrentWidget(ui.myFoodTab);
    const int toast = m_toast->get_id();
    ui.foodList->m_selected.clear();
    ui.foodList->m_selected.add(OmId(toast, -1, -1));
    answer_message(OmMessageBox::C_Yes);
    ui.actionDelete->trigger();
    EXPECT_EQ(cal().get_input_id(toast), nullptr);

    ui.tabWidget->setCurrentWidget(ui.nuttabTab);
    const size_t before = OmWidgetMgrQt::test_log().size();
    answer_message(OmMessageBox::C_Ok);
    ui.actionDelete->trigger();
    answer_message(OmMessageBox::C_Ok);
    ui.actionAdd->trigger();
    const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
    ASSERT_EQ(log.size(), before + 2);
    EXPECT_NE(log[before].find(":Delete Food"), std::string::npos) << log[before];
    EXPECT_NE(log[before + 1].find(":Add..."), std::string::npos) << log[before + 1];
}

// Copy on the my-foods tab makes a copy of the selected food and opens the
// food editor on the copy; Edit on the exercise tab opens the selected
// exercise, and on the food table it is refused.
TEST_F(CalMain, CopyAndEditOpenTheEditorOnTheTabsItem)
{
    OmCalMainQt& w = open_window(2);
    Ui_OmCalMainQt& ui = w.form();
    const int toast = m_toast->get_id();
    ui.foodList->m_selected.clear();
    ui.foodList->m_selected.add(OmId(toast, -1, -1));
    int edited = -1;
    std::string name;
    answer_dialog<OmDInputEditQt>(OmErrC_ok, [&](OmDInputEditQt& d) {
        edited = d.get_input().get_id();
        name = d.get_input().get_name();
    });
    ui.actionCopy->trigger();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "the editor opened";
    EXPECT_NE(edited, toast) << "on the copy, not the original";
    EXPECT_NE(cal().get_input_id(edited), nullptr);
    EXPECT_NE(name.find("Toast"), std::string::npos) << name;
    EXPECT_EQ(ui.foodList->m_selected.first_id(), edited);
    EXPECT_NE(cal().get_input_id(toast), nullptr) << "the original stays";

    ui.tabWidget->setCurrentWidget(ui.exerciseTab);
    ui.exerciseList->m_selected.clear();
    ui.exerciseList->m_selected.add(OmId(m_run->get_id(), -1, -1));
    edited = -1;
    answer_dialog<OmDInputEditQt>(OmErrC_okCancel,
                                  [&](OmDInputEditQt& d) { edited = d.get_input().get_id(); });
    ui.actionEdit->trigger();
    EXPECT_EQ(edited, m_run->get_id());
    EXPECT_NE(cal().get_input_id(m_run->get_id()), nullptr) << "Cancel keeps an existing item";

    ui.tabWidget->setCurrentWidget(ui.nuttabTab);
    const size_t before = OmWidgetMgrQt::test_log().size();
    answer_message(OmMessageBox::C_Ok);
    ui.actionEdit->trigger();
    ASSERT_EQ(OmWidgetMgrQt::test_log().size(), before + 1);
    EXPECT_NE(OmWidgetMgrQt::test_log().back().find(":Add..."), std::string::npos);
}

// Find searches at once with the filter's text, showing the first list that
// has a match; with an empty filter it asks for the text first.
TEST_F(CalMain, FindShowsTheFirstListWithAMatch)
{
    OmCalMainQt& w = open_window(1);
    Ui_OmCalMainQt& ui = w.form();
    OmLineEditQt* filter = w.get_impl().m_filterEdit;
    ASSERT_NE(filter, nullptr);
    filter->set_text("Toast", true);
    ui.actionFind->trigger();
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.myFoodTab);
    filter->set_text("Evening", true);
    ui.actionFind->trigger();
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.exerciseTab) << "no food matches";

    filter->set_text("", true);
    bool asked = false;
    answer_dialog<OmDetailsEditQt>(0, [&](OmDetailsEditQt& d) {
        asked = true;
        d.detailsField->setPlainText("Apple");
        d.ok_pressed();
    });
    ui.actionFind->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(filter->get_text(), "Apple");
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.myFoodTab);
}

// Targets, Meals and User Details, picked from the Tools menu as a user
// does, each empty the toolbar's filter before their dialog opens, so the
// lists come back whole when it closes.
TEST_F(CalMain, TheSetUpEntriesOfToolsEmptyTheFilter)
{
    OmCalMainQt& w = open_window(1);
    Ui_OmCalMainQt& ui = w.form();
    OmLineEditQt* filter = w.get_impl().m_filterEdit;
    ASSERT_NE(filter, nullptr);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QAction* entry : {ui.actionTargets, ui.actionMeals, ui.actionUserDetails}) {
        SCOPED_TRACE(entry->text().toStdString());
        filter->set_text("Toast", false);
        std::string seen = "not opened";
        OmWidgetMgrQt::Answer look;
        look.act = [&](OmDialogQt&) { seen = filter->get_text(); };
        OmWidgetMgrQt::script(look);
        QTest::mouseClick(ui.menubar, Qt::LeftButton, Qt::NoModifier,
                          ui.menubar->actionGeometry(ui.menuTools->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.menuTools));
        QTest::mouseClick(ui.menuTools, Qt::LeftButton, Qt::NoModifier,
                          ui.menuTools->actionGeometry(entry).center());
        EXPECT_EQ(seen, "") << "the filter as the dialog opens";
        EXPECT_EQ(filter->get_text(), "");
        get_omerror()->clear_all();
    }
}

// Tools > Daily Record opens its form in a container of its own: every text
// of the form shows whole at the desktop's font, its first paragraph too.
TEST_F(CalMain, TheDailyRecordShowsItsTextsWhole)
{
    OmCalMainQt& w = open_window(1);
    Ui_OmCalMainQt& ui = w.form();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    std::vector<std::string> cut = {"not opened"};
    OmWidgetMgrQt::Answer look;
    look.act = [&](OmDialogQt& d) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
        cut = omtest::unfit_texts(d);
        omtest::shoot(d, "cal_daily_record");
    };
    OmWidgetMgrQt::script(look);
    QTest::mouseClick(ui.menubar, Qt::LeftButton, Qt::NoModifier,
                      ui.menubar->actionGeometry(ui.menuTools->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.menuTools));
    QTest::mouseClick(ui.menuTools, Qt::LeftButton, Qt::NoModifier,
                      ui.menuTools->actionGeometry(ui.actionDailyRecord).center());
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// The utility button opens the hub page with the window's set-up entries,
// the measurement menu among them, after the shared ones.
TEST_F(CalMain, UtilityButtonOpensTheHubPageWithTheWindowsEntries)
{
    open_window();
    auto* button = m_window->findChild<QAbstractButton*>("appButton");
    ASSERT_NE(button, nullptr);
    std::vector<std::string> right;
    std::string buffer;
    OmWidgetMgrQt::Answer look;
    look.act = [&](OmDialogQt& d) {
        auto& page = dynamic_cast<OmAppPageQt&>(d);
        buffer = page.get_paste_buffer();
        QLayout* list = page.rightList->layout();
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            QWidget* w = list->itemAt(i)->widget();
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                right.push_back(b->text().toStdString());
            } else if (auto* f = qobject_cast<QFrame*>(w);
                       f != nullptr && f->frameShape() == QFrame::HLine) {
                right.push_back("---");
            }
        }
    };
    OmWidgetMgrQt::script(look);
    button->click();
    EXPECT_EQ(right, (std::vector<std::string>{"Targets", "Meals", "Measurement", "Weight Goal",
                                               "Activity Tacker", "Daily Record", "Fasting",
                                               "User Details", "---", "Quick Note"}));
    EXPECT_EQ(buffer, OmCalMainQt::C_PasteBuffer);
}

// A settings store that fails while the window closes is reported, and the
// close still asks about the unsaved changes instead of dropping them.
TEST_F(CalMain, AFailedSettingsWriteAtCloseStillAsksAboutChanges)
{
    OmCalMainQt& w = open_window();
    m_toastToday->set_quantity(5);
    ASSERT_EQ(m_ririz->complete_operation("Quantity"), OmErrC_ok);
    ASSERT_TRUE(m_ririz->needs_save());
    OmSingleton<OmParam>::release();
    ASSERT_EQ(omparam()->get_user_config(), nullptr) << "every settings store now fails";
    std::vector<std::string> shown;
    const auto saved = om_error_hooks().error_dialog;
    om_error_hooks().error_dialog = [&shown](const OmErrDetails& r, int) {
        shown.push_back(r.get_details(0));
        return static_cast<int>(OmErrC_ok);
    };
    const size_t before = OmWidgetMgrQt::test_log().size();
    answer_message(OmMessageBox::C_Cancel);
    QCloseEvent event;
    QApplication::sendEvent(&w, &event);
    QCoreApplication::processEvents();
    om_error_hooks().error_dialog = saved;
    EXPECT_FALSE(shown.empty()) << "the failed store is reported";
    const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
    ASSERT_GT(log.size(), before) << "no question was asked";
    EXPECT_NE(log[before].find(":Save"), std::string::npos) << log[before];
    EXPECT_FALSE(event.isAccepted()) << "Cancel keeps the window";
    EXPECT_TRUE(m_ririz->is_loaded());
    ASSERT_NE(cal().get_record_id(m_toastToday->get_id()), nullptr);
    EXPECT_DOUBLE_EQ(m_toastToday->get_quantity(), 5.0);
}

TEST_F(CalMain, SummaryAndHomePages)
{
    // Targets marked for the home page are listed whatever their status.
    for (int i = 0; i < cal().get_ntargets(); ++i) {
        cal().get_target_no(i)->set_showhome(true);
    }
    ASSERT_EQ(m_ririz->complete_operation("Home"), OmErrC_ok);
    OmCalMainQt& w = open_window(5);
    Ui_OmCalMainQt& ui = w.form();
    EXPECT_GT(ui.summaryTable->rowCount(), 0);
    EXPECT_TRUE(w.get_impl().m_summaryCombo->isVisibleTo(ui.buttonBox));
    grab(w, "summary_page");

    ui.tabWidget->setCurrentIndex(0);
    ASSERT_EQ(w.update_display(), OmErrC_ok) << last_error();
    OmDCalHomePageQt& home = *ui.homeWidget;
    EXPECT_EQ(home.ui.targetsList->topLevelItemCount(), cal().get_ntargets());
    EXPECT_FALSE(home.ui.remainLabel->text().isEmpty());
    EXPECT_FALSE(w.get_impl().m_summaryCombo->isVisibleTo(ui.buttonBox));
    grab(w, "home_page");
    home.resize(1200, 900);
    ASSERT_EQ(home.update_display(), OmErrC_ok);
    grab(home, "home_page_wide");
}

// The add button of the daily values' meal opens the values of the day's
// record instead of starting a second record for the day.
TEST_F(CalMain, DailyAddButtonOpensTheDaysValues)
{
    OmCalMainQt& w = open_window(1);
    const int daily = cal().get_daily_meal();
    const OmDMeal* meal = cal().get_meal_id(daily);
    ASSERT_NE(meal, nullptr);
    OmDInput* item = cal().get_input_id(cal().get_daily_input());
    ASSERT_NE(item, nullptr);
    OmDRecord* record = make_record(local(2027, 3, 15, 23, 0, 0), *meal, *item, 1);
    record->set_one_off(*item);
    ASSERT_EQ(m_ririz->complete_operation("Daily"), OmErrC_ok);
    const int records = cal().query_records(OmDateSlot(), -1).size();
    (void)record;
    int opened = 0;
    answer_dialog<OmDValueEditQt>(OmErrC_okCancel, [&](OmDValueEditQt&) { ++opened; });
    QPushButton button;
    button.setProperty("Meal", daily);
    QObject::connect(&button, &QPushButton::clicked, &w, &OmCalMainQt::add_pressed);
    button.click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cal().query_records(OmDateSlot(), -1).size(), records) << "no second record";
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

} // namespace
} // namespace caltest
