/*
 * Lets the user pick a day in a calendar and, if asked for, a time by typing it or by pressing an
 * hour and then a minute on the same twelve buttons. The calendar holds the chosen day and
 * timeEdit the chosen time; m_date is the starting value until OK joins the two. The time buttons
 * write into timeEdit, and update_time_selector then redraws them from it. The answer leaves
 * through two signals, one with text and one with a date, before the dialog ends.
 */
#include "omdatetimeselectqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "ombuttonboxqt.h"
#include "omfieldutil.h"
#include "omtimeselectqt.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

// The widgets must exist before set_defaults connects them. The calendar takes over m_date only
// when update_display runs, so that has to follow construction.
OmDateTimeSelectQt::OmDateTimeSelectQt(OmDate date, bool edit_time, QWidget* parent)
    : OmBarDialogQt(parent)
{
    om_editors_resources();
    build_form();
    set_defaults(false);
    // A blank or otherwise unusable date opens the picker at the present moment.
    m_date = date.is_ok() ? date : OmDateUtils::now();
    m_editTime = edit_time;
    if (m_editTime) {
        timeEdit->set_date(m_date);
        timeEdit->set_seconds(true);
    } else {
        timeEdit->hide();
        timeGroup->hide();
    }
}

void OmDateTimeSelectQt::build_form()
{
    setMinimumSize(0, 0);
    setModal(true);
    setStyleSheet("QDialog\n{\nbackground: white;\n}");
    QVBoxLayout* layout = begin_bars("OmDateTimeSelectQt", 320, 432, "Select Date/Time");
    calendarWidget = new QCalendarWidget(this);
    calendarWidget->setObjectName("calendarWidget");
    calendarWidget->setGridVisible(true);
    calendarWidget->setDateEditEnabled(true);
    // The navigation bar keeps the toolkit's selection colours: a dialog
    // that opens the picker with a plain "background: white" of its own
    // whitens every widget of its children too, the bar under its white
    // month and year among them.
    calendarWidget->setStyleSheet(
        "#qt_calendar_navigationbar { background-color: palette(highlight); }\n"
        "#qt_calendar_navigationbar QToolButton { color: palette(highlighted-text); "
        "background: transparent; }");
    layout->addWidget(calendarWidget, 1);
    timeGroup = new QGroupBox("Hour", this);
    timeGroup->setObjectName("timeGroup");
    QFont f = timeGroup->font();
    f.setPointSize(10);
    timeGroup->setFont(f);
    timeGroup->setStyleSheet("background: white;");
    timeGroup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    timeGroup->setFlat(false);
    auto* grid = new QGridLayout(timeGroup);
    grid->setObjectName("gridLayout");
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 12; ++i) {
        // The index is the hour within its half of the day, so button 0 carries the 12. Object
        // names count from 1: button[0] is "button1".
        button[i] = new QPushButton(QString::number(i == 0 ? 12 : i), timeGroup);
        button[i]->setObjectName(QString("button%1").arg(i + 1));
        button[i]->setFlat(true);
        // Three buttons to a row from column 1 on: index 4 lands in row 1, column 2. Column 0 is
        // left to AM, PM and Back.
        grid->addWidget(button[i], i / 3, 1 + i % 3);
    }
    amButton = new QPushButton("AM", timeGroup);
    amButton->setObjectName("amButton");
    pmButton = new QPushButton("PM", timeGroup);
    pmButton->setObjectName("pmButton");
    for (QPushButton* b : {amButton, pmButton}) {
        b->setFlat(true);
        b->setCheckable(true);
        // Both have timeGroup as parent, so checking one unchecks the other; update_time_selector
        // relies on this and only ever checks.
        b->setAutoExclusive(true);
    }
    backButton = new QPushButton(timeGroup);
    backButton->setObjectName("backButton");
    backButton->setFlat(true);
    backButton->setIcon(QIcon(":/LibGui/images/32/Back.png"));
    grid->addWidget(amButton, 1, 0);
    grid->addWidget(pmButton, 2, 0);
    grid->addWidget(backButton, 3, 0);
    layout->addWidget(timeGroup, 1);
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setContentsMargins(10, -1, 10, 5);
    timeEdit = new OmTimeSelectQt(this);
    timeEdit->setObjectName("timeEdit");
    timeEdit->setMinimumHeight(25);
    row->addWidget(timeEdit, 1);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    nowButton = new QPushButton("Now", this);
    nowButton->setObjectName("nowButton");
    row->addWidget(nowButton);
    layout->addLayout(row);
    end_bars(layout);
}

