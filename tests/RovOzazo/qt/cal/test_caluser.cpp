// The user-details wizard on a new file: it opens by itself, steps through
// its tabs with Next, writes while the user types (one measurement per
// typed height or weight, not one per keystroke) and ends with the ranges
// set and the set-up done.
#include "calmainfixture.h"

#include "LibCore/omunits.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdateselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omdcaluserqt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace caltest
{
namespace
{

using CalUser = CalMainFixture;

// Clears the field and then inserts the text one character at a time, so the dialog sees every
// partial value, as it would from a keyboard: "175" arrives as "1", "17" and "175". An empty text
// just leaves the field cleared. Each char becomes one QChar, so the text has to be plain ASCII; a
// multi-byte UTF-8 character would arrive in pieces.
void type(OmLineEditQt& field, const std::string& text)
{
    field.clear();
    for (char c : text) {
        field.insert(QString(QChar(c)));
    }
}

TEST_F(CalUser, WizardFromNewFileToTargetsSet)
{
    // The wizard opens by itself only while the set-up counts as not done, so the flag is cleared
    // and saved before the window exists.
    cal().set_setup(false);
    ASSERT_EQ(m_ririz->complete_operation("New"), OmErrC_ok);
    const int weight_target = cal().get_target_id_from_value(100);
    const int height_target = cal().get_target_id_from_value(101);
    ASSERT_GE(weight_target, 0);
    ASSERT_GE(height_target, 0);
    // Baseline for the count at the end. Taken before the window opens, so anything the wizard
    // adds shows up as a difference.
    const std::size_t measurements_before = cal().query_measurements(OmDateSlot(), -1).size();
    std::vector<std::string> ok_texts;
    std::vector<int> tabs;
    // The units are known only inside the dialog, so the answer hands them out through these
    // variables. The -1 is replaced once the measurements tab is reached.
    int height_unit = -1;
    int weight_unit = -1;

    // Must be registered before open_window, because opening the window is what brings the wizard
    // up. The lambda captures by reference; that holds because the locals live until the wait
    // below has ended.
    answer_dialog<OmDCalUserQt>(OmErrC_ok, [&](OmDCalUserQt& d) {
        Ui_OmDCalUserQt& ui = d.ui;
        // One button text is taken before the first step and one after each of the six steps,
        // which gives the seven texts compared below; the tab list gets only the six.
        ok_texts.push_back(d.ok_button()->text().toStdString());
        type(*ui.nameField, "Sam Lee");
        ui.birthdayField->set_date(OmDate(1990, 5, 20, 0, 0, 0, 0, 0));
        // Emitted by hand so that the dialog hears of the new date, since the date was set from
        // code and not typed by a user.
        Q_EMIT ui.birthdayField->changed();
        for (int step = 0; step < 2; ++step) {
            d.ok_pressed();
            tabs.push_back(ui.tabWidget->currentIndex());
            ok_texts.push_back(d.ok_button()->text().toStdString());
        }
        // The two steps above end on tab 2, where sex and activity are chosen. Both are set before
        // the next press so that leaving the tab happens with them in place.
        ui.maleRadio->setChecked(true);
        ui.activity[3]->setChecked(true);
        d.ok_pressed();
        tabs.push_back(ui.tabWidget->currentIndex());
        ok_texts.push_back(d.ok_button()->text().toStdString());
        // The item data is the unit id that OmUnits takes. Read before typing, since 175 and 70
        // mean nothing without the unit that the combo shows at that moment.
        height_unit = ui.heightUnitsCombo->currentData().toInt();
        weight_unit = ui.weightUnitsCombo->currentData().toInt();
        type(*ui.heightField, "175");
        type(*ui.weightField, "70");
        // Ticking the box hands the range to the program: the fields are locked against typing but
        // still filled with the calculated numbers.
        ui.calorieCheckbox->setChecked(true);
        EXPECT_FALSE(ui.minimumCalorieField->isEnabled());
        EXPECT_FALSE(ui.minimumCalorieField->text().isEmpty()) << "the range is calculated";
        // Goal, Tracker, then Fast: without a tracker the daily values
        // are skipped.
        for (int step = 0; step < 3; ++step) {
            // Starting from tab 3, the presses lead to 4, 5 and 7. Tab 6 is the one left out, and
            // the button reads "Finished" on 7.
            d.ok_pressed();
            tabs.push_back(ui.tabWidget->currentIndex());
            ok_texts.push_back(d.ok_button()->text().toStdString());
        }
        EXPECT_FALSE(cal().get_setup()) << "only Finished ends the set-up";
    });
    // The returned window is not used further; the cast to void at the end keeps the compiler
    // quiet about it.
    OmCalMainQt& w = open_window(0);
    // The wizard is answered from the event loop, so the test waits for the set-up flag, the last
    // thing to change, before looking at any stored value.
    ASSERT_TRUE(wait_until([&] { return cal().get_setup(); })) << last_error();

    EXPECT_EQ(ok_texts, (std::vector<std::string>{"Next", "Next", "Next", "Next", "Next", "Next",
                                                  "Finished"}));
    EXPECT_EQ(tabs, (std::vector<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(cal().get_name(), "Sam Lee");
    EXPECT_TRUE(cal().get_male());
    EXPECT_EQ(cal().get_activity(), 3);
    const OmDate now = OmDateUtils::now();
    // The stored value does not depend on the unit on screen, so the typed text is converted with
    // the same unit before the two are compared. The tolerance only absorbs rounding.
    EXPECT_NEAR(cal().measurement_value(now, height_target),
                OmUnits::from_text("175", height_unit, false), 1e-6);
    const auto weights = cal().query_measurements(OmDateSlot(now), weight_target);
    // Counts the weights of today that equal the typed one; each true comparison adds 1. Other
    // weights may exist for the day, so the list's size alone would prove nothing, while a count
    // of 2 would mean a duplicate.
    int typed = 0;
    for (const OmDMeasurement* m : weights) {
        typed += std::abs(m->get_value() - OmUnits::from_text("70", weight_unit, false)) < 1e-6;
    }
    EXPECT_EQ(typed, 1) << "the typed weight, dated now";
    // The query is not limited to a target, so stray values such as 1 or 17 left over from typing
    // would raise the total above the expected two.
    EXPECT_EQ(cal().query_measurements(OmDateSlot(), -1).size(), measurements_before + 2)
        << "one measurement each for height and weight, whatever the keystrokes";
    const OmDCalTarget* energy = cal().get_target_value(0);
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->get_calculated());
    EXPECT_GT(energy->get_minimum(), 0);
    // All the writing done while typing is gathered under a single undo step with this name.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Set User Details");
    (void)w;
}

// At the dialog's own size and an ordinary desktop font (15 pixels), the
// "Active" step shows each description whole, scrolling to the lower ones,
// and every step's title is whole in the tab bar. The frames of the steps
// and the top button row are there.
TEST_F(CalUser, TheActiveStepScrollsItsDescriptionsAtADesktopFont)
{
    // The application font is shared by every test in the process, so it is kept here to be put
    // back at the end.
    const QFont before = QApplication::font();
    QFont desktop = before;
    // A size in pixels does not depend on the screen's resolution, so the text takes the same room
    // on any machine with the same font.
    desktop.setPixelSize(15);
    QApplication::setFont(desktop);
    // The destructor puts the font back on every way out, including the early return of a failed
    // ASSERT. It is declared before the dialog, so the dialog is destroyed first and does not see
    // the font change.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};

    // Built only after the font is set, so its layout is worked out with the 15 pixel font from
    // the start.
    OmDCalUserQt d(*m_ririz, nullptr);
    d.resize(479, 652);
    d.show();
    // Widget geometry is dependable only once the window is up and laid out; the size checks below
    // would otherwise measure default rectangles.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    Ui_OmDCalUserQt& ui = d.ui;
    for (const char* name : {"mButtonBox", "genderFrame", "weightFrame", "scrollArea"}) {
        EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
    }
    auto* top = d.findChild<QWidget*>("mButtonBox");
    ASSERT_NE(top, nullptr);
    // isHidden tells that the widget itself was hidden, whereas a test of isVisible would also
    // fail for a widget whose parent is not shown.
    EXPECT_TRUE(top->isHidden()) << "the top row is for touch screens";
    auto* scroll = ui.activityTab->findChild<QScrollArea*>("scrollArea");
    ASSERT_NE(scroll, nullptr);
    QTabBar* bar = ui.tabWidget->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // The width of the bare text in the bar's own font. A tab narrower than this would have to
        // shorten its title.
        const int needs = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        EXPECT_GE(bar->tabRect(i).width(), needs) << bar->tabText(i).toStdString();
        // A tab reaching outside the bar could be seen only by scrolling the bar, even if its
        // title had room.
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
    }
    const int active = ui.tabWidget->indexOf(ui.activityTab);
    // The tab is changed by a real click at its centre, which also proves that it can be reached
    // with the mouse at this size.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(active).center());
    ASSERT_EQ(ui.tabWidget->currentWidget(), ui.activityTab);
    // Lets the pending layout of the newly shown page run before the labels are measured.
    QApplication::processEvents();
    const QList<QLabel*> labels = ui.activityTab->findChildren<QLabel*>();
    int descriptions = 0;
    for (const QLabel* label : labels) {
        // This label is a note and not one of the descriptions, so it is left out of both the
        // count and the height check.
        if (label->objectName() == "exerciseNoteLabel") {
            continue;
        }
        ++descriptions;
        // heightForWidth gives the height the wrapped text needs at the label's present width. A
        // label lower than that would cut off its last lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->text().toStdString();
    }
    // One description for each of the five activities. The count also keeps the loop above from
    // passing because it found no labels.
    EXPECT_EQ(descriptions, 5);
    // The last activity, scrolled to and clicked.
    QRadioButton* heavy = ui.activity[4];
    // The last radio lies below the visible part at this size, and a click has to land on
    // something the user could see.
    scroll->ensureWidgetVisible(heavy);
    QApplication::processEvents();
    const QRect shown = scroll->viewport()->rect();
    // The radio's rectangle in viewport coordinates, so that it can be compared with the visible
    // area whatever the scroll position.
    const QRect at(heavy->mapTo(scroll->viewport(), QPoint(0, 0)), heavy->size());
    ASSERT_TRUE(shown.contains(at.center()));
    // Clicks near the left edge, on the round mark. A radio button reacts only on its mark and
    // text, so the centre of a wide one could miss.
    QTest::mouseClick(heavy, Qt::LeftButton, Qt::NoModifier, QPoint(8, heavy->height() / 2));
    EXPECT_TRUE(heavy->isChecked());
    // Scrolled to the end, the last description shows whole.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    for (const QLabel* label : labels) {
        // Mapped again after the scrolling, since positions in the viewport change with the scroll
        // bar.
        const QRect place(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
        if (label->text().startsWith("Heavy work")) {
            EXPECT_LE(place.bottom(), scroll->viewport()->rect().bottom())
                << "cut off at the foot of the scrolled page";
            // The label must also end inside its own parent, because a parent that is too low
            // would clip it even though the scroll area has room.
            EXPECT_LE(label->mapTo(label->parentWidget(), QPoint(0, label->height())).y(),
                      label->parentWidget()->height());
        }
    }
    grab(d, "caluser_active_15px");
}

// The tips of the activity and range steps: each activity's radio, and of
// the descriptions the inactive one, ask for the best match; the range
// fields explain a range by example.
TEST_F(CalUser, ActivityAndRangeFieldsCarryTheirTips)
{
    OmDCalUserQt d(*m_ririz, nullptr);
    const char* const pick = "Pick the option that matches the best.";
    // Pairs of object name and exact tool tip. An empty tip is an expectation as well: "label_2"
    // to "label_5" must carry none.
    const struct {
        const char* name;
        const char* tip;
    } cases[] = {
        {"inactiveRadio", pick},
        {"sedentaryRadio", pick},
        {"lightRadio", pick},
        {"moderateRadio", pick},
        {"heavyRadio", pick},
        {"label", pick},
        {"label_2", ""},
        {"label_3", ""},
        {"label_4", ""},
        {"label_5", ""},
        {"weightCheckbox", "Would you like the computer to tell you your suggested weight range "
                           "(based on your height)."},
        {"minimumWeightField", "Uses the units selected for weight above.   If entering a range, "
                               "enter the lower number here."},
        {"maximumWeightField", "Uses the units selected for weight above.   If entering a range, "
                               "enter the higher number here."},
        {"minimumCalorieField", "If you want to enter a calorie range (for example) between 1500 "
                                "and 2000, enter 1500 here."},
        {"maximumCalorieField", "If you want to enter a calorie range (for example) between 1500 "
                                "and 2000, enter 2000 here."},
    };
    for (const auto& c : cases) {
        // Found by object name, so renaming a widget in the form breaks this test, and the
        // assertion tells which name is gone.
        auto* w = d.findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->toolTip().toStdString(), c.tip) << c.name;
    }
    auto* inactive = d.findChild<QLabel*>("label");
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->text().toStdString(),
              "Confined to bed or chair.\nOccupation: Not working.\nExercise: None.");
}

