// Form items of every type, forms and the preferences dialog, under two
// number locales: values shown through the locale read back unchanged, the
// dialog writes the settings it shows (numbers in plain form) and Cancel
// writes nothing; secret settings are never offered.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"
#include "common/omuserevents.h"

#include "LibCore/omgeopoint.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/omlocationqt.h"
#include "LibGui/qt/dialogs/omsettingsformqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using guitest::GuiFixture;

namespace
{

// The separators one pass of a test runs under. The name is used in failure messages only.
struct NumberLocale {
    const char* name;
    const char* group;
    const char* decimal;
};

// The two locales swap their separators, so a text read under the wrong one changes its value:
// "1.500" is 1500 in the second and 1.5 in the first.
const NumberLocale C_Locales[] = {{"en", ",", "."}, {"de", ".", ","}};

class FormTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The locale object is shared by the whole program. The separators are kept here and put
        // back in TearDown, so a test that ends in the second locale does not change the next one.
        m_group = omlocale()->get_groupsep();
        m_decimal = omlocale()->get_decimal();
    }
    void TearDown() override
    {
        omlocale()->set_groupsep(m_group);
        omlocale()->set_decimal(m_decimal);
        GuiFixture::TearDown();
    }
    // Changes the two separators and nothing else of the locale, which is exactly what TearDown
    // restores.
    static void use(const NumberLocale& l)
    {
        omlocale()->set_groupsep(l.group);
        omlocale()->set_decimal(l.decimal);
    }

    std::string m_group;
    std::string m_decimal;
};

std::string value_of(OmFormItemQt& item)
{
    return item.get_value();
}