std::ostream& OmDateTimeSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateTimeSelectQt", os, indent);
    d.write_heading("m_date");
    m_date.dump(os, indent + 1);
    d.add("m_editTime", m_editTime ? 1 : 0);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateTimeSelectQt& dialog)
{
    return dialog.dump(os, 0);
}

// The connections are unique so that a repeated call does not double them. A doubled
// number_pressed would take one click on 3 as the hour 3 and then at once as minute 15.
void OmDateTimeSelectQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Use a blank date.", true, true, this,
                          &OmDateTimeSelectQt::blank_date, "Ctrl+B");
    buttonBox->add_button(":/ZiDevidOzoziv/images/32/CalGoToday.png", "Go to today.", true, true,
                          this, &OmDateTimeSelectQt::go_today, "Ctrl+T");
    // These strings are what Qt's SLOT macro makes of the two names; the leading 1 marks a slot.
    // Qt looks them up at run time, so a renamed method has to be changed here too.
    buttonBox->add_okcancel("1ok_pressed()", "1cancel_pressed()", this);
    // Ctrl+Return (and a scripted OK) confirms as the OK button does.
    connect(this, &OmDialogQt::accept_dialog, this, &OmDateTimeSelectQt::ok_pressed,
            Qt::UniqueConnection);
    connect(calendarWidget, &QCalendarWidget::currentPageChanged, this,
            &OmDateTimeSelectQt::do_update, Qt::UniqueConnection);
    const int first = omlocale()->get_firstday();
    // Qt counts Monday as 1 to Sunday as 7, so the locale's 0 becomes 7 and other values pass
    // unchanged.
    calendarWidget->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(first == 0 ? 7 : first));
    m_hourChosen = false;
    connect(amButton, &QPushButton::clicked, this, &OmDateTimeSelectQt::ampm_pressed,
            Qt::UniqueConnection);
    connect(pmButton, &QPushButton::clicked, this, &OmDateTimeSelectQt::ampm_pressed,
            Qt::UniqueConnection);
    connect(backButton, &QPushButton::clicked, this, &OmDateTimeSelectQt::back_pressed,
            Qt::UniqueConnection);
    for (QPushButton* b : button) {
        connect(b, &QPushButton::clicked, this, &OmDateTimeSelectQt::number_pressed,
                Qt::UniqueConnection);
    }
    connect(nowButton, &QPushButton::clicked, this, &OmDateTimeSelectQt::now_pressed,
            Qt::UniqueConnection);
}

int OmDateTimeSelectQt::update_display()
{
    // Puts the calendar back on m_date, so a day clicked but not yet confirmed is lost when this
    // runs.
    calendarWidget->setSelectedDate(OmQtUtils::to_qdate(m_date));
    timeEdit->update_display();
    OM_PROPAGATE(update_time_selector());
    return OmErrC_ok;
}

// Redraws the buttons for the current step: hours while m_hourChosen is false, minutes after that.
// Only labels and visibility change; a button's index keeps its meaning.
int OmDateTimeSelectQt::update_time_selector()
{
    const OmDateDetails dd(timeEdit->get_date(), OmDate::C_OriginalTime);
    // AM or PM follows the time in timeEdit and is set before the labels, which depend on it.
    // setChecked does not emit clicked, so ampm_pressed is not called from here.
    if (dd.m_hour > 11) {
        pmButton->setChecked(true);
    } else {
        amButton->setChecked(true);
    }
    if (!m_hourChosen) {
        amButton->show();
        pmButton->show();
        backButton->hide();
        const bool clock24 = omlocale()->is_24hour_clock();
        const bool pm = pmButton->isChecked();
        for (int i = 0; i < 12; ++i) {
            int label = i == 0 ? 12 : i;
            if (clock24) {
                // On a 24-hour clock the labels run 0 to 11, or 12 to 23 for PM: at 14:30 button 2
                // reads 14, where a 12-hour clock shows 2.
                label = pm ? i + 12 : i;
            }
            button[i]->setText(QString::number(label));
        }
        timeGroup->setTitle("Hour");
    } else {
        backButton->show();
        amButton->hide();
        pmButton->hide();
        for (int i = 0; i < 12; ++i) {
            // Steps of five minutes with two digits, 00 to 55.
            button[i]->setText(QString("%1").arg(i * 5, 2, 10, QChar('0')));
        }
        timeGroup->setTitle("Minute");
    }
    return OmErrC_ok;
}

