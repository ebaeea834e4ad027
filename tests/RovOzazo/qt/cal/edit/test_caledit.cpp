// The calorie record dialogs: the meal selector's signed answer, the
// chooser's lists and its switch to the food table, the value editor's
// arithmetic and the add-record flow from the meal to a stored record.
#include "LibDate/date/datetestutil.h"
#include "common/omuserevents.h"
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibCore/application/omapplication.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdinputselectqt.h"
#include "RovOzazo/qt/cal/omdmealselectqt.h"
#include "RovOzazo/qt/cal/omdrecordmgr.h"
#include "RovOzazo/qt/cal/omdvalueeditqt.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omdinputtarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace caltest
{
namespace
{

using ririztest::ResultRecorder;

// Extends the calorie fixture with a Protein target and two helpers for the dialogs' lists. The
// tests queue an answer with answer_dialog, then call the function that opens the dialog, and then
// check the slot, the signal or the stored data. The zone hold is a member, so it is built before
// SetUp runs and the base's days are made while it is already in place.
class CalEdit : public CalMainFixture
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    // The base has to come first: it builds the ririz, its built-in targets and the sample days,
    // and ensure_target works on that data.
    void SetUp() override
    {
        CalMainFixture::SetUp();
        // 10:30 on the user's clock: the meals' times of day are the user's.
        freeze(omdatetest::local_clock(2027, 3, 15, 10, 30) / 1000000);
        // The name and the food flag count only when the file has no target of value kind 8 yet;
        // ensure_target hands back an existing one unchanged.
        m_protein = ensure_target(8, "Protein", true, false);
        ASSERT_EQ(cal().resolve_targets(), OmErrC_ok) << last_error();
        ASSERT_EQ(m_ririz->complete_operation("Protein"), OmErrC_ok) << last_error();
    }
    // Clicks the row of the id in a list, as a user clicks it.
    static void click(OmTreeWidgetQt& list, int id)
    {
        // List rows are looked up by an OmId whose second and third parts are -1, the same form
        // the kept selections further down use.
        QTreeWidgetItem* row = list.get_item(OmId(id, -1, -1));
        // A failed ASSERT leaves this helper but not the test that called it, so a missing row
        // shows up as this failure plus whatever the unanswered dialog causes later.
        ASSERT_NE(row, nullptr) << id;
        // The row's rectangle is needed for a real mouse click, so the window must be on screen
        // and laid out before it is measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
        // Scrolling comes before visualItemRect because the rectangle is in viewport coordinates
        // and moves with the scroll position.
        list.scrollToItem(row);
        omtest::click(&list, list.visualItemRect(row).center());
    }
    // Collects the column 0 texts of one level of a list, in the order of get_all_items: top-level
    // rows when groups is true, rows with a parent otherwise. Meals are top-level rows in the meal
    // selector, so they are read with true; foods lie under their category in the chooser and are
    // read with false, which leaves the category names out.
    static std::vector<std::string> names(const OmTreeWidgetQt& list, bool groups)
    {
        std::vector<std::string> out;
        for (QTreeWidgetItem* row : list.get_all_items()) {
            if ((row->parent() == nullptr) == groups) {
                out.push_back(row->text(0).toStdString());
            }
        }
        return out;
    }
    // Set by SetUp and not deleted here. Tests store amounts for it in foods under its id and read
    // them back the same way.
    OmDCalTarget* m_protein = nullptr;
};

// --- Meal selector -------------------------------------------------------------

TEST_F(CalEdit, MealSelectorAnswersSignedIdsAndNeverListsTheDaySlots)
{
    // One choice in the meal selector. The sign is the expected answer: 1 gives the meal's id for
    // an actual record, -1 the negated id for a planned one.
    struct Case {
        const char* meal;
        // Used twice: passed to select_meal as the starting choice, and checked again in the open
        // dialog before the click.
        bool planned;
        bool hidePlan;
        bool later; // the day page shows tomorrow
        int sign;
        const char* note;
    };
    // Now is 10:30: Breakfast 07:00 has passed, Lunch 12:00 is 1.5 h away,
    // Gym 18:00 is 7.5 h away.
    const Case cases[] = {
        {"Breakfast", false, false, false, 1, "past slot, actual"},
        {"Lunch", false, false, false, 1, "under 4 h ahead is actual"},
        {"Gym", false, false, false, -1, "4 h or more ahead is planned"},
        {"Breakfast", true, false, false, -1, "Planned checked"},
        {"Gym", false, true, false, -1, "hidden choice, still planned when ahead"},
        {"Breakfast", false, false, true, -1, "tomorrow's breakfast is ahead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Only the shown day moves, the clock stays at 10:30 on the 15th. With the 16th shown,
        // Breakfast at 07:00 lies 20.5 hours ahead and so becomes planned, although the same slot
        // today has passed.
        ASSERT_EQ(cal().set_date(local(2027, 3, c.later ? 16 : 15, 12, 0, 0)), OmErrC_ok);
        // Any name other than Breakfast or Lunch picks the gym meal, so a new case with another
        // meal needs a branch here.
        const OmDMeal* meal = std::string(c.meal) == "Breakfast" ? m_breakfast
                              : std::string(c.meal) == "Lunch"   ? m_lunch
                                                                 : m_gym;
        // What the dialog showed is copied out while it is open, since it cannot be inspected once
        // it has been answered.
        std::vector<std::string> listed;
        bool planHidden = false;
        // The handler must be queued before select_meal opens the dialog. The answer given here is
        // OmErrC_okCancel, yet the signed id is expected: the click on the row decides the result,
        // not this value.
        answer_dialog<OmDMealSelectQt>(OmErrC_okCancel, [&](OmDMealSelectQt& d) {
            listed = names(*d.mealList, true);
            // isHidden reads the frame's own state; isVisible would also depend on whether the
            // window around it is shown.
            planHidden = d.planFrame->isHidden();
            if (c.planned) {
                // The radio button has to be set before the click, because the click on a meal
                // already answers the dialog.
                d.planRadio->setChecked(true);
            }
            click(*d.mealList, meal->get_id());
        });
        ResultRecorder recorder;
        // The return value tells only that the dialog was started; the answer arrives at the
        // recorder. The leading 1 in the slot name is the mark Qt's SLOT macro puts before a slot
        // signature.
        EXPECT_EQ(OmDMealSelectQt::select_meal(*m_ririz, true, true, false, c.planned, c.hidePlan,
                                               &recorder, "1finished(int)", nullptr),
                  OmErrC_ok);
        // Checks that the slot was called exactly once, and guards the access to the first result
        // below.
        ASSERT_EQ(recorder.m_results.size(), 1U);
        EXPECT_EQ(recorder.m_results[0], c.sign * meal->get_id());
        EXPECT_EQ(planHidden, c.hidePlan);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "Daily"), 0);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "Day so far"), 0);
        // Finding Gym proves that the list was really filled, without which the two zero counts
        // above would pass on an empty list.
        EXPECT_NE(std::find(listed.begin(), listed.end(), "Gym"), listed.end());
    }
}