// Without the wizard the same dialog edits an existing user. The test changes only the unit and
// checks that the text follows while the stored weight does not move.
TEST_F(CalUser, EditModeChangesUnitsAndKeepsTheValue)
{
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    EXPECT_NE(dialog.ok_button()->text().toStdString(), "Next") << "edit mode keeps OK";
    type(*ui.weightField, "70");
    const int weight_target = cal().get_target_id_from_value(100);
    // Read back after typing, so the later checks compare with what the dialog really stored and
    // not with a number worked out here.
    const double grams = cal().measurement_value(OmDateUtils::now(), weight_target);
    // Another weight unit shows the same weight in it.
    const int current = ui.weightUnitsCombo->currentIndex();
    // Any other row will do: row 1 if the first is current, else row 0. The count is checked
    // first, because with a single unit there would be nothing to switch to.
    const int other = current == 0 ? 1 : 0;
    ASSERT_GT(ui.weightUnitsCombo->count(), 1);
    ui.weightUnitsCombo->setCurrentIndex(other);
    const int unit = ui.weightUnitsCombo->currentData().toInt();
    EXPECT_EQ(ui.weightField->get_text(), OmUnits::to_text(grams, unit, -1, true, false));
    // The shown text is rounded. If the unit change read that text back, the stored value would
    // drift a little with each switch.
    EXPECT_NEAR(cal().measurement_value(OmDateUtils::now(), weight_target), grams, 1e-6);
    ui.tabWidget->setCurrentIndex(3);
    dialog.resize(479, 652);
    grab(dialog, "user_weight_tab");
    ui.tabWidget->setCurrentIndex(0);
    grab(dialog, "user_welcome_tab");
}

