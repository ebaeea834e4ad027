// The duration field: hours, minutes and seconds in three digit boxes, or
// the whole duration as one read-only text.
#pragma once

#include "LibDate/date/omduration.h"

#include <QWidget>

#include <iosfwd>

class OmLineEditQt;
class QLabel;

class OmDurationQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmDurationQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all = true);

    void set_duration(OmDuration duration);
    // Returns the stored value without looking at the digit boxes, so it is only as recent as the
    // last update of m_duration.
    OmDuration get_duration() const { return m_duration; }
    void set_readonly(bool on);
    void set_focus();
    int update_display();
    int read_display();

    // The child widgets are public and stay null until they are assigned.
    OmLineEditQt* hoursField = nullptr;
    QLabel* hoursSeparator = nullptr;
    OmLineEditQt* minutesField = nullptr;
    QLabel* minutesSeparator = nullptr;
    OmLineEditQt* secondsField = nullptr;
    QLabel* secondsSeparator = nullptr;

Q_SIGNALS:
    void value_changed(const QString& text);

public Q_SLOTS:
    // The names follow the on_object_signal pattern that Qt's connectSlotsByName looks for, here
    // textChanged of an object named hoursField. Renaming either side would break a connection
    // made that way.
    void on_hoursField_textChanged(const QString& text);
    void on_minutesField_textChanged(const QString& text);
    void on_secondsField_textChanged(const QString& text);

private:
    OmDuration m_duration;
    bool m_readonly = false;
};

std::ostream& operator<<(std::ostream& os, const OmDurationQt& field);
