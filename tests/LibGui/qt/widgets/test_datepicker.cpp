// The date and time picker and the date field: the picker's outcomes
// (calendar clicks, typed times, keypad, blank, Cancel, the close control,
// direct and queued answers), and round trips of every date editor under
// three locales and two time zones.
#include "LibGui/qt/editorfixture.h"

#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdateselectqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omdurationqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace guitest;
using omdatetest::TzScope;

namespace
{

// Picker runs are scripted: script_picker() hands the widget manager an action, and the next
// opener call runs it on the dialog instead of waiting for a user. Answers land in a Caller, at
// once from find_date() and only after processEvents() from find_datestr(). Other tests build the
// picker or the fields directly and read them back. Locale options are set through the shared
// omlocale() object, so a test that depends on one sets it before creating its widgets. Expected
// values take today to be 15 March 2027.
class PickerTest : public EditorFixture
{
};

// The openers take member function pointers, so plain methods will do and no Q_OBJECT is needed.
class Caller : public QObject
{
public:
    void take_date(OmDate d) { m_dates.push_back(d); }
    void take_text(std::string s) { m_texts.push_back(s); }
    // Given to the opener that answers with text, so the date arriving here has been written out
    // and read in again; take_date() gets it without that detour.
    void take_text_as_date(OmDate d) { m_dates.push_back(d); }
    std::vector<OmDate> m_dates;
    std::vector<std::string> m_texts;
};

OmButtonQt* button_with_tip(OmDateTimeSelectQt& d, const char* tip)
{
    for (OmButtonQt* b : d.buttonBox->findChildren<OmButtonQt*>()) {
        // Only the start is compared, because a tooltip may go on with more text, such as its
        // shortcut. Callers click the result without a check, so the tip must belong to a button
        // that exists.
        if (b->toolTip().startsWith(tip)) {
            return b;
        }
    }
    return nullptr;
}

// Scripts the next modal dialog run: the action sees the picker.
void script_picker(std::function<void(OmDateTimeSelectQt&)> act)
{
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalDialog;
    a.result = OmErrC_okCancel;
    // The cast is unchecked, so the next modal dialog to run has to be the picker. The action is
    // captured by copy because it runs after this function has returned.
    a.act = [act](OmDialogQt& d) { act(static_cast<OmDateTimeSelectQt&>(d)); };
    OmWidgetMgrQt::script(a);
}

void press_ok(OmDateTimeSelectQt& d)
{
    d.buttonBox->get_ok()->click();
}

} // namespace