// Date boxes that name no day of the calendar are refused on OK with what
// was typed; the birthday stays as it was, never a day of the next month.
TEST_F(CalUser, ABirthdayTheCalendarDoesNotHaveIsRefused)
{
    cal().set_birthdate(OmDate(1990, 5, 20, 12, 0, 0, 0, 0));
    // Read back from the file, so the comparison at the end does not depend on how the setter
    // treats the time of day.
    const OmDate before = cal().get_birthdate();
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    // The boxes in the order of the locale's date style.
    const int style = omlocale()->get_date_style();
    // The boxes are filled by position and not by their names. For style 1, dayField gets "31",
    // monthField "02" and yearField "1990"; for style 2, dayField gets "1990". Each row spells 31
    // February 1990.
    const char* const order[3][3] = {
        {"02", "31", "1990"}, {"31", "02", "1990"}, {"1990", "02", "31"}};
    const auto& typed = order[style == 1 ? 1 : style == 2 ? 2 : 0];
    ui.birthdayField->dayField->setText(typed[0]);
    ui.birthdayField->monthField->setText(typed[1]);
    ui.birthdayField->yearField->setText(typed[2]);
    EXPECT_TRUE(ui.birthdayField->get_date().is_invalid());
    // Emptied just before the press, so the single report expected below can only come from OK.
    OmErrorQt::clear_reports();
    dialog.ok_pressed();
    ASSERT_EQ(OmErrorQt::reports().size(), 1u);
    const std::string report = OmErrorQt::reports()[0];
    EXPECT_NE(report.find("is not a date."), std::string::npos) << report;
    // The message quotes the user's own input, so the first and last boxes are looked for as
    // typed, in whatever order the locale has them.
    EXPECT_NE(report.find(typed[0]), std::string::npos) << report;
    EXPECT_NE(report.find(typed[2]), std::string::npos) << report;
    EXPECT_EQ(cal().get_birthdate(), before);
    EXPECT_FALSE(dialog.is_closing());
    OmErrorQt::clear_reports();
    // The refusal was expected, so the error is removed here and does not linger after the test.
    get_omerror()->clear_all();
}

