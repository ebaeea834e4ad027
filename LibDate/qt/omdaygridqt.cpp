/*
 * Funnels the signals of day cells into the grid's own, arguments unchanged, so a listener
 * connects to the grid and not to its cells.
 */
#include "omdaygridqt.h"

#include "omdayviewqt.h"

OmDayGridQt::OmDayGridQt(QWidget* parent) : QWidget(parent) {}

void OmDayGridQt::relay_cell(OmDayViewQt* cell)
{
    // Call once per cell: these connections aren't unique, so a second call would emit every pick
    // twice.
    connect(cell, &OmDayViewQt::selectId, this, &OmDayGridQt::item_selected);
    connect(cell, &OmDayViewQt::contextId, this, &OmDayGridQt::context_requested);
    connect(cell, &OmDayViewQt::dateSelected, this, &OmDayGridQt::date_selected);
}

void OmDayGridQt::item_selected(OmId id, const OmDate& date)
{
    Q_EMIT selectId(id, date);
}

void OmDayGridQt::context_requested(OmId id, const QPoint& point, const OmDate& date,
                                    QWidget* widget)
{
    Q_EMIT contextId(id, point, date, widget);
}

void OmDayGridQt::date_selected(const OmDate& date)
{
    Q_EMIT dateSelected(date);
}