// Checks that the start functions return plain success while the dialog's answer, however large or
// negative, reaches the caller through the slot.
TEST_F(CalEdit, LargeAnswersTravelOnlyThroughTheSlot)
{
    // An id of 100000 or more would read as a warning if it came back as
    // the result of the start function.
    for (int answer : {0, 150000, -250000}) {
        // The handler does nothing, so the queued number itself becomes the dialog's result and
        // must come out unchanged, sign included.
        answer_dialog<OmDMealSelectQt>(answer, [](OmDMealSelectQt&) {});
        ResultRecorder recorder;
        EXPECT_EQ(OmDMealSelectQt::select_meal(*m_ririz, true, false, false, false, false,
                                               &recorder, "1finished(int)", nullptr),
                  OmErrC_ok);
        ASSERT_EQ(recorder.m_results.size(), 1U);
        EXPECT_EQ(recorder.m_results[0], answer);
    }
    answer_dialog<OmDInputSelectQt>(123456, [](OmDInputSelectQt&) {});
    ResultRecorder recorder;
    // For the chooser the return value is what counts: 123456 must not show up in it.
    EXPECT_EQ(OmDInputSelectQt::start_select(*m_ririz, true, false, false, "", "", nullptr,
                                             OmSlotQt(&recorder, "1finished(int)"), nullptr),
              OmErrC_ok);
}

// --- Chooser and lists ------------------------------------------------------------