TEST_F(PickerTest, OutcomeTable)
{
    struct Case {
        const char* note;
        bool edit_time;
        std::function<void(OmDateTimeSelectQt&)> act;
        bool delivered;
        OmDate date;
        std::string text;
        int result;
    };
    // The start has a time with seconds on purpose: it shows which outcomes keep 15:20:40 and
    // which drop it, such as the date-only runs that answer 00:00:00.
    const OmDate start = local(2027, 3, 15, 15, 20, 40);
    const Case cases[] = {
        {"OK with time", true, press_ok, true, start, start.to_string("%E %T"), OmErrC_ok},
        {"OK, date only", false, press_ok, true, local(2027, 3, 15, 0, 0, 0),
         local(2027, 3, 15, 0, 0, 0).to_string("%E"), OmErrC_ok},
        {"calendar click", false,
         [](OmDateTimeSelectQt& d) {
             d.calendarWidget->setSelectedDate(QDate(2027, 4, 2));
             press_ok(d);
         },
         true, local(2027, 4, 2, 0, 0, 0), local(2027, 4, 2, 0, 0, 0).to_string("%E"), OmErrC_ok},
        {"typed time", true,
         [](OmDateTimeSelectQt& d) {
             d.timeEdit->secondsField->setText("05");
             d.timeEdit->minutesField->setText("45");
             d.timeEdit->hoursField->setText("07");
             press_ok(d);
         },
         true, local(2027, 3, 15, 7, 45, 5), local(2027, 3, 15, 7, 45, 5).to_string("%E %T"),
         OmErrC_ok},
        {"emptied time", true,
         [](OmDateTimeSelectQt& d) {
             // Emptying the hours alone gives midnight; the 20 minutes and 40 seconds still in the
             // other boxes are not used.
             d.timeEdit->hoursField->setText("");
             press_ok(d);
         },
         true, local(2027, 3, 15, 0, 0, 0), local(2027, 3, 15, 0, 0, 0).to_string("%E %T"),
         OmErrC_ok},
        {"keypad 9 then 30", true,
         [](OmDateTimeSelectQt& d) {
             // The start lies in the afternoon, so without this click key 9 would mean 21. After
             // the hour the keys stand for steps of five minutes, which makes key 6 thirty, and
             // the old 40 seconds are gone: 09:30:00.
             d.amButton->click();
             d.button[9]->click();
             d.button[6]->click();
             press_ok(d);
         },
         true, local(2027, 3, 15, 9, 30, 0), local(2027, 3, 15, 9, 30, 0).to_string("%E %T"),
         OmErrC_ok},
        {"blank", true, [](OmDateTimeSelectQt& d) { button_with_tip(d, "Use a blank")->click(); },
         true, OmDate::C_Blank, "", OmErrC_ok},
        {"Cancel", true, [](OmDateTimeSelectQt& d) { d.buttonBox->get_cancel()->click(); }, false,
         OmDate(), "", OmErrC_okCancel},
        {"close control", true, [](OmDateTimeSelectQt& d) { d.close(); }, false, OmDate(), "",
         OmErrC_okCancel},
    };
    for (const Case& c : cases) {
        Caller direct;
        // One script serves one run of the dialog, so the action is queued again before the second
        // opener below.
        script_picker(c.act);
        // The opener returns ok even for Cancel; a caller learns of the cancelling only by its
        // slot not being called.
        EXPECT_EQ(
            OmDateTimeSelectQt::find_date(&direct, &Caller::take_date, c.edit_time, start, nullptr),
            OmErrC_ok)
            << c.note;
        // Direct: the slot has run when the opener returns.
        ASSERT_EQ(direct.m_dates.size(), c.delivered ? 1u : 0u) << c.note;
        if (c.delivered) {
            EXPECT_EQ(direct.m_dates[0], c.date) << c.note;
        }

        Caller queued;
        script_picker(c.act);
        EXPECT_EQ(OmDateTimeSelectQt::find_datestr(&queued, &Caller::take_text, c.edit_time, start,
                                                   nullptr),
                  OmErrC_ok);
        // Queued: not yet.
        EXPECT_TRUE(queued.m_texts.empty()) << c.note;
        // The text answer waits in the event queue until the picker has closed, so it appears only
        // when the events run.
        QApplication::processEvents();
        ASSERT_EQ(queued.m_texts.size(), c.delivered ? 1u : 0u) << c.note;
        if (c.delivered) {
            EXPECT_EQ(queued.m_texts[0], c.text) << c.note;
        }
    }
}