// A man gives no due date; the two "Please Read" buttons explain the
// estimated ranges.
TEST_F(CalUser, PregnancyFollowsTheSexAndTheWarningsExplain)
{
    // Starts as a woman, so that the group is enabled first and the change to male has something
    // to switch off.
    cal().set_male(false);
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    EXPECT_TRUE(ui.pregnantGroup->isEnabled()) << "as shown for a woman";
    ui.maleRadio->setChecked(true);
    EXPECT_FALSE(ui.pregnantGroup->isEnabled());
    ui.femaleRadio->setChecked(true);
    EXPECT_TRUE(ui.pregnantGroup->isEnabled());

    const struct {
        QPushButton* button;
        const char* title;
    } cases[] = {{ui.weightWarningButton, ":Weight Range"},
                 {ui.calorieWarningButton, ":Calorie Intake"}};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const auto& c : cases) {
        // The log may already hold entries, so only its growth by one is checked, not its total
        // size.
        const size_t before = OmWidgetMgrQt::test_log().size();
        // The answer has to be queued before the click, because the message box opens during the
        // click and would otherwise find no reply.
        answer_message(OmMessageBox::C_Ok);
        for (int i = 0; i < ui.tabWidget->count(); ++i) {
            // Looks for the tab that holds the button, so the test does not depend on the order of
            // the tabs.
            if (ui.tabWidget->widget(i)->isAncestorOf(c.button)) {
                ui.tabWidget->setCurrentIndex(i);
            }
        }
        // A click on a button that is not yet visible would be lost, so the page change is waited
        // for.
        ASSERT_TRUE(QTest::qWaitFor([&c] { return c.button->isVisible(); })) << c.title;
        QTest::mouseClick(c.button, Qt::LeftButton);
        const std::vector<std::string>& log = OmWidgetMgrQt::test_log();
        ASSERT_EQ(log.size(), before + 1) << c.title;
        EXPECT_NE(log.back().find(c.title), std::string::npos) << log.back();
    }
}

