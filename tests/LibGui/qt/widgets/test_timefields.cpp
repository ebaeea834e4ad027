// The time and duration fields: reading typed boxes on 12- and 24-hour
// clocks, the "no time" value, the automatic moves between boxes and the
// read-only text.
#include "LibGui/qt/editorfixture.h"

#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdurationqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtimeselectqt.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace guitest;

namespace
{

// Adds nothing to the base fixture; it only gives the time tests a suite name of their own.
class TimeFieldTest : public EditorFixture
{
};

// Puts the text in one character at a time, so the field sees each stage as it would with a typing
// user: "12" is first "1" and then "12". The box takes the focus first, so a move to another box
// can be told from no move.
void type_into(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->clear();
    for (QChar c : text) {
        box->insert(QString(c));
    }
}

} // namespace

TEST_F(TimeFieldTest, ReadTable)
{
    // The boxes as they would be typed, and the time they must give. An hour over 23, or minutes
    // or seconds over 59, count as zero while the other boxes keep their value: 25:10 reads as
    // 00:10 and 07:75 as 07:00. An empty hours box means no time, whatever the minutes say, but
    // letters in it count as zero.
    struct Case {
        bool clock24;
        bool seconds;
        const char* h;
        const char* m;
        const char* s;
        const char* ampm;
        int expected; // seconds of the day, or -1 for no time
    };
    // On the 12-hour clock 12 AM is hour 0 and 0 PM is hour 12. An hour such as 15 already names
    // the afternoon, so AM or PM no longer changes it.
    const Case cases[] = {
        {true, false, "09", "30", "", "", 9 * 3600 + 30 * 60},
        {true, true, "23", "59", "58", "", 23 * 3600 + 59 * 60 + 58},
        {false, false, "12", "15", "", "AM", 15 * 60},
        {false, false, "0", "15", "", "PM", 12 * 3600 + 15 * 60},
        {false, false, "15", "00", "", "AM", 15 * 3600},
        {false, false, "15", "00", "", "PM", 15 * 3600},
        {false, false, "11", "00", "", "PM", 23 * 3600},
        {true, false, "25", "10", "", "", 10 * 60},
        {true, false, "07", "75", "", "", 7 * 3600},
        {true, true, "07", "05", "75", "", 7 * 3600 + 5 * 60},
        // Seconds are read only when the field shows them.
        {true, false, "07", "05", "30", "", 7 * 3600 + 5 * 60},
        {true, false, "ab", "05", "", "", 5 * 60},
        {true, false, "", "05", "", "", -1},
    };
    for (const Case& c : cases) {
        // The clock style has to be set before the field is built, because the field takes it over
        // at that moment.
        omlocale()->set_24hour_clock(c.clock24);
        OmTimeSelectQt field;
        field.set_seconds(c.seconds);
        // Starts from a real time, midnight, so a result of "no time" must come from the boxes and
        // is not left over.
        field.set_duration(OmDuration(0));
        field.secondsField->setText(c.s);
        field.minutesField->setText(c.m);
        // The AM/PM choice is set only for the 12-hour cases; the 24-hour rows leave it blank.
        if (!c.clock24) {
            field.ampmCombo->setCurrentText(c.ampm);
        }
        field.hoursField->setText(c.h);
        field.read_display();
        // "No time" is held as 90000 seconds, which is 25 * 3600 and so lies outside the 86400
        // seconds of a day.
        const OmDuration expected = c.expected < 0 ? OmDuration(90000) : OmDuration(c.expected);
        EXPECT_EQ(field.get_duration(), expected)
            << c.h << ":" << c.m << ":" << c.s << " " << c.ampm;
    }
}

TEST_F(TimeFieldTest, NoTimeAndDayEnd)
{
    OmTimeSelectQt field;
    // Values below zero or beyond the end of the day all turn into the one "no time" value: 86401
    // comes back as 90000, while 86400 below is still a time.
    for (std::int64_t s : {90000LL, -1LL, 86401LL}) {
        field.set_duration(OmDuration(s));
        EXPECT_EQ(field.get_duration(), OmDuration(90000)) << s;
        EXPECT_TRUE(field.hoursField->text().isEmpty());
        EXPECT_TRUE(field.minutesField->text().isEmpty());
    }
    // Midnight at the end of today: 00:00, read back as zero.
    field.set_duration(OmDuration(86400));
    EXPECT_EQ(field.hoursField->text(), "00");
    EXPECT_EQ(field.get_duration(), OmDuration(0));
    // Typing into a field with no time gives the typed time.
    field.set_duration(OmDuration(90000));
    // With the hours still empty the minutes alone give no time; the hours that follow make it
    // 08:20. There is no read_display call here, so the value has to follow the boxes by itself.
    field.minutesField->setText("20");
    field.hoursField->setText("08");
    EXPECT_EQ(field.get_duration(), OmDuration(8 * 3600 + 20 * 60));
}