TEST_F(CalEdit, ChooserSwitchesToTheFoodTableAndBack)
{
    // The switch needs the food table ready, so its load is waited out before nuttab_loaded is
    // called. This test opens no calorie window that would see to it.
    ASSERT_TRUE(wait_until([] { return !OmCalMgr::get_altdb()->is_loading(); }));
    OmCalMgr::get_altdb()->nuttab_loaded();
    OmDInputSelectQt dialog(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_FALSE(dialog.uses_food_table());
    // Toast and Apple come from the fixture; the check is a lower bound so that further foods in a
    // new file do no harm.
    EXPECT_GE(names(*dialog.inputList, false).size(), 2U);

    // setText makes the field report a change at once, so the list is already refilled on the next
    // line. "app" still finds Apple, which keeps the chooser on the user's own foods.
    dialog.searchField->setText("app");
    EXPECT_FALSE(dialog.uses_food_table());
    EXPECT_EQ(names(*dialog.inputList, false), std::vector<std::string>{"Apple"});
    // No own food matches "appzz", and that is what moves the chooser to the food table.
    dialog.searchField->setText("appzz");
    EXPECT_TRUE(dialog.uses_food_table());
    dialog.searchField->setText("appzzq");
    EXPECT_TRUE(dialog.uses_food_table()) << "typing on stays on the table";
    dialog.searchField->setText("app");
    EXPECT_FALSE(dialog.uses_food_table()) << "deleting back past the switch returns";
    EXPECT_EQ(names(*dialog.inputList, false), std::vector<std::string>{"Apple"});
}

// Before the first record the chooser shows its guide above the list, read
// from the shipped help pages where the program looks for them; once a
// record exists the guide goes and the list takes its room.
TEST_F(CalEdit, ChooserGuideBeforeTheFirstRecord)
{
    const QString shipped = omtest::data_path("../../resources/Doc/guide_select.html");
    ASSERT_TRUE(QFileInfo::exists(shipped)) << "the page is among the shipped help pages";
    // The help folder lies beside the program's folder, or beside the
    // working folder for a program named without one: work in a folder of
    // the test's own, and put the shipped page where the program looks.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/work"));
    ASSERT_TRUE(QDir::setCurrent(tmp.path() + "/work"));
    // Asked for only after the change of folder, since the answer can depend on the working
    // folder.
    const QString docs = QString::fromStdString(omapplication().get_doc_dir());
    ASSERT_TRUE(QDir().mkpath(docs));
    // QFile::copy does not overwrite, so a page left at the target would make the copy fail.
    QFile::remove(docs + "/guide_select.html");
    ASSERT_TRUE(QFile::copy(shipped, docs + "/guide_select.html"));
    // These three inputs carry all five records of build_days: two of toast, two of apple and one
    // run.
    for (const OmDInput* input : {m_toast, m_apple, m_run}) {
        for (const OmDRecord* record : cal().query_records(input->get_id())) {
            ASSERT_EQ(m_ririz->delete_object(record->get_id(), "Clear"), OmErrC_ok);
        }
    }
    // One leftover record would hide the guide and make the loop below fail for a reason that has
    // nothing to do with the layout.
    ASSERT_FALSE(cal().first_record(-1).is_ok());
    // The narrow width makes the guide's text wrap into more lines, and the height limits below
    // must hold there too.
    for (const int width : {613, 360}) {
        OmDInputSelectQt dialog(*m_ririz, true, false, false, "", "", nullptr, nullptr);
        dialog.resize(width, 573);
        dialog.show();
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        EXPECT_TRUE(dialog.guideForm->isVisible());
        const QString url = QString::fromStdString(dialog.guideForm->get_url());
        // Only the file name is compared, because the folder in front of it differs from run to
        // run.
        EXPECT_EQ(QFileInfo(QUrl(url).toLocalFile()).fileName(), "guide_select.html")
            << url.toStdString();
        EXPECT_TRUE(dialog.guideForm->guideText->toPlainText().contains("Choosing a food"))
            << "the page is found and shown";
        EXPECT_LE(dialog.guideForm->height(), 100);
        EXPECT_GE(dialog.inputList->height(), 200) << "the list keeps most of the room";
        grab(dialog, "chooser_guide_" + std::to_string(width));
    }
    QDir::setCurrent(before);
    // A single record is enough to retire the guide. A new dialog is built after it, and as that
    // dialog is shown, an invisible guide means the guide itself was hidden.
    make_record(local(2027, 3, 15, 9, 0, 0), *m_breakfast, *m_toast, 1);
    OmDInputSelectQt dialog(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    dialog.resize(613, 573);
    dialog.show();
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_FALSE(dialog.guideForm->isVisible());
}

// With false as its second argument the chooser lists exercises. A search without a match, which
// moves the food chooser to the table, must leave this one empty instead.
TEST_F(CalEdit, ExerciseChooserNeverSwitchesAndAsksForASelection)
{
    OmDInputSelectQt dialog(*m_ririz, false, false, false, "", "", nullptr, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    dialog.searchField->setText("nothing like it");
    EXPECT_FALSE(dialog.uses_food_table());
    EXPECT_EQ(dialog.inputList->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.inputList->headerItem()->text(0).toStdString(), "Exercise");
    EXPECT_EQ(dialog.inputList->headerItem()->text(1).toStdString(), "Session");
    // The message's answer has to be waiting before ok_pressed, which raises the message when
    // nothing is selected.
    answer_message(OmMessageBox::C_Ok);
    dialog.ok_pressed();
    ASSERT_FALSE(OmWidgetMgrQt::test_log().empty());
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Select Exercise");
    // OK without a selection must leave the dialog open so that the user can still choose.
    EXPECT_FALSE(dialog.is_closing());
}

TEST_F(CalEdit, ListsGroupByCategoryAndOfferTheLikeliestInput)
{
    m_toast->set_category("Bread");
    m_apple->set_category("Fruit");
    OmTreeWidgetQt tree;
    // Goes in empty and comes back holding the suggested food. With true as the last argument, as
    // in the calls below, the selection is kept instead.
    OmIdList selection;
    // The groups follow the order of the category text, not the alphabet, and the blank after the
    // comma is not part of the name.
    ASSERT_EQ(
        OmDInputSelectQt::display_foods(tree, *m_ririz, "", "Fruit, Bread", selection, 31, false),
        OmErrC_ok);
    EXPECT_EQ(names(tree, true), (std::vector<std::string>{"Fruit", "Bread"}));
    // Toast was eaten today and two days ago, the apple today and 3 days ago.
    EXPECT_EQ(selection.first_id(), m_toast->get_id());
    // The header: four serving columns and one per tracked food target.
    EXPECT_EQ(tree.headerItem()->text(0).toStdString(), "Food");
    EXPECT_EQ(tree.headerItem()->text(3).toStdString(), "Units");
    bool protein = false;
    // Columns 0 to 3 describe the serving, so target columns start at 4. The loop looks for the
    // title and does not rely on where Protein stands among them.
    for (int c = 4; c < tree.columnCount(); ++c) {
        protein = protein || tree.headerItem()->text(c).toStdString() == "Protein, g";
    }
    EXPECT_TRUE(protein);

    // A listed category without a match shows no group; a kept selection
    // stays as it was.
    OmIdList kept;
    kept.add(OmId(m_apple->get_id(), -1, -1));
    // "toa" matches Toast alone, so Fruit drops out and the kept apple has no row here. It must
    // stay in the selection all the same, so that a later refill can show it again.
    ASSERT_EQ(OmDInputSelectQt::display_foods(tree, *m_ririz, "toa", "Fruit,Bread", kept, 31, true),
              OmErrC_ok);
    EXPECT_EQ(names(tree, true), std::vector<std::string>{"Bread"});
    EXPECT_EQ(kept.first_id(), m_apple->get_id());

    // The calorie window keeps its lists' selection across refills: the
    // kept rows show selected, and nothing else does.
    ASSERT_EQ(OmDInputSelectQt::display_foods(tree, *m_ririz, "", "", kept, 31, true), OmErrC_ok);
    QTreeWidgetItem* apple = tree.get_item(OmId(m_apple->get_id(), -1, -1));
    ASSERT_NE(apple, nullptr);
    EXPECT_TRUE(apple->isSelected());
    EXPECT_EQ(tree.selectedItems().size(), 1);
    // A selected row in a closed group would not be seen, so the refill has to open the group as
    // well.
    EXPECT_TRUE(apple->parent()->isExpanded());
}

TEST_F(CalEdit, SearchTextIsAWildcardPattern)
{
    OmDInput* odd = make_input("A*B [x]", true, 10);
    ASSERT_NE(odd, nullptr);
    // A category of its own keeps the other foods out of the counts, so the result is this item or
    // nothing.
    odd->set_category("Odd");
    // "*", "?" and "[set]" keep their meaning, in any letter case, over the
    // whole name or else the whole category; "[" alone is no pattern.
    struct Case {
        const char* search;
        int found;
    };
    // "a?b" finds the item because "?" stands for the star in "A*B", and a match on part of the
    // name is enough. "[x]" is a set that takes the letter x, not the three characters, and "[q]"
    // finds no q. "ODD" matches through the category alone. "[" finds nothing although the name
    // contains one.
    for (const Case& c :
         {Case{"*", 1}, Case{"a?b", 1}, Case{"a*b", 1}, Case{"[x]", 1}, Case{"[q]", 0},
          Case{"?", 1}, Case{"[", 0}, Case{"ODD", 1}, Case{"APP", 0}}) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(cal().get_inputs("Odd", true, c.search, 31).size(), c.found);
    }
}

// --- Value editor -----------------------------------------------------------------

TEST_F(CalEdit, ValueEditorDividesByTheQuantity)
{
    m_apple->set_input_target(m_protein->get_id(), 10, cal(), false);
    // Must be set before new_record: with it, the record gets a one-off copy of the food whose
    // values can be edited on their own.
    m_apple->set_editvalues(1);
    OmDRecord* record = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, record),
              OmErrC_ok);
    ASSERT_NE(record->get_one_off(), nullptr);
    record->set_quantity(2);
    // The dialog works directly on the record's one-off, so the amounts are checked here without
    // closing the dialog.
    OmDInput& oneOff = *record->get_one_off();
    OmDValueEditQt dialog(*m_ririz, *record, oneOff, true, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    OmFormItemQt* protein = dialog.form->get_item_id(m_protein->get_id());
    ASSERT_NE(protein, nullptr);
    EXPECT_EQ(protein->get_label(), "Protein (g)");
    // The form shows the amount for the whole quantity: 10 g in one serving times 2 servings is
    // 20.
    EXPECT_EQ(protein->get_value(), "20");
    EXPECT_EQ(dialog.form->get_item_no(0)->get_label(), "Quantity");
    EXPECT_NE(dialog.form->get_item_id(OmDValueEditQt::C_StartTimeId), nullptr);

    // Typing goes the other way: 30 for the whole quantity is stored as 30 / 2 = 15 for one
    // serving, while the field keeps showing 30.
    dialog.form_edited(m_protein->get_id(), "30");
    EXPECT_DOUBLE_EQ(oneOff.get_input_target(m_protein->get_id()), 15);
    EXPECT_EQ(protein->get_value(), "30");
    // The stored item keeps its own amount.
    EXPECT_DOUBLE_EQ(m_apple->get_input_target(m_protein->get_id()), 10);

    // With a quantity of 0 there is nothing to divide by, so the 7 typed next is stored as it is.
    dialog.form_edited(OmDValueEditQt::C_QuantityId, "0");
    dialog.form_edited(m_protein->get_id(), "7");
    EXPECT_DOUBLE_EQ(oneOff.get_input_target(m_protein->get_id()), 7) << "undivided below 0.0001";

    // A time that cannot be read keeps the dialog open with the message.
    dialog.form_edited(OmDValueEditQt::C_StartTimeId, "no such time");
    answer_message(OmMessageBox::C_Ok);
    dialog.ok_pressed();
    EXPECT_FALSE(dialog.is_closing());
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Invalid Date");
}

TEST_F(CalEdit, ValueEditorQuantityReadsThroughTheLocale)
{
    // Gives the record the one-off that is dereferenced for the dialog below.
    m_apple->set_editvalues(1);
    OmDRecord* record = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, record),
              OmErrC_ok);
    OmLocale* l = omlocale();
    const std::string decimal = l->get_decimal();
    const std::string thousands = l->get_groupsep();
    // Both signs are changed, so that the comma is the decimal sign and cannot also be read as the
    // group separator. The locale object is shared, so the old signs are put back at the end; the
    // checks in between are EXPECTs, which do not leave the test before that happens.
    l->set_decimal(",");
    l->set_groupsep(".");
    OmDValueEditQt dialog(*m_ririz, *record, *record->get_one_off(), true, nullptr);
    dialog.form_edited(OmDValueEditQt::C_QuantityId, "1,5");
    EXPECT_DOUBLE_EQ(record->get_quantity(), 1.5);
    EXPECT_EQ(dialog.form->get_item_id(OmDValueEditQt::C_QuantityId)->get_value(), "1,5");
    l->set_decimal(decimal);
    l->set_groupsep(thousands);
}