// Finds the row whose item data is the given unit, or -1 if the combo does not offer it. Callers
// check for -1 first, because setCurrentIndex(-1) would clear the choice.
int unit_index(QComboBox& combo, int unit)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemData(i).toInt() == unit) {
            return i;
        }
    }
    return -1;
}

// The calorie box and unit govern both energy targets: an exercise minimum
// typed beside a range typed by hand survives the next recalculation, and
// both follow another energy unit. The fields typed in keep their text.
TEST_F(CalUser, TypedCalorieRangeKeepsTheExerciseMinimumInTheChosenUnit)
{
    OmDCalTarget* energy = cal().get_target_value(0);
    OmDCalTarget* exercise = cal().get_target_value(150);
    ASSERT_NE(energy, nullptr);
    ASSERT_NE(exercise, nullptr);
    // Gives the exercise target another unit than the energy target, so that their agreement later
    // must come from the dialog. The calculated flag is set for the same reason: it has to be seen
    // to go.
    exercise->set_units(energy->get_units() == 0 ? 1 : 0);
    exercise->set_calculated(true);
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    // Ticking and then unticking produces a change signal whichever state the box began in, and
    // ends with the range open for typing.
    ui.calorieCheckbox->setChecked(true);
    ui.calorieCheckbox->setChecked(false);
    type(*ui.minimumCalorieField, "1500");
    type(*ui.maximumCalorieField, "2000");
    type(*ui.exerciseField, "300");
    EXPECT_EQ(ui.minimumCalorieField->get_text(), "1500") << "kept as typed";
    EXPECT_EQ(ui.exerciseField->get_text(), "300");
    // Another change reads the fields, as OK does.
    ui.weightCheckbox->toggle();
    // Read after the toggle, when the dialog has written the fields back; the typed numbers are
    // converted with this unit.
    const int unit = energy->get_units();
    EXPECT_FALSE(energy->get_calculated());
    EXPECT_FALSE(exercise->get_calculated());
    EXPECT_EQ(exercise->get_units(), unit);
    EXPECT_NEAR(energy->get_minimum(), OmUnits::from_text("1500", unit, false), 1e-6);
    EXPECT_NEAR(energy->get_maximum(), OmUnits::from_text("2000", unit, false), 1e-6);
    EXPECT_NEAR(exercise->get_minimum(), OmUnits::from_text("300", unit, false), 1e-6);
    // A recalculation replaces only targets marked as calculated, so the typed 300 has to come
    // through it unchanged.
    ASSERT_EQ(cal().update_targets(OmDateUtils::now()), OmErrC_ok);
    EXPECT_NEAR(exercise->get_minimum(), OmUnits::from_text("300", unit, false), 1e-6)
        << "not recalculated";
    // A maximum typed just before another unit is chosen is kept, converted.
    type(*ui.maximumCalorieField, "2100");
    const int other = unit == 0 ? 1 : 0;
    const int at = unit_index(*ui.calorieUnitsCombo, other);
    ASSERT_GE(at, 0);
    ui.calorieUnitsCombo->setCurrentIndex(at);
    // The stored maximum is still 2100 of the old unit; only its text and the unit of both targets
    // change.
    EXPECT_NEAR(energy->get_maximum(), OmUnits::from_text("2100", unit, false), 1e-6);
    EXPECT_EQ(ui.maximumCalorieField->get_text(),
              OmUnits::to_text(energy->get_maximum(), other, -1, true, false));
    EXPECT_EQ(energy->get_units(), other);
    EXPECT_EQ(exercise->get_units(), other);
    EXPECT_EQ(ui.exerciseField->get_text(),
              OmUnits::to_text(exercise->get_minimum(), other, -1, true, false));
    // Typing in the weight range redisplays the calorie part only.
    ui.weightCheckbox->setChecked(false);
    // Each of the four keystrokes sets off a refresh. Were the weight field rewritten too, the
    // later digits would be added to a reformatted number.
    type(*ui.minimumWeightField, "1000");
    EXPECT_EQ(ui.minimumWeightField->get_text(), "1000");
}

