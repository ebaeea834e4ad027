/*
 * Edits a duration in hours, minutes and seconds boxes, with m_duration as the held value.
 * set_duration stores a value and update_display writes it to the boxes with their signals
 * blocked. A user's edit comes back through the textChanged slots, where read_display rebuilds
 * m_duration from the three boxes before value_changed goes out.
 */
#include "omdurationqt.h"
#include "omfieldutil.h"
#include "omlineeditqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <ostream>

using namespace omfield;

OmDurationQt::OmDurationQt(QWidget* parent) : OmClockFieldQt(parent)
{
    // The boxes must exist before connectSlotsByName runs, since it matches the on_..._textChanged
    // slots to child objects by name.
    QHBoxLayout* layout = build_boxes("OmDurationQt");
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    set_defaults();
    QMetaObject::connectSlotsByName(this);
}

std::ostream& OmDurationQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDurationQt", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmDurationQt& field)
{
    return field.dump(os, 0);
}

void OmDurationQt::set_defaults(bool)
{
    m_duration = OmDuration();
    m_readonly = false;
    select_on_focus();
}

void OmDurationQt::set_duration(OmDuration duration)
{
    m_duration = duration;
    update_display();
}

int OmDurationQt::update_display()
{
    // Changing the box lengths cuts the old text; none of it is the user's.
    const QSignalBlocker b1(hoursField);
    const QSignalBlocker b2(minutesField);
    const QSignalBlocker b3(secondsField);
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int micro = 0;
    // Microseconds have no box, so the first edit drops them when read_display rebuilds the value.
    m_duration.get_breakdown(days, hours, minutes, seconds, micro);
    if (m_readonly) {
        show_text(QString::fromUtf8(m_duration.to_string(true).c_str()));
        return OmErrC_ok;
    }
    // Days are folded into the hours box: 2 days and 3 hours show as 51.
    const QString total = QString::number(static_cast<long long>(days) * 24 + hours);
    hoursField->set_readonly(false);
    // A box too short for the hours would cut them, and a later edit of the
    // minutes would then read the cut value back.
    hoursField->setMaxLength(std::max(2, static_cast<int>(total.length())));
    hoursField->setMaximumWidth(50);
    for (QWidget* w :
         {static_cast<QWidget*>(hoursField), static_cast<QWidget*>(hoursSeparator),
          static_cast<QWidget*>(minutesField), static_cast<QWidget*>(minutesSeparator),
          static_cast<QWidget*>(secondsField), static_cast<QWidget*>(secondsSeparator)}) {
        w->show();
    }
    fill(hoursField, total);
    fill(minutesField, QString::number(minutes));
    fill(secondsField, QString::number(seconds));
    return OmErrC_ok;
}

int OmDurationQt::read_display()
{
    // An empty hours box makes the whole duration zero, whatever the other two boxes hold.
    if (hoursField->text().isEmpty()) {
        m_duration = OmDuration();
        return OmErrC_ok;
    }
    bool ok = false;
    long long hours = hoursField->text().trimmed().toLongLong(&ok, 10);
    // Text that is no number, or too large for a long long, counts as 0 hours, as a negative entry
    // does.
    if (!ok || hours < 0) {
        hours = 0;
    }
    int minutes = value_of(minutesField->text());
    int seconds = value_of(secondsField->text());
    if (minutes < 0 || minutes > 59) {
        minutes = 0;
    }
    if (seconds < 0 || seconds > 59) {
        seconds = 0;
    }
    // The total goes in as seconds: 26, 5 and 30 give 93600 + 300 + 30 = 93930.
    m_duration.set_duration(0,
                            hours * OmDate::C_HourSecs +
                                static_cast<long long>(minutes) * OmDate::C_MinSecs + seconds,
                            0);
    return OmErrC_ok;
}

void OmDurationQt::on_hoursField_textChanged(const QString& text)
{
    read_display();
    // A single 1 or 2 waits for a second digit; 3 or more moves on at once.
    if (is_complete(text, 3)) {
        focus_box(minutesField);
    }
    Q_EMIT value_changed(QString());
}

void OmDurationQt::on_minutesField_textChanged(const QString& text)
{
    read_display();
    // No two-digit minute starts with 6 or more, so such a digit is complete alone, while 5 may
    // still become 59.
    if (is_complete(text, 6)) {
        focus_box(secondsField);
    }
    Q_EMIT value_changed(QString());
}

void OmDurationQt::on_secondsField_textChanged(const QString&)
{
    read_display();
    Q_EMIT value_changed(QString());
}