// --- Add-record flow -------------------------------------------------------------

TEST_F(CalEdit, AddRecordFromMealToStoredRecord)
{
    struct Case {
        int quantity10; // quantity × 10; 0 keeps the manager's
        bool planned;   // the chooser answers Planned
        const char* note;
    };
    const Case cases[] = {
        {0, false, "actual, manager's quantity"},
        {25, false, "quantity 2.5"},
        {0, true, "planned answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmDRecordMgr flow(*m_ririz);
        // The spy must exist before add_record, since the signal has already been sent when that
        // call returns.
        QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
        answer_dialog<OmDInputSelectQt>(OmErrC_okCancel, [&](OmDInputSelectQt& d) {
            EXPECT_FALSE(d.planFrame->isHidden());
            // In an exclusive group, setChecked(false) does not clear the checked button; checking
            // the other one does. Setting both gives the wanted choice whatever the dialog started
            // with.
            d.planRadio->setChecked(c.planned);
            d.actualRadio->setChecked(!c.planned);
            click(*d.inputList, m_apple->get_id());
        });
        // An input of -1 makes the flow open the chooser. A quantity of 25 is passed as 2.5; 0
        // leaves the amount to the manager, and the test then does not check it.
        ASSERT_EQ(
            flow.add_record(-1, m_lunch->get_id(), false, false, c.quantity10 / 10.0, "", nullptr),
            OmErrC_ok)
            << last_error();
        ASSERT_EQ(spy.count(), 1);
        const int id = spy.at(0).at(0).toInt();
        const OmDRecord* record = cal().get_record_id(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->get_meal(), m_lunch->get_id());
        EXPECT_EQ(record->get_input(), m_apple->get_id());
        EXPECT_EQ(record->get_planned(), c.planned);
        if (c.quantity10 > 0) {
            EXPECT_DOUBLE_EQ(record->get_quantity(), c.quantity10 / 10.0);
        }
        // No answer left over means that the chooser really opened and took the one queued for it.
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
        // Left in place, the record would get another serving from the next case instead of a new
        // record being made.
        ASSERT_EQ(m_ririz->delete_object(id, "Tidy"), OmErrC_ok);
    }
}

TEST_F(CalEdit, AddRecordAsksForTheMealOfAFoodAndSkipsTheChooserForDaySlots)
{
    OmDRecordMgr flow(*m_ririz);
    QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
    std::vector<std::string> offered;
    answer_dialog<OmDMealSelectQt>(OmErrC_okCancel, [&](OmDMealSelectQt& d) {
        offered = names(*d.mealList, true);
        click(*d.mealList, m_breakfast->get_id());
    });
    // The reverse of the test above: the food is known and a meal of -1 makes the flow ask for the
    // meal.
    ASSERT_EQ(flow.add_record(m_toast->get_id(), -1, false, false, 0, "", nullptr), OmErrC_ok);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Gym"), 0) << "food meals only";
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Lunch"), offered.end());
    const OmDRecord* record = cal().get_record_id(spy.at(0).at(0).toInt());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->get_meal(), m_breakfast->get_id());

    // The daily slot takes its fixed input without a chooser.
    const int daily = cal().get_daily_meal();
    if (daily >= 0 && cal().get_input_id(cal().get_data().m_dailyInput) != nullptr) {
        OmDInput* fixed = cal().get_input_id(cal().get_data().m_dailyInput);
        // Keeps the value editor away as well, as no answer is queued for any dialog in this step.
        fixed->set_editvalues(0);
        ASSERT_EQ(flow.add_record(-1, daily, false, false, 0, "", nullptr), OmErrC_ok)
            << last_error();
        ASSERT_EQ(spy.count(), 2);
        const OmDRecord* day = cal().get_record_id(spy.at(1).at(0).toInt());
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->get_input(), cal().get_data().m_dailyInput);
    }
    // A cancelled meal choice ends the flow silently.
    answer_dialog<OmDMealSelectQt>(OmErrC_okCancel, [](OmDMealSelectQt& d) { d.cancel_pressed(); });
    // A cancelled choice still returns OmErrC_ok, so the caller learns of it only by the missing
    // signal.
    ASSERT_EQ(flow.add_record(m_toast->get_id(), -1, false, false, 0, "", nullptr), OmErrC_ok);
    EXPECT_EQ(spy.count(), cal().get_daily_meal() >= 0 ? 2 : 1);
}