// 70 kg shown in pounds is 154.324; the change adds no measurement.
TEST_F(CalUser, WeightInPoundsIsTheSameWeight)
{
    OmDCalUserQt dialog(*m_ririz, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok) << last_error();
    Ui_OmDCalUserQt& ui = dialog.ui;
    // The rows are looked up by unit id, kilograms being 103 and pounds 104 here, since the order
    // of the combo is not fixed.
    const int kg = unit_index(*ui.weightUnitsCombo, 103);
    const int lb = unit_index(*ui.weightUnitsCombo, 104);
    ASSERT_GE(kg, 0);
    ASSERT_GE(lb, 0);
    ui.weightUnitsCombo->setCurrentIndex(kg);
    // Minutes after this morning's weighing, so the typed one is the later.
    const std::int64_t later = (OmDateUtils::now().get_time_t() + 300) * 1000000LL;
    OmDateUtils::set_clock([later] { return later; });
    type(*ui.weightField, "70");
    // Counted after the weight is typed, so the one measurement from typing is included and the
    // unit change has to add nothing.
    const std::size_t measurements = cal().query_measurements(OmDateSlot(), -1).size();
    ui.weightUnitsCombo->setCurrentIndex(lb);
    // 70 / 0.45359237 = 154.3236, shown with three decimals.
    EXPECT_EQ(ui.weightField->get_text(), "154.324");
    EXPECT_EQ(cal().query_measurements(OmDateSlot(), -1).size(), measurements);
}

} // namespace
} // namespace caltest