// On the days Berlin changes its clocks a time of day shows and reads as
// that time on the user's clock: midnight plus the span would show 18:30
// for 17:30 in spring and 16:30 in autumn, and read the typed time back an
// hour off.
TEST_F(TimeFieldTest, ChangeDaysShowAndReadTheWallClock)
{
    // The zone is set before the clock is frozen, since the local time used for that depends on
    // it.
    omdatetest::TzScope berlin("Europe/Berlin");
    omlocale()->set_24hour_clock(true);
    // 28 March and 31 October 2027 are the last Sundays of their months, when summer time begins
    // and ends.
    for (const int month : {3, 10}) {
        SCOPED_TRACE(month);
        // Ten o'clock lies after the change in the night, so "now" and the midnight before it have
        // different offsets from UTC. That is the very case in which adding a span to midnight
        // goes wrong by an hour.
        freeze(omdatetest::local_clock(2027, month, month == 3 ? 28 : 31, 10, 0) / 1000000);
        OmTimeSelectQt field;
        field.set_duration(OmDuration(17 * 3600 + 30 * 60));
        EXPECT_EQ(field.hoursField->text(), "17");
        EXPECT_EQ(field.minutesField->text(), "30");
        EXPECT_EQ(field.get_duration(), OmDuration(17 * 3600 + 30 * 60));
        field.show();
        // The old digits are selected so that the typed ones replace them.
        field.hoursField->selectAll();
        QTest::keyClicks(field.hoursField, "18");
        field.minutesField->selectAll();
        QTest::keyClicks(field.minutesField, "45");
        field.read_display();
        // 18:45 must read as 67500 seconds past midnight on the clock, though in March only 17:45
        // hours have really gone by.
        EXPECT_EQ(field.get_duration(), OmDuration(18 * 3600 + 45 * 60));
    }
}

TEST_F(TimeFieldTest, AutoAdvance)
{
    struct Case {
        bool clock24;
        bool seconds;
        // Names the box typed into; the loop turns it into the widget.
        const char* box; // "h", "m" or "s"
        const char* text;
        const char* focus; // object name of the focused widget afterwards
    };
    // The focus moves on as soon as no further digit could fit. On the 24-hour clock "1" may still
    // become 10 to 19 and waits, while "4" is complete. With seconds shown a 6 in the minutes
    // moves on as well. The last box in the row keeps the focus, which is the minutes, the seconds
    // or AM/PM, depending on the clock and on whether seconds are shown.
    const Case cases[] = {
        {true, false, "h", "1", "hoursField"},    {true, false, "h", "4", "minutesField"},
        {true, false, "h", "12", "minutesField"}, {true, false, "m", "5", "minutesField"},
        {true, false, "m", "45", "minutesField"}, {true, true, "m", "6", "secondsField"},
        {false, false, "m", "45", "ampmCombo"},   {false, true, "s", "30", "ampmCombo"},
        {true, true, "s", "30", "secondsField"},
    };
    for (const Case& c : cases) {
        omlocale()->set_24hour_clock(c.clock24);
        QWidget window;
        auto* field = new OmTimeSelectQt(&window);
        field->set_seconds(c.seconds);
        field->set_duration(OmDuration(0));
        window.show();
        window.activateWindow();
        // focusWidget() answers for the active window only, so each new window has to be made
        // active before the typing.
        QApplication::setActiveWindow(&window);
        QLineEdit* box =
            std::string(c.box) == "h"
                ? field->hoursField
                : (std::string(c.box) == "m" ? field->minutesField : field->secondsField);
        // Connected after set_duration, so only the typing is counted.
        QSignalSpy changed(field, &OmTimeSelectQt::value_changed);
        type_into(box, c.text);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName().toStdString(), c.focus) << c.box << " " << c.text;
        // Clearing the box and adding each character may all signal, so the test asks for at least
        // one signal and not for an exact number.
        EXPECT_GE(changed.count(), 1);
    }
}

TEST_F(TimeFieldTest, DisplayAndReadOnly)
{
    omlocale()->set_24hour_clock(false);
    OmTimeSelectQt field;
    QSignalSpy changed(&field, &OmTimeSelectQt::value_changed);
    // Setting a value from code must not emit value_changed; the signal is kept for edits.
    field.set_date(local(2027, 3, 15, 15, 20, 0));
    EXPECT_EQ(field.hoursField->text(), "03");
    EXPECT_EQ(field.minutesField->text(), "20");
    EXPECT_EQ(field.ampmCombo->currentText(), "PM");
    // The field has not been shown yet, so isVisible() would be false for all its parts.
    // isHidden() tells whether a part was hidden on purpose.
    EXPECT_FALSE(field.ampmCombo->isHidden());
    EXPECT_TRUE(field.secondsField->isHidden());
    EXPECT_EQ(changed.count(), 0);
    field.set_readonly(true);
    // In read-only mode the hours box holds the whole time as one text, and the other parts are
    // hidden.
    EXPECT_EQ(field.hoursField->text().toStdString(),
              local(2027, 3, 15, 15, 20, 0).to_string("%t"));
    EXPECT_TRUE(field.minutesField->isHidden());
    EXPECT_TRUE(field.ampmCombo->isHidden());
    field.set_readonly(false);
    EXPECT_FALSE(field.minutesField->isHidden());
    EXPECT_FALSE(field.hoursSeparator->isHidden());
    EXPECT_EQ(changed.count(), 0);
    // The clock style is the one of the locale when the field was built.
    omlocale()->set_24hour_clock(true);
    // Even a redraw keeps the 12-hour style the field was built with: 15:20 still shows as "03".
    field.update_display();
    EXPECT_EQ(field.hoursField->text(), "03");
    field.show();
    save_screenshot(field, "timefield_12h");
}