TEST_F(PickerTest, FreeTextStartAndBlankStart)
{
    // A field's free text read as the starting date comes back unchanged.
    const OmDate friday("next friday 3pm", nullptr, nullptr);
    ASSERT_TRUE(friday.is_ok());
    EXPECT_EQ(friday.to_string("%a %H:%M"), "Fri 15:00");
    Caller c;
    script_picker(press_ok);
    OmDateTimeSelectQt::find_datestr(&c, &Caller::take_text_as_date, true, friday, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(c.m_dates.size(), 1u);
    // The date went out as text and came back, so comparing the time value shows that nothing was
    // lost on the way.
    EXPECT_EQ(c.m_dates[0].get_time_t(), friday.get_time_t());

    // A blank start shows now; the blank button still answers blank.
    script_picker([](OmDateTimeSelectQt& d) {
        // A blank start is shown as the present moment, which lets the user pick from a sensible
        // place, yet the answer stays blank if the blank button is pressed.
        EXPECT_EQ(d.get_date(), OmDateUtils::now());
        EXPECT_EQ(d.calendarWidget->selectedDate(), QDate(2027, 3, 15));
        button_with_tip(d, "Use a blank")->click();
    });
    Caller b;
    OmDateTimeSelectQt::find_date(&b, &Caller::take_date, true, OmDate::C_Blank, nullptr);
    ASSERT_EQ(b.m_dates.size(), 1u);
    EXPECT_TRUE(b.m_dates[0].is_blank());
}

TEST_F(PickerTest, Keypad)
{
    for (bool clock24 : {false, true}) {
        omlocale()->set_24hour_clock(clock24);
        OmDateTimeSelectQt d(local(2027, 3, 15, 15, 20, 0), true, nullptr);
        d.update_display();
        EXPECT_TRUE(d.pmButton->isChecked());
        // Key 0 in the afternoon half is noon, labelled 12 on both clocks. The clocks differ at
        // key 11, which reads 23 or 11, and at key 0 in the morning half, which reads 0 or 12.
        EXPECT_EQ(d.button[0]->text(), clock24 ? "12" : "12");
        EXPECT_EQ(d.button[11]->text(), clock24 ? "23" : "11");
        d.amButton->click();
        // Switching halves moves the time by twelve hours and keeps the minutes: 15:20 becomes
        // 03:20 and returns to 15:20.
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M"), "03:20");
        EXPECT_EQ(d.button[0]->text(), clock24 ? "0" : "12");
        d.pmButton->click();
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M"), "15:20");
        // "12" in the PM half is noon; in the AM half midnight.
        d.button[0]->click();
        // Choosing an hour starts the minutes and seconds afresh, so 15:20 becomes 12:00:00, and
        // the keypad moves on to its minute stage.
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M:%S"), "12:00:00");
        EXPECT_TRUE(d.is_hour_chosen());
        EXPECT_EQ(d.timeGroup->title(), "Minute");
        EXPECT_EQ(d.button[6]->text(), "30");
        d.button[6]->click();
        // The stage stays on minutes after a choice, so a second key replaces the first: 30 from
        // key 6, then 45 from key 9.
        d.button[9]->click();
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M"), "12:45");
        d.back_pressed();
        EXPECT_EQ(d.timeGroup->title(), "Hour");
        // Going back changes only what the keys mean; the time already chosen stays.
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M"), "12:45");
        d.amButton->click();
        d.back_pressed();
        d.button[0]->click();
        EXPECT_EQ(d.timeEdit->get_date().to_string("%H:%M"), "00:00");
        if (!clock24) {
            d.show();
            // The last key left the pad on minutes, so it goes back first and the first picture
            // shows the hours.
            d.back_pressed();
            save_screenshot(d, "picker_hours");
            d.button[4]->click();
            save_screenshot(d, "picker_minutes");
        }
    }
}

TEST_F(PickerTest, TodayNowAndFirstDay)
{
    omlocale()->set_firstday(0);
    // The start is away from today, 15 March, so that go_today() has something to move. The time
    // field keeps 5 January, since its value carries the date as well.
    OmDateTimeSelectQt d(local(2027, 1, 5, 8, 0, 0), true, nullptr);
    d.update_display();
    EXPECT_EQ(d.calendarWidget->firstDayOfWeek(), Qt::Sunday);
    d.go_today();
    EXPECT_EQ(d.calendarWidget->selectedDate(), QDate(2027, 3, 15));
    EXPECT_EQ(d.timeEdit->get_date(), local(2027, 1, 5, 8, 0, 0)) << "today moves the calendar";
    d.button[3]->click(); // minute stage
    d.now_pressed();
    EXPECT_EQ(d.timeEdit->get_date(), OmDateUtils::now());
    EXPECT_TRUE(d.is_hour_chosen()) << "now keeps the keypad stage";
}

TEST_F(PickerTest, RoundTripsUnderLocalesAndZones)
{
    struct Locale {
        int day_format;
        bool clock24;
        const char* name;
    };
    const Locale locales[] = {
        {0, true, "dd/mm/yy 24h"}, {4, false, "mm/dd/yy 12h"}, {7, true, "yyyy-mm-dd 24h"}};
    // These are POSIX zone rules, where a positive number means west of Greenwich. The first is
    // five hours behind UTC with daylight time from the second Sunday in March to the first in
    // November; the second is five and a half hours ahead all year.
    const char* zones[] = {"EST5EDT,M3.2.0,M11.1.0", "IST-5:30"};
    for (const char* zone : zones) {
        TzScope tz(zone);
        for (const Locale& l : locales) {
            omlocale()->set_day_format(l.day_format);
            omlocale()->set_24hour_clock(l.clock24);
            const std::string what = std::string(l.name) + " " + zone;
            // The dates are chosen for their edges: one in July daylight time, one five minutes
            // into the last day of a year, and one in the last second of 14 March 2027, the day
            // the first zone changes its clocks.
            for (const OmDate& d : {local(2027, 7, 9, 15, 45, 30), local(2026, 12, 31, 0, 5, 0),
                                    local(2027, 3, 14, 23, 59, 59)}) {
                // Picker: OK unchanged gives the same instant, as a date and as text.
                Caller c;
                script_picker(press_ok);
                OmDateTimeSelectQt::find_date(&c, &Caller::take_date, true, d, nullptr);
                script_picker(press_ok);
                OmDateTimeSelectQt::find_datestr(&c, &Caller::take_text_as_date, true, d, nullptr);
                QApplication::processEvents();
                // The direct answer is stored during its opener and the queued one in
                // processEvents(), so index 0 is the date and index 1 the one that went through
                // text.
                ASSERT_EQ(c.m_dates.size(), 2u) << what;
                EXPECT_EQ(c.m_dates[0].get_time_t(), d.get_time_t()) << what;
                EXPECT_EQ(c.m_dates[1].get_time_t(), d.get_time_t())
                    << what << " text " << d.to_string("%E %T");

                // Time field: shown and read back.
                OmTimeSelectQt t;
                // The dates carry seconds such as 30 and 59, so the field has to show seconds for
                // the exact time to come back.
                t.set_seconds(true);
                t.set_date(d);
                t.read_display();
                EXPECT_EQ(t.get_date().get_time_t(), d.get_time_t()) << what;

                // Date field: the day shown is the day read back.
                OmDateSelectQt f;
                f.set_date(d);
                f.read_display();
                // Only the day is compared, because the field has boxes for day, month and year
                // but none for the time.
                EXPECT_EQ(f.get_date().to_string("%Y-%m-%d"), d.to_string("%Y-%m-%d")) << what;
                f.set_readonly(true);
                f.update_display();
                // In read-only mode the first box shows the whole date in the locale's format
                // instead of one part of it.
                EXPECT_EQ(f.dayField->get_text(), d.to_string("%D")) << what;
            }
            // Duration field.
            for (std::int64_t s : {0LL, 59LL, 3600LL * 26 + 61, 3600LL * 250}) {
                OmDurationQt du;
                du.set_duration(OmDuration(s));
                du.read_display();
                EXPECT_EQ(du.get_duration(), OmDuration(s)) << what;
            }
        }
    }
}

namespace
{
class DateFieldTest : public EditorFixture
{
};
} // namespace

TEST_F(DateFieldTest, RolesAndAdvance)
{
    struct Case {
        int day_format; // locale option; its style decides the roles
        const char* first;
        const char* second;
        const char* third;
        const char* focus_after_first;
        const char* focus_after_second;
    };
    // Style 1 (day first): 4 moves on at once, 3 waits.
    const Case cases[] = {
        {0, "4", "2", "2027", "monthField", "yearField"},
        {0, "3", "1", "2027", "dayField", "monthField"},
        // Style 0 (month first): 2 moves on, 1 waits; day 4 moves on, 3 waits.
        {4, "2", "4", "2027", "monthField", "yearField"},
        {4, "1", "3", "2027", "dayField", "monthField"},
        // Style 2 (year first): only four characters move on.
        {7, "202", "1", "5", "dayField", "monthField"},
        {7, "2027", "2", "5", "monthField", "yearField"},
    };
    for (const Case& c : cases) {
        omlocale()->set_day_format(c.day_format);
        QWidget window;
        auto* f = new OmDateSelectQt(&window);
        f->set_date(OmDate());
        window.show();
        // The focus widget is null while no window of the program is active, and the checks below
        // use it without asking.
        QApplication::setActiveWindow(&window);
        f->dayField->setFocus();
        // The names dayField and monthField mean the first and second box, not their contents:
        // with format 4 the first box takes the month. Focus moves on when no further digit could
        // fit. A day starting with 4 is complete, while 3 may still become 30 or 31.
        f->dayField->setText(c.first);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus_after_first)
            << c.day_format << " " << c.first;
        // Focus is set by hand because in the waiting cases it is still in the first box.
        f->monthField->setFocus();
        f->monthField->setText(c.second);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus_after_second)
            << c.day_format << " " << c.second;
    }
    // Typed dates are noon of the day, in the roles of the style.
    omlocale()->set_day_format(4);
    OmDateSelectQt f;
    f.set_date(OmDate());
    EXPECT_TRUE(f.dayField->text().isEmpty());
    f.dayField->setText("07");
    f.monthField->setText("09");
    f.yearField->setText("2027");
    // With the month first, 07 in the first box and 09 in the second are 9 July.
    EXPECT_EQ(f.get_date().to_string("%Y-%m-%d %H:%M:%S"), "2027-07-09 12:00:00");
    EXPECT_EQ(f.dayField->placeholderText(), "MM");
}