TEST_F(CalEdit, AddRecordValueEditorOkKeepsAndCancelRemoves)
{
    m_apple->set_input_target(m_protein->get_id(), 10, cal(), false);
    struct Case {
        // How the food's values are edited when it is added: 1 keeps the typed values on the
        // record, 2 also writes them to the stored food.
        int mode;
        bool ok;
        const char* note;
    };
    for (const Case& c :
         {Case{1, false, "cancel leaves no record"}, Case{1, true, "ok keeps the record"},
          Case{2, true, "mode 2 writes the values back"}}) {
        SCOPED_TRACE(c.note);
        m_apple->set_editvalues(c.mode);
        OmDRecordMgr flow(*m_ririz);
        QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
        // The fixture already holds apple records, so the test compares counts and does not expect
        // a fixed number.
        const int before = static_cast<int>(cal().query_records(m_apple->get_id()).size());
        answer_dialog<OmDInputSelectQt>(
            OmErrC_okCancel, [&](OmDInputSelectQt& d) { click(*d.inputList, m_apple->get_id()); });
        // The editor opens after the chooser because the edit mode is not 0. The amount is typed
        // in the cancelled case too, to show that nothing of it stays.
        answer_dialog<OmDValueEditQt>(c.ok ? OmErrC_ok : OmErrC_okCancel, [&](OmDValueEditQt& d) {
            d.form_edited(m_protein->get_id(), "12");
        });
        ASSERT_EQ(flow.add_record(-1, m_lunch->get_id(), false, false, 0, "", nullptr), OmErrC_ok)
            << last_error();
        const int after = static_cast<int>(cal().query_records(m_apple->get_id()).size());
        if (!c.ok) {
            EXPECT_EQ(spy.count(), 0);
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(after, before + 1);
        // The typed amount covers the record's whole quantity.
        const OmDRecord* made = cal().get_record_id(spy.at(0).at(0).toInt());
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->get_one_off(), nullptr);
        const double entered = made->get_one_off()->get_input_target(m_protein->get_id());
        // The manager picks the quantity, so the product is checked: with a quantity of 2 the
        // one-off would hold 6 for one serving.
        EXPECT_DOUBLE_EQ(entered * made->get_quantity(), 12);
        EXPECT_DOUBLE_EQ(m_apple->get_input_target(m_protein->get_id()),
                         c.mode == 2 ? entered : 10);
        // Both lines restore the starting point: the record goes, so that the next case does not
        // add to it, and the food gets its 10 back, which mode 2 has overwritten.
        ASSERT_EQ(m_ririz->delete_object(spy.at(0).at(0).toInt(), "Tidy"), OmErrC_ok);
        m_apple->set_input_target(m_protein->get_id(), 10, cal(), false);
    }
}

