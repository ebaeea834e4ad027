// The base of the calendar views made of day cells (a week, a month): what
// the user picks in any cell is passed on as the view's own signal.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omid.h"

#include <QWidget>

class OmDayViewQt;

class OmDayGridQt : public QWidget
{
    Q_OBJECT
public:
    explicit OmDayGridQt(QWidget* parent = nullptr);

Q_SIGNALS:
    void selectId(OmId id, const OmDate& date);
    void contextId(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void dateSelected(const OmDate& date);

public Q_SLOTS:
    void item_selected(OmId id, const OmDate& date);
    void context_requested(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void date_selected(const OmDate& date);

protected:
    // The cell's picks reach the slots above.
    void relay_cell(OmDayViewQt* cell);
};