// Boxes that name no day of the calendar give no date (never a day of the
// next month); empty boxes give the blank date.
TEST_F(DateFieldTest, ADayItsMonthDoesNotHaveIsNoDate)
{
    omlocale()->set_day_format(0); // day first
    const struct {
        const char* day;
        const char* month;
        const char* year;
        const char* date; // empty: no date
    } cases[] = {
        {"31", "02", "2027", ""},           {"29", "02", "2027", ""},
        {"31", "04", "2027", ""},           {"00", "05", "2027", ""},
        {"12", "13", "2027", ""},           {"12", "05", "", ""},
        {"29", "02", "2028", "2028-02-29"}, {"30", "04", "2027", "2027-04-30"},
        {"31", "12", "2027", "2027-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year);
        OmDateSelectQt f;
        f.set_date(OmDate());
        f.dayField->setText(c.day);
        f.monthField->setText(c.month);
        f.yearField->setText(c.year);
        if (*c.date == '\0') {
            // Invalid differs from blank: a day and month without a year, as in 12/05, is invalid,
            // while three empty boxes count as the blank date checked at the end.
            EXPECT_TRUE(f.get_date().is_invalid()) << f.get_date().to_string("%Y-%m-%d");
            continue;
        }
        EXPECT_EQ(f.get_date().to_string("%Y-%m-%d"), c.date);
    }
    OmDateSelectQt empty;
    empty.set_date(OmDate());
    empty.read_display();
    EXPECT_TRUE(empty.get_date().is_blank());
}

TEST_F(DateFieldTest, ReadOnlyToggleAndPicker)
{
    OmDateSelectQt f;
    f.set_date(local(2027, 5, 1, 9, 0, 0));
    f.set_readonly(true);
    f.update_display();
    EXPECT_TRUE(f.expandButton->isHidden());
    f.set_readonly(false);
    f.update_display();
    for (QWidget* w : {static_cast<QWidget*>(f.daySep), static_cast<QWidget*>(f.monthField),
                       static_cast<QWidget*>(f.monthSep), static_cast<QWidget*>(f.yearField),
                       static_cast<QWidget*>(f.expandButton)}) {
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    }
    // While read-only this box held the whole date, so the switch back must also restore its
    // single part and not just unhide the others.
    EXPECT_EQ(f.dayField->text(), "01");
    EXPECT_EQ(f.monthField->text(), "05");

    QSignalSpy changed(&f, &OmDateSelectQt::changed);
    // The picker's answer arrives after it closed.
    script_picker([](OmDateTimeSelectQt& d) {
        d.calendarWidget->setSelectedDate(QDate(2027, 6, 20));
        press_ok(d);
    });
    f.expandButton->click();
    // The field hears the picker through the queue, so nothing has changed when click() returns.
    // Exactly one notice follows, although both day and month are new.
    EXPECT_EQ(changed.count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.get_date().to_string("%Y-%m-%d"), "2027-06-20");
    EXPECT_EQ(f.dayField->text(), "20");
    // Cancel leaves the field.
    script_picker([](OmDateTimeSelectQt& d) { d.buttonBox->get_cancel()->click(); });
    f.expandButton->click();
    QApplication::processEvents();
    // After Cancel the events are run as well, so a late answer would show up here as a changed
    // date.
    EXPECT_EQ(f.get_date().to_string("%Y-%m-%d"), "2027-06-20");
    f.show();
    save_screenshot(f, "datefield");
}
