// The time-of-day field: hours, minutes and optional seconds in small digit
// boxes, with an AM/PM choice on a 12-hour clock, or one read-only text. It
// holds a whole date and edits only its time of day; as a duration within a
// day, "no time" is 90000 seconds.
#pragma once

#include "LibDate/date/omdate.h"

#include "omclockfieldqt.h"

#include <iosfwd>

class OmComboBoxQt;
class OmDuration;

class OmTimeSelectQt : public OmClockFieldQt
{
    Q_OBJECT
public:
    explicit OmTimeSelectQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all = true);

    void set_date(OmDate date);
    OmDate get_date() const { return m_time; }
    void set_duration(OmDuration duration);
    OmDuration get_duration() const;
    void set_seconds(bool on) { m_seconds = on; }
    bool get_seconds() const { return m_seconds; }
    bool get_clock24() const { return m_clock24; }
    int update_display() override;
    int read_display();

    OmComboBoxQt* ampmCombo = nullptr;

public Q_SLOTS:
    void on_hoursField_textChanged(const QString& text);
    void on_minutesField_textChanged(const QString& text);
    void on_secondsField_textChanged(const QString& text);
    void on_ampmCombo_currentIndexChanged(int index);

private:
    bool m_seconds = false;
    bool m_clock24 = true;
    OmDate m_time;
};

std::ostream& operator<<(std::ostream& os, const OmTimeSelectQt& field);
