// The duration field: hours, minutes and seconds in three digit boxes, or
// the whole duration as one read-only text.
#pragma once

#include "LibDate/date/omduration.h"

#include "omclockfieldqt.h"

#include <iosfwd>

class OmDurationQt : public OmClockFieldQt
{
    Q_OBJECT
public:
    explicit OmDurationQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all = true);

    void set_duration(OmDuration duration);
    OmDuration get_duration() const { return m_duration; }
    int update_display() override;
    int read_display();

public Q_SLOTS:
    void on_hoursField_textChanged(const QString& text);
    void on_minutesField_textChanged(const QString& text);
    void on_secondsField_textChanged(const QString& text);

private:
    OmDuration m_duration;
};

std::ostream& operator<<(std::ostream& os, const OmDurationQt& field);
