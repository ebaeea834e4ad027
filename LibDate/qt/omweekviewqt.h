// One week of a calendar: seven day views side by side in a strip that
// scrolls sideways when the window is narrow. Drawn by the calendar
// controller; passes on what the user picks in its days.
#pragma once

#include "omdaygridqt.h"

#include <iosfwd>

class OmCalendar;
class OmCalendarQuery;
class OmDayViewQt;
class OmScrollAreaQt;
class QHBoxLayout;
class QVBoxLayout;

class Ui_OmWeekViewQt
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmDayViewQt* dayDisplay[7] = {};

    void setupUi(QWidget* view);
};

class OmWeekViewQt : public OmDayGridQt
{
    Q_OBJECT
public:
    explicit OmWeekViewQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    int display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group,
                const OmDate& date);

    Ui_OmWeekViewQt m_ui;

private:
    OmDate m_date = OmDate::C_Blank;
};
