// Every kind of field a user clicks into and types over, driven by a real
// click on the text the field shows and real keys: a field that selects
// its text when it takes the focus keeps it selected after the click's
// press, so what is typed replaces it; a field that does not select puts
// the cursor where the click landed.
#include "userkeysfixture.h"

#include "AppDaziruRudiz/qt/entrytitled.h"

#include "AppDaziruRudiz/qt/entry/omdpostponeqt.h"
#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/qt/resource/daytypeentryqt.h"
#include "AppDaziruRudiz/qt/resource/daytypeqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalentryqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omformqt.h"
#include "LibGui/qt/widgets/omdateselectqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omdurationqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/prayer/omdprayerviewqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace
{

using userkeys::Check;
using userkeys::FindField;
using userkeys::named;
using userkeys::UserKeysFixture;

class ClickAndTypeTest : public UserKeysFixture
{
protected:
    void TearDown() override
    {
        PlanQt::reset_statics();
        UserKeysFixture::TearDown();
    }
};

// A widget of the kit shown in a window of its own.
template <class W> void in_window(W* widget, QWidget& window, const Check& check)
{
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(widget);
    window.resize(320, 80);
    check(window);
}

} // namespace

TEST_F(ClickAndTypeTest, ATypedTextReplacesWhatTheFieldSelectsOnTheClick)
{
    OmDTransaction transaction;
    transaction.set_amount(12.5);
    DayType day;
    struct Case {
        const char* field;
        std::function<void(const Check&)> open;
        FindField find;
        const char* keys;
        const char* after;          // the field's text afterwards
        const char* part = nullptr; // the text clicked on; the middle if none
    };
    // The entry editor on the sample's entry of that title, its date set
    // (to a time of a day that is not today, so the text shows the day).
    const auto entry_editor = [this](const std::string& title, const OmDate& when) {
        return [this, title, when](const Check& check) {
            // The program's own form of a date, with the month as a name.
            const OmLocale saved = *omlocale();
            omlocale()->set_day_format(3);
            const std::unique_ptr<OmLocale, std::function<void(OmLocale*)>> restore(
                omlocale(), [saved](OmLocale* l) { *l = saved; });
            ASSERT_EQ(ProjectSample::fill(*m_project), OmErrC_ok) << last_error();
            RirizEntry* entry = entry_titled(*m_project, title);
            ASSERT_NE(entry, nullptr);
            if (entry->get_entrytype() == 'A') {
                entry->edit_etime().set_orig_date(OmDateSlot(when, when + OmDuration(3600)));
            } else {
                entry->edit_due().set_due_orig(when);
            }
            ASSERT_EQ(m_project->edit_object(entry->get_id(), false, -1), OmErrC_ok);
            {
                RirizEntryQt ed(*m_project, *entry, -1, RirizQtData::instance(), *m_display,
                                nullptr);
                ASSERT_EQ(ed.initialise(), OmErrC_ok) << last_error();
                check(ed);
            }
            m_project->revert_object(entry->get_id());
        };
    };
    const auto form_field = [](const char* tag) -> FindField {
        return [tag](QWidget& window) -> QLineEdit* {
            auto* ed = qobject_cast<RirizEntryQt*>(&window);
            OmFormItemQt* item =
                ed != nullptr ? ed->get_details()->ui.variableForm->get_item_by_tag(tag) : nullptr;
            return item != nullptr ? qobject_cast<QLineEdit*>(item->get_widget()) : nullptr;
        };
    };
    const OmDate due = local(2027, 3, 18, 10, 0, 0);
    const Case cases[] = {
        // The kit's digit boxes (time, duration and date fields, and the
        // date and time picker's time).
        {"time field, hours",
         [](const Check& check) {
             QWidget window;
             auto* field = new OmTimeSelectQt(&window);
             field->set_duration(OmDuration(14 * 3600 + 35 * 60));
             in_window(field, window, check);
         },
         named("hoursField"), "17", "17"},
        {"duration field, minutes",
         [](const Check& check) {
             QWidget window;
             auto* field = new OmDurationQt(&window);
             field->set_duration(OmDuration(3600 + 25 * 60));
             in_window(field, window, check);
         },
         named("minutesField"), "40", "40"},
        {"date field, first box",
         [](const Check& check) {
             QWidget window;
             auto* field = new OmDateSelectQt(&window);
             field->set_date(local(2027, 3, 15, 12, 0, 0));
             in_window(field, window, check);
         },
         named("dayField"), "21", "21"},
        {"date field, year",
         [](const Check& check) {
             QWidget window;
             auto* field = new OmDateSelectQt(&window);
             field->set_date(local(2027, 3, 15, 12, 0, 0));
             in_window(field, window, check);
         },
         named("yearField"), "2028", "2028"},
        {"date and time picker, hours",
         [](const Check& check) {
             OmDateTimeSelectQt picker(local(2027, 3, 15, 14, 35, 0), true, nullptr);
             check(picker);
         },
         named("hoursField"), "09", "09"},
        // The entry editor's date field: the click picks the part under it,
        // and what is typed replaces that part only, so the date stays.
        {"task editor, Due Date, the hour", entry_editor(ProjectSample::C_DueTask, due),
         form_field("Due_Date"), "17", "Thu 18-Mar-2027 17:00:00", "10"},
        {"task editor, Due Date, the day", entry_editor(ProjectSample::C_DueTask, due),
         form_field("Due_Date"), "19", "Thu 19-Mar-2027 10:00:00", "18"},
        {"task editor, Due Date, the month", entry_editor(ProjectSample::C_DueTask, due),
         form_field("Due_Date"), "Apr", "Thu 18-Apr-2027 10:00:00", "Mar"},
        {"appointment editor, Start Time, the hour",
         entry_editor(ProjectSample::C_Appointment, due), form_field("Start_Time"), "14",
         "Thu 18-Mar-2027 14:00:00", "10"},
        // A line field that selects on focus, with a browse button inside.
        {"resource editor, Start Date",
         [this](const Check& check) {
             ResourceQt editor(*m_project, *m_ann, nullptr);
             check(editor);
         },
         named("startField"), "X", "X"},
        {"manual plan, End",
         [this](const Check& check) {
             PlanQt plan(*m_project, {m_task->get_id()}, m_ann->get_id(), OmDateUtils::now(),
                         nullptr);
             ASSERT_TRUE(activate(plan));
             // A start typed first gives the end.
             plan.startField->setFocus();
             QTest::keyClicks(plan.startField,
                              QString::fromStdString(local(2027, 3, 16, 14, 0, 0).to_string("%C")));
             check(plan);
         },
         named("endField"), "X", "X"},
        {"postpone, start",
         [this](const Check& check) {
             m_task->edit_due().set_startafter_orig(local(2027, 3, 18, 9, 0, 0));
             OmDPostponeQt postpone(*m_project, m_task, OmIdList(), nullptr);
             check(postpone);
         },
         named("startField"), "X", "X"},
        {"calendar event, start",
         [this](const Check& check) {
             auto* holiday = new ResourceCalEntry;
             holiday->set_date(
                 OmDateSlot(local(2027, 4, 5, 0, 0, 0), local(2027, 4, 9, 23, 59, 59)));
             ASSERT_EQ(m_ann->edit_calendar().add_entry(holiday), OmErrC_ok);
             ResourceCalEntryQt event(*m_project, m_ann->edit_calendar(), 0, nullptr);
             check(event);
         },
         named("startField"), "X", "X"},
        {"day type slice, start",
         [this, &day](const Check& check) {
             DayTypeEntryQt slice(*m_project, day, -1, nullptr);
             check(slice);
         },
         named("startField"), "X", "X"},
        // The fields of forms: a settings page.
        {"settings, a text setting",
         [](const Check& check) {
             omparam()->set_system_value("UserKeysName", "Ann Smith");
             OmSettingsQt settings(nullptr);
             settings.add_param("UserKeysName", "Your name.", OmFormItemQt::E_Text);
             check(settings);
         },
         [](QWidget& window) -> QLineEdit* {
             for (QLineEdit* f : window.findChildren<QLineEdit*>()) {
                 if (f->isVisible() && f->text() == "Ann Smith") {
                     return f;
                 }
             }
             return nullptr;
         },
         "X", "X"},
        {"table cell",
         [](const Check& check) {
             QWidget window;
             auto* table = new OmTableWidgetQt(&window);
             table->setRowCount(1);
             table->setColumnCount(1);
             table->set_field(0, 0, OmId(1, -1, -1), "250", false)->setObjectName("cell");
             in_window(table, window, check);
         },
         named("cell"), "300", "300"},
        // The modules' fields that select on focus.
        {"transaction, amount",
         [this, &transaction](const Check& check) {
             QWidget window;
             auto* page = new OmDTransEditQt(*m_ririz, transaction, false, &window);
             page->update_display();
             in_window(page, window, check);
         },
         named("amountField"), "8", "8"},
        {"prayer, count",
         [](const Check& check) {
             QWidget window;
             auto* page = new OmDPrayerViewQt(&window);
             page->countField->setText("12");
             in_window(page, window, check);
         },
         named("countField"), "3", "3"},
        // A field that does not select: the click puts the cursor in the
        // text, which keeps what it had.
        {"day type, name (no selection)",
         [this](const Check& check) {
             DayTypeQt type(*m_project, m_ann->edit_calendar(), OmId(), nullptr);
             type.nameField->setText("Week");
             check(type);
         },
         named("nameField"), "X", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        c.open([&](QWidget& window) {
            ASSERT_TRUE(activate(window));
            QLineEdit* field = c.find(window);
            ASSERT_NE(field, nullptr);
            ASSERT_FALSE(field->text().isEmpty()) << "a field to type over";
            // The user comes to the field from elsewhere in the window.
            field->clearFocus();
            const QString before = field->text();
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                              c.part != nullptr ? on_part(*field, c.part) : on_text(*field));
            ASSERT_EQ(QApplication::focusWidget(), field);
            QTest::keyClicks(QApplication::focusWidget(), c.keys);
            if (c.after != nullptr) {
                EXPECT_EQ(field->text().toStdString(), c.after) << "was " << before.toStdString();
            } else {
                // Typed where the click put the cursor, inside the old text.
                EXPECT_EQ(field->text().length(), before.length() + 1);
                EXPECT_NE(field->text(), QString(c.keys) + before);
                EXPECT_NE(field->text(), before + c.keys);
            }
        });
        get_omerror()->clear_all();
    }

    // A drag from the press that gives the focus selects what it covers,
    // from where it began, not the whole text.
    ResourceQt editor(*m_project, *m_ann, nullptr);
    ASSERT_TRUE(activate(editor));
    QLineEdit* field = editor.startField;
    ASSERT_FALSE(field->text().isEmpty());
    field->clearFocus();
    const QPoint from(on_text(*field).x() / 2, on_text(*field).y());
    const QPoint to = on_text(*field);
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, field->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(field->hasSelectedText());
    EXPECT_LT(field->selectedText().length(), field->text().length());
    EXPECT_GT(field->selectionStart(), 0);
}