TEST_F(FormTest, ItemsOfEveryTypeShowAndReport)
{
    for (const NumberLocale& l : C_Locales) {
        use(l);
        // Built anew in each pass and after the separators are set, so the items are created,
        // shown and read under the same locale.
        OmFormQt form;
        form.set_columns(2);
        form.add_item(new OmFormItemQt("Name", "Ann", false), -1);
        form.add_item(new OmFormItemQt("Fixed", "read only", true), -1);
        form.add_item(new OmFormItemQt("Done", true), -1);
        form.add_item(new OmFormItemQt("Count", 1500L, ""), -1);
        form.add_item(new OmFormItemQt("Rate", 2.5, "%.2f"), -1);
        form.add_item(new OmFormItemQt("Length", OmDuration(90 * 60)), -1);
        form.add_item(new OmFormItemQt("Where", OmGeoPoint(51.5, -0.1, 0)), -1);
        form.add_item(new OmFormItemQt("File", "/tmp/a.txt", true, "*.txt", "/tmp"), -1);
        form.add_item(new OmFormItemQt("Colour", "Green", {"Red", "Green"}, false, false, false),
                      -1);
        form.add_item(new OmFormItemQt("Start_Date", "", false), -1);
        // The item was added as plain text and is turned into a date before the first display. 9
        // is its position, as the tenth item added.
        form.get_item_no(9)->set_date_type("Start_Date", "2027-01-04");
        ASSERT_EQ(form.update_display(), OmErrC_ok);

        // The texts a user should see: "1,500" and "2.50" in the first locale, "1.500" and "2,50"
        // in the second.
        const std::string grouped = std::string("1") + l.group + "500";
        const std::string rate = std::string("2") + l.decimal + "50";
        struct Case {
            int n;
            const char* widget;
            std::string value;
            bool browse;
        };
        // The values are the same in both locales because items report numbers in plain form. The
        // duration of 90 * 60 seconds reads as "01:30". An empty value means the text is not
        // compared, as for the location.
        const std::vector<Case> cases = {
            {0, "OmLineEditQt", "Ann", false},  {1, "QLabel", "read only", false},
            {2, "QCheckBox", "1", false},       {3, "OmLineEditQt", "1500", false},
            {4, "OmLineEditQt", "2.50", false}, {5, "OmLineEditQt", "01:30", false},
            {6, "OmLineEditQt", "", true},      {7, "OmLineEditQt", "/tmp/a.txt", true},
            {8, "QComboBox", "Green", false},   {9, "OmLineEditQt", "2027-01-04", true},
        };
        for (const Case& c : cases) {
            OmFormItemQt* item = form.get_item_no(c.n);
            const std::string what = std::string(l.name) + " " + item->get_label();
            QWidget* w = item->get_widget();
            // A read-only item hands out no edit widget, so the row marked as a label expects
            // null.
            if (std::string(c.widget) == "QLabel") {
                EXPECT_EQ(w, nullptr) << what;
            } else {
                ASSERT_NE(w, nullptr) << what;
                EXPECT_TRUE(w->inherits(c.widget)) << what;
            }
            if (!c.value.empty()) {
                EXPECT_EQ(value_of(*item), c.value) << what;
            }
            EXPECT_EQ(item->get_browse_button() != nullptr, c.browse) << what;
        }
        // Numbers are shown through the locale and reported in plain form,
        // so an owner never reads "1,500" as 1.
        const auto shown = [&](int n) {
            return qobject_cast<OmLineEditQt*>(form.get_item_no(n)->get_widget())
                ->text()
                .toStdString();
        };
        EXPECT_EQ(shown(3), grouped) << l.name;
        EXPECT_EQ(shown(4), rate) << l.name;
        // The label shows a blank for the underscore while the tag keeps it. Look-ups go by the
        // tag, so the text seen on the screen finds nothing.
        EXPECT_EQ(form.get_item_by_tag("Start_Date")->get_label_widget()->text(), "Start Date");
        EXPECT_EQ(form.get_item_by_tag("Start Date"), nullptr);

        // Edits reach the form as a pair of signals, label first.
        QSignalSpy values(&form, &OmFormQt::value_changed);
        QSignalSpy ids(&form, &OmFormQt::id_changed);
        auto* count = qobject_cast<OmLineEditQt*>(form.get_item_no(3)->get_widget());
        count->setText("abc");
        ASSERT_EQ(values.count(), 1);
        EXPECT_EQ(values.at(0).at(0).toString(), "Count");
        EXPECT_EQ(values.at(0).at(1).toString(), "abc");
        EXPECT_EQ(ids.count(), 1);
        EXPECT_EQ(form.get_item_no(3)->get_value(), "abc") << "the item never checks the text";
        // A grouped number typed by the user is reported without its separator: "1,600" and
        // "1.600" both arrive as "1600". This is the second report, hence index 1 in the spy.
        count->setText(QString("1") + l.group + "600");
        EXPECT_EQ(values.at(1).at(1).toString(), "1600") << l.name;
        EXPECT_EQ(form.get_item_no(3)->get_value(), "1600") << l.name;
        auto* ratefield = qobject_cast<OmLineEditQt*>(form.get_item_no(4)->get_widget());
        // Both separators in one text: "1,234.5" or "1.234,5" must come out as "1234.5".
        ratefield->setText(QString("1") + l.group + "234" + l.decimal + "5");
        EXPECT_EQ(form.get_item_no(4)->get_value(), "1234.5") << l.name;
        // The unit makes this text no number, so even the decimal sign stays as the locale writes
        // it.
        ratefield->setText(QString("3") + l.decimal + "5 kg");
        EXPECT_EQ(form.get_item_no(4)->get_value(), std::string("3") + l.decimal + "5 kg")
            << "a text that is no number is kept as typed";
        qobject_cast<QComboBox*>(form.get_item_no(8)->get_widget())->setCurrentIndex(0);
        EXPECT_EQ(form.get_item_no(8)->get_value(), "Red");
        qobject_cast<QCheckBox*>(form.get_item_no(2)->get_widget())->setChecked(false);
        EXPECT_EQ(form.get_item_no(2)->get_value(), "0");

        // A refresh never reports.
        values.clear();
        ASSERT_EQ(form.update_display(), OmErrC_ok);
        // Refilling the widgets must not pass for an edit by the user, or every refresh would tell
        // the owner of changes nobody made.
        EXPECT_EQ(values.count(), 0);
    }
}

