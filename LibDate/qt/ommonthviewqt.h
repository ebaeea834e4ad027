// One month of a calendar: six weeks of day cells under the month's name and
// a row of day names; days of the neighbouring months are hidden. Drawn by
// the calendar controller; passes on what the user picks in a cell.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omid.h"

#include <QWidget>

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

class OmMonthViewQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmMonthViewQt(QWidget* parent = nullptr);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);
    int display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group,
                const OmDate& date);

    Ui_OmMonthViewQt m_ui;

Q_SIGNALS:
    void selectId(OmId id, const OmDate& date);
    void contextId(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void dateSelected(const OmDate& date);

public Q_SLOTS:
    void item_selected(OmId id, const OmDate& date);
    void context_requested(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void date_selected(const OmDate& date);

private:
    std::vector<OmDayViewQt*> m_dayViews;
};
