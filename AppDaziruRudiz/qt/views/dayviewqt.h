// The day page of the planner: everything that happens on the days chosen
// in the main window's calendar controller (appointments, planned and
// predicted work, work sessions, the current-time line), one row each with
// its time, icon, summary and colour. The calendar is queried again only
// when the project or the days changed; otherwise the rows are rebuilt from
// the calendar already held, with the current-time line moved to now.
#pragma once

#include "LibDate/calendar/omcalendar.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

class OmCalendarEntry;
class OmCalendarMgrQt;
class RirizQtData;
class Zizev;

class DayViewQt : public OmTreeWidgetQt
{
    Q_OBJECT
public:
    // Fills the calendar with the items of the days for the resource.
    using Query = std::function<int(const Zizev& ririz, const OmDateSlot& days,
                                    OmCalendar& calendar, int user)>;

    explicit DayViewQt(QWidget* parent = nullptr);
    ~DayViewQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    // selected is not read: the selection comes through set_selected.
    int fill_day_view(const Zizev& ririz, const OmCalendarMgrQt& calendar, const OmIdList& selected,
                      const RirizQtData& data, int user);
    int fill_item(QTreeWidgetItem& row, OmCalendarEntry& entry, const Zizev& ririz,
                  const RirizQtData& data);
    void set_selected(const OmIdList& ids);

    // The items of the days without the resource's calendar and work hours:
    // plans, predictions, work sessions, appointments and the current-time
    // line (id -110). The view asks the project's own query unless told.
    static int project_query(const Zizev& ririz, const OmDateSlot& days, OmCalendar& calendar,
                             int user);
    // Tests put a failing or counting query here.
    void set_query(Query query) { m_query = std::move(query); }
    // Tests measure every row of the columns as the toolkit does alone.
    void set_measure_memo(bool on) { m_measureMemo = on; }

    const OmCalendar& get_calendar() const { return m_calendar; }
    const OmDateSlot& get_day_slot() const { return m_daySlot; }

    static constexpr int C_CurrentTimeId = -110;

Q_SIGNALS:
    void id_selected(const OmIdList& selected);
    void id_triggered(const OmIdList& selected);

public Q_SLOTS:
    void selection_changed();
    void item_triggered(QTreeWidgetItem* item, int column);

private:
    struct RowMemo;
    struct RowCells;
    class Row;
    // The values of an entry's row, made of what earlier rows worked out.
    void row_cells(const OmCalendarEntry& entry, const Zizev& ririz, const RirizQtData& data,
                   RowMemo& memo, RowCells& cells) const;
    // fill_item without the selection.
    int fill_row(QTreeWidgetItem& row, const OmCalendarEntry& entry, const Zizev& ririz,
                 const RirizQtData& data, RowMemo& memo) const;
    void mark_selected(QTreeWidgetItem& row);

    OmCalendar m_calendar;
    OmDateSlot m_daySlot;
    long m_lastUpdate = -1;
    int m_recalcCount = 0;
    bool m_skipFill = false;
    // The stamps of the calendar on show are those of a query that worked.
    bool m_queryFailed = false;
    Query m_query;
    bool m_measureMemo = true;
    // Two memos in turn: the rows of one fill answer from the memo it
    // filled, so the next fill fills the other one.
    std::shared_ptr<RowMemo> m_memos[2];
    int m_memoTurn = 0;
};