TEST_F(CalEdit, MeasurementMealRunsTheEditorForEachRelatedTarget)
{
    const int weight = cal().get_target_id_from_value(100);
    ASSERT_GE(weight, 0);
    // A meal's measurement is either a negative kind, as for the food and gym meals of the
    // fixture, or the id of a target, which makes it a measuring slot.
    OmDMeal* weighing = make_meal("Weigh-in", weight, 6);
    ASSERT_EQ(m_ririz->complete_operation("Weigh-in"), OmErrC_ok);
    std::vector<int> opened;
    // Stands in for the real editor: it notes the target and calls the finishing slot at once,
    // which lets the flow go on to the next target.
    OmDRecordMgr::set_measurement_editor(
        [&opened](ZaZorad&, int target, const OmSlotQt& slot, QWidget*) {
            opened.push_back(target);
            QMetaObject::invokeMethod(slot.get_receiver(), slot.slot_name().c_str());
            return OmErrC_ok;
        });
    OmDRecordMgr flow(*m_ririz);
    QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
    const int records = cal().query_records(OmDateSlot(), -1).size();
    ASSERT_EQ(flow.add_record(-1, weighing->get_id(), false, false, 0, "", nullptr), OmErrC_ok);
    // The editor is set on the class, not on this flow, and the one above refers to a local
    // vector, so it must be removed before the test ends.
    OmDRecordMgr::set_measurement_editor(nullptr);
    // Compared as whole lists, so the order counts as well as the targets.
    EXPECT_EQ(opened, cal().get_related_targets(weight));
    ASSERT_EQ(spy.count(), 1);
    // One signal stands for the whole run, however many editors were opened, and its id of 0 says
    // that no record was made.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(cal().query_records(OmDateSlot(), -1).size(), records) << "no food record";
}