TEST_F(FormTest, BoolNormalisesAndChoiceKeepsAnUnknownValue)
{
    OmFormItemQt flag("Flag", "2", false);
    // The value is set before and after the change of type, and "2" must end up as "1" in the bool
    // item. Bringing it into that form is not reported as a change.
    flag.set_value("2");
    flag.set_bool_type("Flag", false);
    flag.set_value("2");
    QWidget parent;
    QSignalSpy values(&flag, &OmFormItemQt::value_changed);
    ASSERT_EQ(flag.update(&parent, nullptr, nullptr, 0, 2), OmErrC_ok);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(flag.get_widget())->isChecked());
    EXPECT_EQ(flag.get_value(), "1");
    EXPECT_EQ(values.count(), 0);

    OmFormItemQt choice("Pick", "Blue", {"Red", "Green"}, false, false, false);
    ASSERT_EQ(choice.update(&parent, nullptr, nullptr, 0, 2), OmErrC_ok);
    EXPECT_EQ(qobject_cast<QComboBox*>(choice.get_widget())->currentText(), "Red");
    // The list has no "Blue", so the box shows its first entry. The stored value stays until the
    // user picks something; otherwise merely showing the item would change it.
    EXPECT_EQ(choice.get_value(), "Blue");

    // Re-typing a date item to a choice drops the line edit and its button.
    OmFormItemQt date("When", "", false);
    date.set_date_type("When", "today");
    QGridLayout grid(&parent);
    ASSERT_EQ(date.update(&parent, nullptr, &grid, 0, 2), OmErrC_ok);
    // Turns null when the line edit is deleted, which shows that the old widget is destroyed and
    // not just hidden.
    QPointer<QWidget> line = date.get_widget();
    date.set_choice_type("When", "a", {"a", "b"}, false, false, false);
    ASSERT_EQ(date.update(&parent, nullptr, &grid, 0, 2), OmErrC_ok);
    EXPECT_TRUE(line.isNull());
    // The new box sits in the cell the line edit had: row 0, column 1, next to the label.
    EXPECT_EQ(grid.itemAtPosition(0, 1)->widget(), date.get_widget());
}

TEST_F(FormTest, PathChooserFillsTheField)
{
    OmFormItemQt path("Folder", "", false, "", "/tmp");
    QWidget parent;
    ASSERT_EQ(path.update(&parent, &parent, nullptr, 0, 1), OmErrC_ok);
    QSignalSpy values(&path, &OmFormItemQt::value_changed);
    // The answer has to be waiting before the click, because the click opens the chooser and uses
    // the answer at once.
    OmWidgetMgrQt::script(OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, "/tmp/chosen", {}});
    path.get_browse_button()->click();
    EXPECT_EQ(path.get_value(), "/tmp/chosen");
    EXPECT_EQ(values.count(), 2) << "once as typed, once more as chosen";
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "2:Folder");
    // An empty path stands for a cancelled chooser. It must not empty the field.
    OmWidgetMgrQt::script(OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, "", {}});
    path.get_browse_button()->click();
    EXPECT_EQ(path.get_value(), "/tmp/chosen") << "a cancelled chooser changes nothing";
}