// Like the time suite, this adds nothing and only names the duration tests.
class DurationFieldTest : public EditorFixture
{
};

TEST_F(DurationFieldTest, ReadTable)
{
    struct Case {
        const char* h;
        const char* m;
        const char* s;
        std::int64_t expected;
    };
    // Minutes over 59 count as zero and the rest stands, so 1:75:30 is 3630 seconds. With empty
    // hours the whole value is zero, even with 20 and 10 in the other boxes. Hours are not limited
    // to a day: 150 stays 150.
    const Case cases[] = {
        {"1", "75", "30", 3600 + 30},         {"", "20", "10", 0},
        {"26", "5", "0", 26 * 3600 + 5 * 60}, {"x", "5", "", 5 * 60},
        {"150", "0", "0", 150 * 3600},
    };
    for (const Case& c : cases) {
        OmDurationQt field;
        field.set_duration(OmDuration(0));
        // Makes room for "150"; a shorter limit would make QLineEdit cut the text.
        field.hoursField->setMaxLength(3);
        field.secondsField->setText(c.s);
        field.minutesField->setText(c.m);
        field.hoursField->setText(c.h);
        field.read_display();
        EXPECT_EQ(field.get_duration(), OmDuration(c.expected)) << c.h << ":" << c.m;
    }
}

TEST_F(DurationFieldTest, DisplayAdvanceAndReadOnly)
{
    OmDurationQt field;
    QSignalSpy changed(&field, &OmDurationQt::value_changed);
    // One day and 7500 seconds make 24 + 2 hours and 5 minutes. The edit boxes show them without
    // leading zeros, the read-only text pads them to "26:05:00".
    field.set_duration(OmDuration(1, 2 * 3600 + 5 * 60, 0));
    EXPECT_EQ(field.hoursField->text(), "26");
    EXPECT_EQ(field.minutesField->text(), "5");
    EXPECT_EQ(field.secondsField->text(), "0");
    EXPECT_EQ(changed.count(), 0);
    field.set_readonly(true);
    EXPECT_EQ(field.hoursField->text(), "26:05:00");
    EXPECT_TRUE(field.secondsField->isHidden());
    field.set_readonly(false);
    // Leaving read-only mode must bring back all four parts that the mode had hidden.
    for (QWidget* w :
         {static_cast<QWidget*>(field.hoursSeparator), static_cast<QWidget*>(field.minutesField),
          static_cast<QWidget*>(field.minutesSeparator),
          static_cast<QWidget*>(field.secondsField)}) {
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    }

    QWidget window;
    auto* f = new OmDurationQt(&window);
    f->set_duration(OmDuration(0));
    window.show();
    QApplication::setActiveWindow(&window);
    struct Step {
        QLineEdit* box;
        const char* text;
        QWidget* focus;
    };
    // The steps share one field, and each sets the focus anew through type_into. "3" moves on at
    // once, while "2" waits for a second digit; among the minutes 7 moves on and 5 waits.
    const Step steps[] = {{f->hoursField, "3", f->minutesField},
                          {f->hoursField, "2", f->hoursField},
                          {f->hoursField, "24", f->minutesField},
                          {f->minutesField, "7", f->secondsField},
                          {f->minutesField, "5", f->minutesField}};
    for (const Step& s : steps) {
        type_into(s.box, s.text);
        EXPECT_EQ(QApplication::focusWidget(), s.focus) << s.text;
    }
    save_screenshot(*f, "durationfield");
}

TEST_F(DurationFieldTest, LongDurationsKeepTheirHours)
{
    // A shown value must read back unchanged when another box is edited.
    OmDurationQt field;
    // Four days are 96 hours, and 12 more make 108, so the hours box needs three digits.
    field.set_duration(OmDuration(4, 12 * 3600, 0)); // 108 hours
    EXPECT_EQ(field.hoursField->text(), "108");
    // Editing the minutes reads all the boxes again. If the hours had been cut to "10", the value
    // would fall from 108 hours to 10.
    field.minutesField->setText("30");
    EXPECT_EQ(field.get_duration(), OmDuration(108 * 3600 + 30 * 60));
}