// --- Screens ------------------------------------------------------------------------

TEST_F(CalEdit, ScreensGrab)
{
    m_apple->set_input_target(m_protein->get_id(), 10, cal(), false);
    // The three dialogs are built directly and left unanswered; the test checks that they fill
    // without an error and takes their pictures.
    OmDMealSelectQt meals(*m_ririz, true, true, false, false, false, nullptr);
    meals.show();
    ASSERT_EQ(meals.update_display(), OmErrC_ok);
    grab(meals, "meal_select");
    m_toast->set_favourite(true);
    OmDInputSelectQt chooser(*m_ririz, true, false, false, "", "", nullptr, nullptr);
    chooser.show();
    ASSERT_EQ(chooser.update_display(), OmErrC_ok);
    grab(chooser, "input_select");
    // Without this the new record would have no one-off to hand to the value editor.
    m_apple->set_editvalues(1);
    OmDRecord* record = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, record),
              OmErrC_ok);
    OmDValueEditQt values(*m_ririz, *record, *record->get_one_off(), true, nullptr);
    values.show();
    ASSERT_EQ(values.update_display(), OmErrC_ok);
    grab(values, "value_edit");
}

} // namespace
} // namespace caltest

namespace caltest
{
namespace
{

// The autosave of the calorie window writes the file that a later load
// reads: the calorie block read back equals the one written.
TEST_F(CalEdit, AutosaveReadsBackWhatItWrote)
{
    m_apple->set_input_target(m_protein->get_id(), 10, cal(), false);
    m_apple->set_editvalues(1);
    OmDRecord* record = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, record),
              OmErrC_ok);
    // Differs from the food's own 10, so reading 12.5 back proves that the one-off itself was
    // saved. The fractions here and in the quantity show that they survive the file.
    record->get_one_off()->set_input_target(m_protein->get_id(), 12.5, cal(), false);
    record->set_quantity(1.5);
    ASSERT_EQ(m_ririz->complete_operation("Add Entry"), OmErrC_ok) << last_error();
    OmCalMainQt& window = open_window();
    // Has to follow open_window, which turns autosave off.
    m_ririz->set_autosave(true);
    // Makes sure there is something to write; otherwise the cleared flag after the autosave would
    // prove nothing.
    ASSERT_TRUE(m_ririz->needs_save());
    ASSERT_EQ(window.do_autosave(false), OmErrC_ok) << last_error();
    EXPECT_FALSE(m_ririz->needs_save());

