// One month of a calendar: six weeks of day cells under the month's name and
// a row of day names; days of the neighbouring months are hidden. Drawn by
// the calendar controller; passes on what the user picks in a cell.
#pragma once

#include "omdaygridqt.h"

#include <iosfwd>
#include <vector>

class OmCalendar;
class OmCalendarQuery;
class OmDayViewQt;
class QGridLayout;
class QLabel;

class Ui_OmMonthViewQt
{
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* monthLabel = nullptr;
    QLabel* dayLabel[7] = {};
    OmDayViewQt* browser[42] = {};

    void setupUi(QWidget* view);
};

class OmMonthViewQt : public OmDayGridQt
{
    Q_OBJECT
public:
    explicit OmMonthViewQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    int display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group,
                const OmDate& date);

    Ui_OmMonthViewQt m_ui;

private:
    std::vector<OmDayViewQt*> m_dayViews;
};