// A short drag from the click that gives the focus, under the toolkit's
// drag distance, selects what it covers from where the press was: from
// the gap before the month a few pixels on, a part of the month, not the
// date from its start; over one digit of a two-digit box, that digit. A hand that
// trembles on the click without crossing a character keeps the click's
// selection.
TEST_F(ClickAndTypeTest, AShortDragFromTheFocusingClickSelectsFromThePress)
{
    ASSERT_GT(QApplication::startDragDistance(), 6) << "the drags below are all shorter";
    struct Case {
        const char* note;
        std::function<void(const Check&)> open;
        FindField find;
        const char* from; // the press is in the gap before this text
        int dx;           // pixels the pointer moves on
        // What is selected after: from the press over what the drag
        // covered, or, for a tremble, what the click alone selects.
        std::function<void(const QLineEdit&, int pressed)> expect;
    };
    const auto from_press = [](const QLineEdit& f, int pressed) {
        EXPECT_TRUE(f.hasSelectedText());
        EXPECT_EQ(f.selectionStart(), pressed);
        EXPECT_GE(f.selectedText().length(), 1);
        EXPECT_LE(f.selectedText().length(), 2) << f.selectedText().toStdString();
    };
    const auto one_digit = [](const QLineEdit& f, int pressed) {
        EXPECT_EQ(f.selectionStart(), pressed);
        EXPECT_EQ(f.selectedText().length(), 1) << f.selectedText().toStdString();
    };
    const auto whole = [](const QLineEdit& f, int) {
        EXPECT_EQ(f.selectedText().toStdString(), f.text().toStdString());
    };
    const auto resource = [this](const Check& check) {
        ResourceQt editor(*m_project, *m_ann, nullptr);
        // Wide enough to show the whole date: the pixels below are aimed
        // at the text as drawn from its start.
        editor.resize(900, editor.sizeHint().height());
        check(editor);
    };
    const auto time_field = [](const Check& check) {
        QWidget window;
        auto* field = new OmTimeSelectQt(&window);
        field->set_duration(OmDuration(14 * 3600 + 35 * 60));
        in_window(field, window, check);
    };
    const Case cases[] = {
        {"resource editor, Start Date, 7 px", resource, named("startField"), "02/", 7, from_press},
        {"resource editor, Start Date, 8 px", resource, named("startField"), "02/", 8, from_press},
        {"resource editor, Start Date, a tremble", resource, named("startField"), "02/", 1, whole},
        {"time field, hours, over the second digit", time_field, named("hoursField"), "4", 0,
         one_digit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        c.open([&](QWidget& window) {
            ASSERT_TRUE(activate(window));
            QLineEdit* field = c.find(window);
            ASSERT_NE(field, nullptr);
            field->clearFocus();
            const int pressed = field->text().indexOf(c.from);
            ASSERT_GE(pressed, 0) << field->text().toStdString();
            const QPoint from = before_char(*field, pressed) + QPoint(1, 0);
            // Over most of one character when no length is given.
            const int over = QFontMetrics(field->font()).horizontalAdvance(field->text()[pressed]);
            const QPoint to = from + QPoint(c.dx > 0 ? c.dx : over * 2 / 3, 0);
            ASSERT_LT((to - from).manhattanLength(), QApplication::startDragDistance());
            QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, from);
            ASSERT_EQ(QApplication::focusWidget(), field);
            QMouseEvent move(QEvent::MouseMove, to, field->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &move);
            QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, to);
            c.expect(*field, pressed);
        });
    }
}