// The toolkit application installs the date picker and the location dialog
// as the browse actions of date and location fields: the browse button opens
// the real dialog, and its answer lands in the field and is reported.
TEST_F(FormTest, DateAndLocationBrowseButtonsOpenTheDialogs)
{
    // A date without a time takes the clock's time of day: hold the clock
    // still so the expected texts and the dialog's answers agree.
    struct ClockHold {
        ClockHold()
        {
            // Read once and then captured, so each later call returns the same moment.
            const std::int64_t at = OmDateUtils::clock_microseconds();
            OmDateUtils::set_clock([at] { return at; });
        }
        // In a destructor so that the clock is let go even when a failed ASSERT leaves the test
        // early.
        ~ClockHold() { OmDateUtils::set_clock(nullptr); }
    } hold;
    const OmDate start = OmDateUtils::read_date("2027-01-04", nullptr, nullptr);
    ASSERT_TRUE(start.is_ok());
    const OmDate clicked = OmDateUtils::read_date("2027-02-10", nullptr, nullptr);
    const std::string where = OmGeoPoint(51.5, -0.12, 0).to_string();
    // Presses the OK button of whichever of the two dialogs was opened, so the rows of both kinds
    // can share it.
    auto ok = [](OmDialogQt& d) {
        if (auto* picker = qobject_cast<OmDateTimeSelectQt*>(&d)) {
            picker->buttonBox->get_ok()->click();
        } else if (auto* location = qobject_cast<OmLocationQt*>(&d)) {
            location->buttonBox->get_ok()->click();
        }
    };
    struct Case {
        const char* note;
        bool date;
        std::function<void(OmDialogQt&)> act;
        std::string value;
        int reports;
    };
    // OK on an untouched date still reports once, because the picker writes date and time where
    // the field had the date alone. OK on an untouched location gives the same text and reports
    // nothing. Cancelling or closing must leave the field as it was.
    const Case cases[] = {
        {"date OK", true, ok, start.to_string("%E %T"), 1},
        {"date calendar click", true,
         [ok](OmDialogQt& d) {
             // Selecting the day in the calendar has to carry over into the answer that OK then
             // gives.
             static_cast<OmDateTimeSelectQt&>(d).calendarWidget->setSelectedDate(
                 QDate(2027, 2, 10));
             ok(d);
         },
         clicked.to_string("%E %T"), 1},
        {"date Cancel", true,
         [](OmDialogQt& d) {
             static_cast<OmDateTimeSelectQt&>(d).buttonBox->get_cancel()->click();
         },
         "2027-01-04", 0},
        {"date close control", true, [](OmDialogQt& d) { d.close(); }, "2027-01-04", 0},
        {"location typed", false,
         [ok](OmDialogQt& d) {
             auto& l = static_cast<OmLocationQt&>(d);
             l.latField->setText("10.25");
             l.lonField->setText("20.5");
             ok(d);
         },
         OmGeoPoint(10.25, 20.5, 0).to_string(), 1},
        {"location OK unchanged", false, ok, where, 0},
        {"location Cancel", false,
         [](OmDialogQt& d) { static_cast<OmLocationQt&>(d).buttonBox->get_cancel()->click(); },
         where, 0},
        {"location close control", false, [](OmDialogQt& d) { d.close(); }, where, 0},
    };
    for (const Case& c : cases) {
        QWidget window;
        std::unique_ptr<OmFormItemQt> owned;
        if (c.date) {
            owned.reset(new OmFormItemQt("Start", "", false));
            owned->set_date_type("Start", "2027-01-04");
        } else {
            owned.reset(new OmFormItemQt("Where", OmGeoPoint(51.5, -0.12, 0)));
        }
        OmFormItemQt& item = *owned;
        ASSERT_EQ(item.update(&window, &window, nullptr, 0, 1), OmErrC_ok) << c.note;
        ASSERT_NE(item.get_browse_button(), nullptr) << c.note;
        auto* edit = qobject_cast<OmLineEditQt*>(item.get_widget());
        ASSERT_NE(edit, nullptr);
        if (!c.date) {
            // The starting text is set by hand before the spy exists, so it does not count as a
            // report.
            edit->setText(QString::fromStdString(where));
        }
        QSignalSpy reports(&item, &OmFormItemQt::value_changed);
        bool opened = false;
        OmWidgetMgrQt::Answer a;
        // The act ends the dialog itself with a click. The OK rows also show that this cancel
        // result does not undo an answer already given.
        a.result = OmErrC_okCancel;
        a.act = [&](OmDialogQt& d) {
            opened = c.date ? qobject_cast<OmDateTimeSelectQt*>(&d) != nullptr
                            : qobject_cast<OmLocationQt*>(&d) != nullptr;
            // The dialog must belong to the window of the field, not float on its own.
            EXPECT_EQ(d.parentWidget(), &window) << c.note;
            c.act(d);
        };
        OmWidgetMgrQt::script(a);
        QTest::mouseClick(item.get_browse_button(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(opened) << c.note;
        EXPECT_EQ(edit->text().toStdString(), c.value) << c.note;
        EXPECT_EQ(reports.count(), c.reports) << c.note;
        if (c.reports > 0) {
            EXPECT_EQ(item.get_value(), c.value) << c.note;
        }
    }
    // Every dialog met a scripted answer; one opened in excess would have been counted here.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(FormTest, FormLayoutAndLookups)
{
    OmFormQt empty;
    ASSERT_EQ(empty.update_display(), OmErrC_ok);
    // A form without items takes up no height in the screen around it.
    EXPECT_EQ(empty.maximumHeight(), 0);

    OmFormQt form;
    form.set_columns(1);
    auto* a = new OmFormItemQt("A", "x", false);
    a->set_id(7);
    form.add_item(a, -1);
    // Position 0 inserts in front and -1 appends, so the order becomes B, A, C.
    form.add_item(new OmFormItemQt("B", "y", false), 0);
    // The width applies to items added from here on: B and A keep 100, and C gets 150.
    form.set_fieldwidth(150);
    form.add_item(new OmFormItemQt("C", "z", false), -1);
    EXPECT_EQ(form.get_item_no(0)->get_label(), "B");
    EXPECT_EQ(form.get_item_no(1)->get_fieldwidth(), 100);
    EXPECT_EQ(form.get_item_no(2)->get_fieldwidth(), 150);
    EXPECT_EQ(form.get_item_id(7), a);
    EXPECT_EQ(form.get_item_no(-1), nullptr);
    EXPECT_EQ(form.get_item_no(3), nullptr);
    // A position beyond the end is refused with a warning; it is not taken as an append.
    EXPECT_TRUE(isomwarn(form.add_item(new OmFormItemQt(), 9)));
    get_omerror()->clear_all();
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    // With one column each item takes two rows, label above field. A is at position 1, so its
    // label is in row 2 and its field in row 3.
    EXPECT_EQ(form.get_grid()->itemAtPosition(2, 0)->widget(), a->get_label_widget());
    EXPECT_EQ(form.get_grid()->itemAtPosition(3, 0)->widget(), a->get_widget());
    int height = 0;
    for (int i = 0; i < 3; ++i) {
        height += form.get_item_no(i)->get_total_height(1, 3);
    }
    // The form's height is fixed to the sum of its items' heights, so it must be worked out anew
    // whenever the items change. After remove_items it goes back to 0.
    EXPECT_EQ(form.maximumHeight(), height);
    EXPECT_EQ(form.get_last_edit_item(), form.get_item_no(2)->get_widget());
    form.remove_items();
    ASSERT_EQ(form.update_display(), OmErrC_ok);
    EXPECT_EQ(form.maximumHeight(), 0);
}

// The grid cell (row, column) of a widget of a form.
std::pair<int, int> cell_of(const OmFormQt& form, QWidget* widget)
{
    int row = -1;
    int column = -1;
    int rows = 0;
    int columns = 0;
    const int index = form.get_grid()->indexOf(widget);
    // A widget that is not in the grid has index -1 and gives the cell (-1, -1), which matches no
    // expected place, so the comparison fails cleanly.
    if (index >= 0) {
        form.get_grid()->getItemPosition(index, &row, &column, &rows, &columns);
    }
    return {row, column};
}

// In automatic mode the arrangement follows the form's width at every
// display, both ways: narrow puts each label above its field, wide again
// beside it, and the fixed height covers the fields of the arrangement shown
// (an item re-typed in between keeps its place too).
TEST_F(FormTest, AutomaticColumnsFollowTheWidthBothWays)
{
    // The form's width is set by hand, as a screen's layout would set it.
    QWidget window;
    window.resize(700, 500);
    auto* form = new OmFormQt(&window);
    // The number of columns is never set on this form, which leaves it in the automatic mode under
    // test.
    for (const char* label : {"Name", "Place", "Notes"}) {
        form->add_item(new OmFormItemQt(label, "text", false), -1);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    struct Case {
        int width;
        int columns;
        bool retype;
        const char* note;
    };
    // The sequence goes from wide to narrow and back, because an arrangement that adapts in one
    // direction only would pass a single change. The re-typing comes in the middle, so the new
    // widget has to follow later changes too.
    const Case cases[] = {
        {600, 2, false, "wide: beside"},
        {60, 1, false, "narrow: above"},
        {600, 2, false, "wide again: beside again"},
        {600, 2, true, "a re-typed item keeps its row"},
        {60, 1, false, "narrow after the re-typing"},
        {600, 2, false, "and wide once more"},
    };
    for (const Case& c : cases) {
        if (c.retype) {
            // Done before the refresh, which then has to put the new box into the place of the old
            // line edit.
            form->get_item_no(0)->set_choice_type("Name", "b", {"a", "b"}, false, false, false);
        }
        form->resize(c.width, form->height());
        ASSERT_EQ(form->update_display(), OmErrC_ok) << c.note;
        QCoreApplication::processEvents();
        int height = 0;
        for (int i = 0; i < form->get_nitems(); ++i) {
            OmFormItemQt* item = form->get_item_no(i);
            // The item at position 1 is expected at (2, 0) and (3, 0) when narrow, and at (1, 0)
            // and (1, 1) when wide.
            const auto label = cell_of(*form, item->get_label_widget());
            const auto field = cell_of(*form, item->get_widget());
            if (c.columns == 1) {
                EXPECT_EQ(label, std::make_pair(2 * i, 0)) << c.note << " item " << i;
                EXPECT_EQ(field, std::make_pair(2 * i + 1, 0)) << c.note << " item " << i;
            } else {
                EXPECT_EQ(label, std::make_pair(i, 0)) << c.note << " item " << i;
                EXPECT_EQ(field, std::make_pair(i, 1)) << c.note << " item " << i;
            }
            height += item->get_total_height(c.columns, 3);
        }
        // A height left over from the other arrangement would cut fields off or leave a gap, so it
        // is checked after each change.
        EXPECT_EQ(form->maximumHeight(), height) << c.note;
    }
    // What a user sees: every field whole inside the form.
    form->resize(60, form->height());
    ASSERT_EQ(form->update_display(), OmErrC_ok);
    form->resize(600, form->height());
    ASSERT_EQ(form->update_display(), OmErrC_ok);
    QCoreApplication::processEvents();
    guitest::save_screenshot(window, "form_automatic_wide_again");
    for (int i = 0; i < form->get_nitems(); ++i) {
        QWidget* field = form->get_item_no(i)->get_widget();
        // The field's geometry is given in the form's own coordinates, so it can be compared with
        // the form's rectangle directly. The height is checked as well, since a squeezed field
        // could still lie inside.
        EXPECT_TRUE(form->rect().contains(field->geometry())) << "item " << i;
        EXPECT_GE(field->height(), field->minimumSizeHint().height()) << "item " << i;
    }
}

// Starts each test from the same stored settings and runs the dialog against them, so a test needs
// to state just its edits and the settings it expects afterwards.
class PreferencesTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        param()->set_system_value("Count", "1500");
        param()->set_system_value("Rate", "2.5");
        param()->set_system_value("Flag", "1");
        param()->set_system_value("Name", "Ann");
        param()->set_system_value("GoogleAuthToken", "tok-123");
        param()->set_system_value("Colour", "Green");
    }
    static OmParam* param() { return omparam(); }

    // Builds the dialog, runs it with the action, and answers OK or Cancel.
    void run(std::function<void(OmSettingsQt&)> act, bool ok)
    {
        auto* dialog = new OmSettingsQt();
        dialog->add_param("Count", "Count", OmFormItemQt::E_Int);
        dialog->add_param("Rate", "Rate", OmFormItemQt::E_Float);
        dialog->add_param("Flag", "Flag", OmFormItemQt::E_Bool);
        dialog->add_param("Name", "Name", OmFormItemQt::E_Text);
        // Added like the others although it is secret; the dialog itself must leave it out.
        dialog->add_param("GoogleAuthToken", "Token", OmFormItemQt::E_Text);
        dialog->add_param("Unset", "Unset", OmFormItemQt::E_Text);
        dialog->add_param("Colour", "Colour", {"Red", "Green"});
        OmWidgetMgrQt::Answer answer;
        answer.kind = OmWidgetMgrQt::E_ModalDialog;
        // Refers to locals of this method, which holds because the answer runs inside start. The
        // flag decides at the end which button is pressed.
        answer.act = [&, ok](OmDialogQt& d) {
            auto& s = static_cast<OmSettingsQt&>(d);
            act(s);
            // Taken before the click, as the click closes the dialog.
            if (m_shot) {
                guitest::save_screenshot(d, "preferences");
            }
            (ok ? s.buttonBox->get_ok() : s.buttonBox->get_cancel())->click();
        };
        OmWidgetMgrQt::script(answer);
        // A failed ASSERT leaves this method only; the calling test goes on with its own checks.
        ASSERT_EQ(dialog->start(1), OmErrC_ok);
    }
    // Finds the field by its label, not by the name of the setting. It serves settings shown in a
    // line edit; for a check box or a choice the cast gives null.
    static OmLineEditQt* field(OmSettingsQt& s, const char* label)
    {
        return qobject_cast<OmLineEditQt*>(s.form->get_item_by_tag(label)->get_widget());
    }
    bool m_shot = false;
};

TEST_F(PreferencesTest, NumbersSurviveTheRoundTripInEachLocale)
{
    for (const NumberLocale& l : C_Locales) {
        use(l);
        // Set again in each pass because the pass before wrote 1234.75 as the rate.
        param()->set_system_value("Count", "1500");
        param()->set_system_value("Rate", "2.5");
        run(
            [&](OmSettingsQt& s) {
                OmLineEditQt* count = field(s, "Count");
                EXPECT_EQ(count->text().toStdString(), std::string("1") + l.group + "500");
                // Tabbing through a field reports its shown text once more.
                EXPECT_TRUE(omtest::leave_field(count));
                OmLineEditQt* rate = field(s, "Rate");
                // In the second locale this is "1.234,75". It must be stored as "1234.75", so that
                // the setting reads the same whatever locale is used later.
                rate->setText(QString("1") + l.group + "234" + l.decimal + "75");
            },
            true);
        // The field showed a grouped text and was left without an edit. Storing that text, or
        // reading it with the wrong separators, would have changed the number.
        EXPECT_EQ(param()->get_system_value("Count"), "1500") << l.name;
        EXPECT_EQ(param()->get_system_value("Rate"), "1234.75") << l.name;
    }
}

TEST_F(PreferencesTest, OkWritesTheShownSettingsAndCancelNothing)
{
    run(
        [&](OmSettingsQt& s) {
            field(s, "Name")->setText("Bob");
            qobject_cast<QCheckBox*>(s.form->get_item_by_tag("Flag")->get_widget())
                ->setChecked(false);
        },
        false);
    // The edits were made in the dialog's fields, and Cancel must let none of them through to the
    // stored settings.
    EXPECT_EQ(param()->get_system_value("Name"), "Ann");
    EXPECT_EQ(param()->get_system_value("Flag"), "1");

    m_shot = true;
    run(
        [&](OmSettingsQt& s) {
            // Seven settings were added and six remain. The one without a stored value is still
            // offered; only the token is missing.
            EXPECT_EQ(s.form->get_nitems(), 6) << "the token is not offered";
            EXPECT_EQ(s.form->get_item_by_tag("Token"), nullptr);
            field(s, "Name")->setText("Bob");
            field(s, "Count")->setText("20 items");
            qobject_cast<QCheckBox*>(s.form->get_item_by_tag("Flag")->get_widget())
                ->setChecked(false);
        },
        true);
    EXPECT_EQ(param()->get_system_value("Name"), "Bob");
    EXPECT_EQ(param()->get_system_value("Flag"), "0");
    EXPECT_EQ(param()->get_system_value("Count"), "20 items") << "a non-number is kept as typed";
    // Settings that were shown but not edited come back exactly as they were stored, and the token
    // that was never shown keeps its value.
    EXPECT_EQ(param()->get_system_value("Rate"), "2.5");
    EXPECT_EQ(param()->get_system_value("Colour"), "Green");
    EXPECT_EQ(param()->get_system_value("GoogleAuthToken"), "tok-123");
}

TEST_F(PreferencesTest, PagesOnlyAndIconTabs)
{
    auto* dialog = new OmSettingsQt();
    auto* page = new OmSettingsFormQt(dialog);
    ASSERT_EQ(dialog->add_form(page, "Page"), OmErrC_ok);
    // A null page is refused with a warning and adds no tab, as the count of 1 below confirms.
    EXPECT_TRUE(isomwarn(dialog->add_form(nullptr, "x")));
    get_omerror()->clear_all();
    OmWidgetMgrQt::Answer answer;
    answer.act = [](OmDialogQt& d) {
        auto& s = static_cast<OmSettingsQt&>(d);
        EXPECT_EQ(s.tabWidget->count(), 1) << "no settings: no settings tab";
        EXPECT_EQ(s.tabWidget->tabText(0), "Page");
        // With a single page there is nothing to switch between, so the tab bar is hidden.
        EXPECT_FALSE(s.tabWidget->tabBar()->isVisible());
        auto* icon = new OmSettingsFormQt(&s);
        // A title that is the path of an image resource becomes the tab's icon, and the tab has no
        // text then.
        s.add_form(icon, ":/LibGui/images/32/Help.png");
        EXPECT_TRUE(s.tabWidget->tabText(1).isEmpty());
        EXPECT_FALSE(s.tabWidget->tabIcon(1).isNull());
    };
    OmWidgetMgrQt::script(answer);
    ASSERT_EQ(dialog->start(1), OmErrC_ok);
}

} // namespace