    // The second ririz loads a copy, so it does not work on the file the first one still uses.
    const std::string copy = temp_path("readback.zz");
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(m_ririz->get_filename()), QString::fromStdString(copy)));
    ZaZorad other("Zizev");
    ASSERT_EQ(other.load(copy, false, "", false, false, false), OmErrC_ok) << last_error();
    EXPECT_TRUE(other.calC().get_data() == cal().get_data());
    const OmDRecord* back = other.calC().get_record_id(record->get_id());
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->get_quantity(), 1.5);
    ASSERT_NE(back->get_one_off(), nullptr);
    EXPECT_DOUBLE_EQ(back->get_one_off()->get_input_target(m_protein->get_id()), 12.5);
    other.unload();
}

} // namespace
} // namespace caltest

namespace caltest
{
namespace
{

// Adding the same food to the same meal again adds a serving to the record
// already there; cancelling the values then must leave that earlier record
// as it was, not delete it.
TEST_F(CalEdit, CancelledValuesKeepAnEarlierRecordOfTheSameServing)
{
    // Made before the edit mode is set, so this record has no one-off, and the last check can tell
    // whether the cancelled flow left one behind.
    OmDRecord* earlier = nullptr;
    ASSERT_EQ(cal().new_record(cal().day().get_date(), m_lunch->get_id(), m_apple->get_id(), false,
                               nullptr, earlier),
              OmErrC_ok);
    earlier->set_quantity(2);
    // Closes the earlier entry as an operation of its own, so that it is not part of what the
    // cancelled flow takes back.
    ASSERT_EQ(m_ririz->complete_operation("Add Entry"), OmErrC_ok);
    const int id = earlier->get_id();
    m_apple->set_editvalues(1);
    OmDRecordMgr flow(*m_ririz);
    QSignalSpy spy(&flow, &OmDRecordMgr::new_record);
    answer_dialog<OmDInputSelectQt>(
        OmErrC_okCancel, [&](OmDInputSelectQt& d) { click(*d.inputList, m_apple->get_id()); });
    // Nothing is typed; the queued OmErrC_okCancel alone cancels the editor.
    answer_dialog<OmDValueEditQt>(OmErrC_okCancel, [](OmDValueEditQt&) {});
    ASSERT_EQ(flow.add_record(-1, m_lunch->get_id(), false, false, 0, "", nullptr), OmErrC_ok);
    EXPECT_EQ(spy.count(), 0);
    // Fetched again by id, since the old pointer need not be valid after the cancel.
    const OmDRecord* kept = cal().get_record_id(id);
    ASSERT_NE(kept, nullptr);
    // The serving the flow had added must be gone again, which leaves the 2 set above.
    EXPECT_DOUBLE_EQ(kept->get_quantity(), 2);
    EXPECT_EQ(kept->get_input(), m_apple->get_id());
    EXPECT_EQ(kept->get_one_off(), nullptr);
}

} // namespace
} // namespace caltest