void OmDateTimeSelectQt::set_time(int hour, int minute, int second)
{
    // Starts from the date already in timeEdit, so its day is kept and only the time is replaced.
    OmDateDetails dd(timeEdit->get_date(), OmDate::C_OriginalTime);
    dd.m_hour = hour;
    dd.m_minute = minute;
    dd.m_second = second;
    timeEdit->set_date(dd.get_date(OmDate::C_OriginalTime));
}

void OmDateTimeSelectQt::number_pressed()
{
    int index = -1;
    for (int i = 0; i < 12; ++i) {
        // The pressed button is found through sender(), so a direct call, with no signal behind
        // it, changes nothing.
        if (sender() == button[i]) {
            index = i;
        }
    }
    if (index < 0) {
        return;
    }
    const OmDateDetails dd(timeEdit->get_date(), OmDate::C_OriginalTime);
    if (!m_hourChosen) {
        // With PM checked, button 3 gives 15:00:00; a new hour resets minutes and seconds. Button
        // 9 in the next step then gives 15:45:00.
        set_time(amButton->isChecked() ? index : index + 12, 0, 0);
        m_hourChosen = true;
    } else {
        // The minute step stays open after a press, so another minute can be picked; Back returns
        // to the hours.
        set_time(dd.m_hour, index * 5, dd.m_second);
    }
    update_time_selector();
}

void OmDateTimeSelectQt::ampm_pressed()
{
    const OmDateDetails dd(timeEdit->get_date(), OmDate::C_OriginalTime);
    int hour = dd.m_hour;
    // Moves the time by twelve hours only if it lies in the other half: 9 becomes 21 for PM, 12
    // becomes 0 for AM, and pressing the half already in force changes nothing. Minutes and
    // seconds are kept.
    if (!amButton->isChecked() && hour <= 11) {
        hour += 12;
    } else if (amButton->isChecked() && hour > 11) {
        hour -= 12;
    }
    set_time(hour, dd.m_minute, dd.m_second);
    update_time_selector();
}

void OmDateTimeSelectQt::back_pressed()
{
    // The hour chosen before stays in timeEdit until another is pressed.
    m_hourChosen = false;
    update_time_selector();
}

void OmDateTimeSelectQt::now_pressed()
{
    // m_date has to change too, because update_display sets the calendar from it.
    m_date = OmDateUtils::now();
    timeEdit->set_date(m_date);
    int v = update_display();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

void OmDateTimeSelectQt::go_today()
{
    // Today by the program's own clock, which tests can set.
    calendarWidget->setSelectedDate(OmQtUtils::to_qdate(OmDateUtils::now()));
    do_update();
}

void OmDateTimeSelectQt::do_update()
{
    calendarWidget->repaint();
}

// Takes the day from the calendar and, when the time is edited, the hour from timeEdit; the text
// carries a time part only in that case.
void OmDateTimeSelectQt::ok_pressed()
{
    const QDate day = calendarWidget->selectedDate();
    string text;
    if (m_editTime) {
        OmDate time = timeEdit->get_date();
        if (!time.is_ok()) {
            // An emptied time field means the start of the day.
            time = OmDateUtils::start_day(m_date);
        }
        m_date = OmQtUtils::from_qdate(day, time);
        text = m_date.to_string("%E %T");
    } else {
        m_date = OmQtUtils::from_qdate(day);
        text = m_date.to_string("%E");
    }
    // Both signals go out before dialog_done, so receivers have the answer by the time the dialog
    // ends.
    Q_EMIT datestr_selected(text);
    Q_EMIT date_selected(m_date);
    dialog_done(OmErrC_ok, false);
}

// The blank answer travels only in the signals, as an empty text and the blank date; m_date keeps
// its value.
void OmDateTimeSelectQt::blank_date()
{
    Q_EMIT datestr_selected(string());
    Q_EMIT date_selected(OmDate::C_Blank);
    dialog_done(OmErrC_ok, false);
}

void OmDateTimeSelectQt::cancel_pressed()
{
    // Neither signal is emitted, so a receiver keeps the date it had.
    dialog_done(OmErrC_okCancel, false);
}
