/*
 * Lets the user enter a time of day in hour, minute and optional second boxes, with an AM/PM
 * choice on a 12-hour clock. m_time holds the value: update_display writes it into the boxes with
 * their signals blocked, and each user edit runs read_display to bring it back before
 * value_changed is emitted. That signal carries an empty string, so listeners have to ask the
 * field for the new time.
 */
#include "omtimeselectqt.h"
#include "omcomboboxqt.h"
#include "omfieldutil.h"
#include "omlineeditqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omwallclock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <ostream>

using namespace omfield;

namespace
{
QString fmt(const OmDate& d, const char* pattern)
{
    return QString::fromUtf8(d.to_string(pattern).c_str());
}
} // namespace

OmTimeSelectQt::OmTimeSelectQt(QWidget* parent) : OmClockFieldQt(parent)
{
    QHBoxLayout* layout = build_boxes("OmTimeSelectQt");
    ampmCombo = new OmComboBoxQt(this);
    ampmCombo->setObjectName("ampmCombo");
    ampmCombo->addItem("AM");
    ampmCombo->addItem("PM");
    ampmCombo->setMinimumWidth(60);
    ampmCombo->setMaximumWidth(70);
    ampmCombo->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(ampmCombo);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    set_defaults();
    // Connects the on_..._... slots by the object names of the child widgets, so the boxes must
    // exist and be named by now. Renaming a box or a slot breaks the link at run time, not when
    // compiling.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmTimeSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimeSelectQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTimeSelectQt& field)
{
    return field.dump(os, 0);
}

void OmTimeSelectQt::set_defaults(bool)
{
    m_seconds = false;
    m_time = OmDateUtils::now();
    m_clock24 = omlocale()->is_24hour_clock();
    m_readonly = false;
    select_on_focus();
}

void OmTimeSelectQt::set_date(OmDate date)
{
    m_time = date;
    update_display();
}

void OmTimeSelectQt::set_duration(OmDuration duration)
{
    // A time of day is a span of at most a day.
    if (duration < 0 || duration > OmDate::C_DaySecs) {
        m_time.set_blank();
    } else {
        // A time of day on the user's clock, also on a day the clocks change.
        m_time = OmWallClock::at_time_of_day(OmDateUtils::now(), duration);
    }
    update_display();
}

OmDuration OmTimeSelectQt::get_duration() const
{
    if (m_time.is_ok()) {
        return OmWallClock::time_of_day(m_time);
    }
    // Returned when the field holds no valid time. In seconds a day is 86400, so 90000 lies beyond
    // it and set_duration turns it back into a blank.
    return OmDuration(90000);
}

int OmTimeSelectQt::update_display()
{
    // Changing the box lengths cuts the old text; none of it is the user's.
    const QSignalBlocker b1(hoursField);
    const QSignalBlocker b2(minutesField);
    const QSignalBlocker b3(secondsField);
    if (m_readonly) {
        show_text(fmt(m_time, "%t"), ampmCombo);
        return OmErrC_ok;
    }
    hoursField->set_readonly(false);
    hoursField->setMaxLength(2);
    hoursField->setMaximumWidth(50);
    hoursField->show();
    minutesField->show();
    hoursSeparator->show();
    if (m_clock24) {
        secondsSeparator->hide();
        ampmCombo->hide();
        fill(hoursField, fmt(m_time, "%H"));
    } else {
        secondsSeparator->show();
        ampmCombo->show();
        // A signal here would run read_display while the hours box still shows the old time. Going
        // from 9 AM to 3 PM, it would read 9 with PM, store 21:00 in m_time, and the hours box
        // would then be filled with 09 instead of 03.
        const bool was = ampmCombo->blockSignals(true);
        // A field holding no time keeps the choice it shows.
        if (m_time.is_ok()) {
            ampmCombo->setCurrentText(fmt(m_time, "%p"));
        }
        ampmCombo->blockSignals(was);
        fill(hoursField, fmt(m_time, "%I"));
    }
    if (m_seconds) {
        minutesSeparator->show();
        secondsField->show();
        fill(secondsField, fmt(m_time, "%S"));
    } else {
        minutesSeparator->hide();
        secondsField->hide();
    }
    fill(minutesField, fmt(m_time, "%M"));
    return OmErrC_ok;
}

int OmTimeSelectQt::read_display()
{
    // An empty hours box means no time at all, whatever the other boxes hold.
    if (hoursField->text().isEmpty()) {
        m_time.set_blank();
        return OmErrC_ok;
    }
    int hours = value_of(hoursField->text());
    int minutes = value_of(minutesField->text());
    int seconds = m_seconds ? value_of(secondsField->text()) : 0;
    // Each box is checked by itself, and a value out of range becomes 0 without touching the
    // others: 14:75 is read as 14:00.
    if (hours < 0 || hours > 23) {
        hours = 0;
    }
    if (minutes < 0 || minutes > 59) {
        minutes = 0;
    }
    if (seconds < 0 || seconds > 59) {
        seconds = 0;
    }
    // Turns 12-hour input into 0 to 23: 3 PM becomes 15, 12 PM stays 12 and 12 AM becomes 0. Hours
    // above 12 typed with PM stay as they are.
    if (!m_clock24) {
        if (ampmCombo->currentText() == "PM") {
            if (hours <= 11) {
                hours += 12;
            }
        } else if (hours == 12) {
            hours = 0;
        }
    }
    // Starts from the current m_time and replaces just hour, minute and second, so the date set by
    // set_date is kept.
    OmDateDetails dd(m_time, OmDate::C_OriginalTime);
    dd.m_hour = hours;
    dd.m_minute = minutes;
    dd.m_second = seconds;
    m_time = dd.get_date(OmDate::C_OriginalTime);
    return OmErrC_ok;
}

void OmTimeSelectQt::on_hoursField_textChanged(const QString& text)
{
    read_display();
    if (is_complete(text, 3)) {
        focus_box(minutesField);
    }
    Q_EMIT value_changed(QString());
}

void OmTimeSelectQt::on_minutesField_textChanged(const QString& text)
{
    read_display();
    if (is_complete(text, 6)) {
        // The focus moves on to the next box in use; on a 24-hour clock without seconds it stays
        // here.
        if (m_seconds) {
            focus_box(secondsField);
        } else if (!m_clock24) {
            ampmCombo->setFocus(Qt::OtherFocusReason);
        }
    }
    Q_EMIT value_changed(QString());
}

void OmTimeSelectQt::on_secondsField_textChanged(const QString& text)
{
    read_display();
    if (is_complete(text, 6) && !m_clock24) {
        ampmCombo->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT value_changed(QString());
}

void OmTimeSelectQt::on_ampmCombo_currentIndexChanged(int)
{
    read_display();
    Q_EMIT value_changed(QString());
}
