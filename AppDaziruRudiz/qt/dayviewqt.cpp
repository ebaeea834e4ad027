/*
 * Shows the calendar entries of a range of days as a two-column tree, times and icon on the left
 * and the summary on the right. fill_day_view is the way in: it queries into m_calendar only when
 * the days, the database or the plans have moved on, puts the entries in order and has fill_row
 * turn each into a row. The selection lives in m_selected and is laid over the rows with signals
 * blocked, so that only a choice made in the view leaves it as id_selected. A click also sets
 * m_skipFill, which makes the next fill return without rebuilding the rows.
 */
#include "dayviewqt.h"

#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/resource.h"
#include "AppDaziruRudiz/ririz/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"

#include <QBrush>
#include <QScrollBar>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// What a fill works out once per value instead of once per row: the time
// texts (the rows share few times), the entries' colours (an entry has a
// row for each of its slots), the escaped summaries and the brushes.
struct DayViewQt::RowMemo {
    std::map<std::tuple<std::int64_t, int, int>, QString> times;
    std::unordered_map<int, QColor> colours;
    std::unordered_map<std::string, QString> summaries;
    std::unordered_map<quint64, std::pair<QBrush, QBrush>> brushes;

    // Returns a reference into the map, which stays valid while further times are added because
    // map nodes do not move. The key holds the microseconds and the timezone beside the seconds,
    // so two dates share a text only when all three agree.
    const QString& time_text(const OmDate& date)
    {
        const auto key =
            std::make_tuple(date.get_time_t(), date.get_microsecond(), date.get_timezone());
        auto found = times.find(key);
        if (found == times.end()) {
            found = times.emplace(key, QString::fromStdString(date.to_string("%t"))).first;
        }
        return found->second;
    }
    // The summary column is drawn as rich text: an entry's title is text,
    // so its markup characters are escaped.
    const QString& summary(const std::string& text)
    {
        auto found = summaries.find(text);
        if (found == summaries.end()) {
            found = summaries.emplace(text, QString::fromStdString(text).toHtmlEscaped()).first;
        }
        return found->second;
    }
    // The background's brush and the text's brush of a row of that colour.
    std::pair<QBrush, QBrush> row_brushes(const QColor& back)
    {
        // Only plain RGB colours go through the memo, since the key is their 64-bit RGBA value. A
        // colour of another kind, an invalid one included, would have to be converted to get a key
        // and could then meet a different colour there, so its brushes are made afresh.
        if (back.spec() != QColor::Rgb) {
            return {QBrush(back), QBrush(OmQtUtils::get_foreground(back))};
        }
        const quint64 key = back.rgba64();
        auto found = brushes.find(key);
        if (found == brushes.end()) {
            found = brushes
                        .emplace(key, std::make_pair(QBrush(back),
                                                     QBrush(OmQtUtils::get_foreground(back))))
                        .first;
        }
        return found->second;
    }
};

namespace
{
// Groupings 0 to 127 have a bucket in fill_day_view. An entry with a grouping outside that range
// gets no row in the grouped order.
constexpr int C_Groupings = 128;

// The row type goes before the entry: an 's' row is grey whatever colour its entry has, while a
// type without a case, such as 'A', keeps the entry's colour.
QColor fixed_colour(int data_type, const QColor& entry_colour)
{
    switch (data_type) {
    case 's':
        return QColor(210, 210, 210);
    case 'a':
    case 'p':
    case 'r':
        return QColor(240, 255, 240);
    case 'n':
        return QColor(255, 255, 0);
    case 'd':
        return QColor(200, 200, 255);
    default:
        return entry_colour;
    }
}
} // namespace

DayViewQt::DayViewQt(QWidget* parent) : OmTreeWidgetQt(parent)
{
    setObjectName(QStringLiteral("DayViewQt"));
    set_defaults(false);
}

DayViewQt::~DayViewQt() = default;

// Can run again on a live view: the unique connections are not doubled and the delegate is made
// only if column 1 has none. m_query is a callable, so the source of the entries can be exchanged
// without a change to fill_day_view.
void DayViewQt::set_defaults(bool)
{
    m_calendar.remove_all();
    m_daySlot = OmDateSlot();
    m_lastUpdate = -1;
    m_skipFill = false;
    m_recalcCount = 0;
    m_queryFailed = false;
    m_query = [](const Zizev& ririz, const OmDateSlot& days, OmCalendar& calendar, int user) {
        return ririz.detailed_query(days, calendar, user);
    };
    setColumnCount(2);
    setHeaderLabels({QStringLiteral(" "), QStringLiteral("Details")});
    m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    set_select_arrow(true);
    setRootIsDecorated(false);
    connect(this, &OmTreeWidgetQt::idSelected, this, &DayViewQt::selection_changed,
            Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemActivated, this, &DayViewQt::item_triggered,
            Qt::UniqueConnection);
    // A view does not take ownership of a delegate set on it, so the delegate gets the view as its
    // parent and goes with it.
    if (itemDelegateForColumn(1) == nullptr) {
        setItemDelegateForColumn(1, new OmHtmlDelegateQt(this));
    }
}

std::ostream& DayViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("DayViewQt", os, indent);
    d.write_heading("m_calendar");
    m_calendar.dump(os, indent + 1);
    return os;
}

// Builds the calendar from nothing: each live entry adds its planned and its spent slots, and an
// 'A' entry adds its own date as well. A failing query returns at once and leaves the calendar
// partly filled.
int DayViewQt::project_query(const Zizev& ririz, const OmDateSlot& days, OmCalendar& calendar,
                             int user)
{
    calendar.remove_all();
    for (int i = 0; i < ririz.get_nobjects(); ++i) {
        const auto* entry = dynamic_cast<const RirizEntry*>(ririz.get_object_by_index(i));
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        OM_PROPAGATE(entry->get_plan().detailed_query(days, calendar, user));
        OM_PROPAGATE(entry->get_spent().detailed_query(days, calendar, user));
        if (entry->get_entrytype() == 'A') {
            const OmDateSlot& slot = entry->get_etime().get_calc_date();
            OmDateSlot overlap;
            // A negative number on either side matches everybody. With user 3, an entry of
            // resource 5 is left out, while one of resource 3 or -1 is taken.
            const int resource = entry->get_props().get_resource_calc();
            if ((user < 0 || resource < 0 || resource == user) &&
                OmDateSlot::intersection(slot, days, overlap)) {
                // The overlap only decides whether the entry belongs to these days. The calendar
                // gets the whole slot, so fill_row can still see that an entry began before the
                // first day and print dots for its start.
                calendar.add_entry(new OmCalendarEntry(
                    entry->get_ids(-1), 'A', RirizDisplay::get_group_number(*entry, 'A'),
                    RirizDisplay::get_image(*entry, user, -1), entry->get_summary(), std::string(),
                    slot, RirizDisplay::get_display_group(*entry),
                    RirizDisplay::get_display_priority(*entry), 0, false));
            }
        }
    }
    const OmDate now = OmDateUtils::now();
    // The marker is added only when now lies within the days, both ends included. Its slot has no
    // length, so its row shows one time and no end.
    if (!(now < days.m_start) && !(days.m_end < now)) {
        calendar.add_entry(new OmCalendarEntry(OmId(C_CurrentTimeId, -1, -1), 'n', 0, std::string(),
                                               "Current Time", std::string(),
                                               OmDateSlot(now, now)));
    }
    return OmErrC_ok;
}

int DayViewQt::fill_day_view(const Zizev& ririz, const OmCalendarMgrQt& calendar, const OmIdList&,
                             const RirizQtData& data, int user)
{
    // The skip counts for one fill only. It is taken back here, so the fill after this one runs in
    // full again.
    if (m_skipFill) {
        m_skipFill = false;
        return OmErrC_ok;
    }
    const OmDateSlot& days = calendar.get_day_range();
    std::string header = days.m_start.to_string("%a %E");
    if (ririz.get_settings().has_multi_user()) {
        if (const Resource* person = ririz.get_resource_by_id(data.get_user())) {
            header += ": " + person->get_username();
        }
    }
    setHeaderLabels({QStringLiteral(" "), QString::fromStdString(header)});
    // Compared before m_daySlot is overwritten below, and needed again at the end, where the list
    // goes back to its top only if other days are shown.
    const bool same_days = m_daySlot == days;
    // A background recalculation loaded into the project changes plans
    // without counting as an edit.
    if (m_queryFailed || ririz.db_has_changed_since(m_lastUpdate) || !same_days ||
        m_recalcCount < ririz.get_recalc_count()) {
        m_daySlot = days;
        m_lastUpdate = ririz.get_last_db_update();
        m_recalcCount = ririz.get_recalc_count();
        const int r = m_query(ririz, m_daySlot, m_calendar, user);
        // A failed query is tried again at the next fill, so the rows never
        // stay behind the stamps that say they are current.
        m_queryFailed = isomwarn(r);
        OM_PROPAGATE(r);
    } else {
        // The stored entries still hold, apart from the current time, which moves with the clock.
        // It is set before the sort below so that the sort works with the new time.
        const OmDate now = OmDateUtils::now();
        for (int i = 0; i < m_calendar.get_nentries(); ++i) {
            OmCalendarEntry* entry = m_calendar.get_entry_no(i);
            if (entry != nullptr && entry->get_data_type() == 'n') {
                entry->set_time(OmDateSlot(now, now));
            }
        }
    }
    // From here every way out has to pass complete_refill, which is why a row that fails breaks
    // the loop instead of returning from inside it.
    OM_PROPAGATE(start_refill());
    m_calendar.sort();
    std::vector<OmCalendarEntry*> order;
    order.reserve(static_cast<std::size_t>(m_calendar.get_nentries()));
    // Setting 2 takes the order of the calendar's sort as it is. Any other setting puts the
    // groupings in rising order and keeps the sorted order within each: entries a, b, c with
    // groupings 1, 0, 1 come out as b, a, c.
    if (ririz.get_settings().get_daysortorder() == 2) {
        for (int i = 0; i < m_calendar.get_nentries(); ++i) {
            order.push_back(m_calendar.get_entry_no(i));
        }
    } else {
        // One pass into buckets gives the order of a scan per grouping.
        std::vector<std::vector<OmCalendarEntry*>> groups(C_Groupings);
        for (int i = 0; i < m_calendar.get_nentries(); ++i) {
            OmCalendarEntry* entry = m_calendar.get_entry_no(i);
            const int g = entry != nullptr ? entry->get_grouping() : -1;
            if (g >= 0 && g < C_Groupings) {
                groups[static_cast<std::size_t>(g)].push_back(entry);
            }
        }
        for (const auto& group : groups) {
            order.insert(order.end(), group.begin(), group.end());
        }
    }
    // The rows are filled before they join the tree and join it at once: a
    // row in the tree reports each value set on it to the view.
    RowMemo memo;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<int>(order.size()));
    int r = OmErrC_ok;
    for (OmCalendarEntry* entry : order) {
        if (entry == nullptr) {
            continue;
        }
        auto* row = new QTreeWidgetItem();
        // The row is listed before it is filled, so a row whose fill fails still reaches the tree,
        // which then owns and deletes it.
        rows.push_back(row);
        r = fill_row(*row, *entry, ririz, data, memo);
        if (isomwarn(r)) {
            break;
        }
    }
    addTopLevelItems(rows);
    // A tree item's selected state is kept by its view, so rows can be marked only once they have
    // joined the tree.
    for (QTreeWidgetItem* row : rows) {
        if (m_selected.is_marked(get_item_id(row))) {
            mark_selected(*row);
        }
    }
    if (isomwarn(r)) {
        complete_refill();
        OM_PROPAGATE(r);
    }
    OM_PROPAGATE(complete_refill());
    if (!same_days) {
        scrollToTop();
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return OmErrC_ok;
}

// Fills a single row with a memo of its own. The times are cut against m_daySlot, so the row is
// shown in terms of the days of the last fill, and the row has to be in the tree already for its
// selection to take.
int DayViewQt::fill_item(QTreeWidgetItem& row, OmCalendarEntry& entry, const Zizev& ririz,
                         const RirizQtData& data)
{
    RowMemo memo;
    OM_PROPAGATE(fill_row(row, entry, ririz, data, memo));
    mark_selected(row);
    return OmErrC_ok;
}

// Changes nothing but the row and the memo. The order of the steps matters for the colour: the
// memo keeps the entry's own colour, and the row type is applied afterwards, so rows of one entry
// can differ by type.
int DayViewQt::fill_row(QTreeWidgetItem& row, const OmCalendarEntry& entry, const Zizev& ririz,
                        const RirizQtData& data, RowMemo& memo) const
{
    OmDateSlot slot = entry.get_time();
    // The timezone is changed on a copy, so the calendar's entry keeps the one it came with.
    slot.m_start.set_timezone(OmDate::C_DefaultTime);
    slot.m_end.set_timezone(OmDate::C_DefaultTime);
    QString time =
        slot.m_start < m_daySlot.m_start ? QStringLiteral("...") : memo.time_text(slot.m_start);
    const QRect area = rect();
    // The end appears only if there is one, it differs from the start and the view is wide enough.
    // QRect's right edge is left + width - 1, so a width of 600 gives 599 and shows the end, while
    // 599 gives 598 and does not. A time outside the days becomes dots, so an entry running from
    // the evening before into the morning reads as dots, a dash and its end.
    if (slot.m_end.is_ok() && slot.m_end != slot.m_start && area.right() - area.left() > 598) {
        time += QStringLiteral(" - ");
        time += m_daySlot.m_end < slot.m_end ? QStringLiteral("...") : memo.time_text(slot.m_end);
    }
    const OmId id = entry.get_id();
    row.setData(0, Qt::UserRole, id.to_qline());
    row.setData(0, Qt::DisplayRole, time);
    row.setData(1, Qt::DisplayRole, memo.summary(entry.get_summary()));
    row.setIcon(0, data.get_icon(entry.get_image()));
    auto found = memo.colours.find(id.m_id);
    if (found == memo.colours.end()) {
        // White remains when the id belongs to no entry or the entry's colour is invalid.
        QColor c(255, 255, 255);
        if (const RirizEntry* owner = ririz.get_entry_id(id.m_id)) {
            const QColor shown = data.get_colour(*owner, true, m_daySlot);
            if (shown.isValid()) {
                c = shown;
            }
        }
        found = memo.colours.emplace(id.m_id, c).first;
    }
    const auto brushes = memo.row_brushes(fixed_colour(entry.get_data_type(), found->second));
    for (int c = 0; c < 2; ++c) {
        row.setBackground(c, brushes.first);
        row.setForeground(c, brushes.second);
    }
    return OmErrC_ok;
}

// Signals are blocked because a selection made by the program must not come back as idSelected and
// be announced as the user's choice. The former blocking state is put back, so a caller that had
// blocked them already keeps its block.
void DayViewQt::mark_selected(QTreeWidgetItem& row)
{
    const bool blocked = blockSignals(true);
    const bool on = m_selected.is_marked(get_item_id(&row));
    if (on != row.isSelected()) {
        row.setSelected(on);
    }
    // The first selected row also becomes the current one if there is none. NoUpdate keeps that
    // from changing the selection itself.
    if (on && currentItem() == nullptr) {
        setCurrentItem(&row, 0, QItemSelectionModel::NoUpdate);
    }
    blockSignals(blocked);
}

void DayViewQt::set_selected(const OmIdList& ids)
{
    // Cleared before the comparison, so a call with the same ids still ends a pending skip.
    m_skipFill = false;
    if (ids == m_selected) {
        return;
    }
    m_selected = ids;
    const bool blocked = blockSignals(true);
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        const OmId id = get_item_id(row);
        const bool on = ids.is_marked(id.m_id, id.m_seq, -1);
        row->setSelected(on);
        if (on && first == nullptr) {
            first = row;
        }
    }
    if (first != nullptr) {
        scrollToItem(first, QAbstractItemView::EnsureVisible);
        // Scrolling to an item can shift the view sideways as well, so the left edge is brought
        // back.
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    }
    blockSignals(blocked);
}

// The flag is set before the signal goes out, because a directly connected receiver may fill the
// view before the emit returns.
void DayViewQt::selection_changed()
{
    m_skipFill = true;
    Q_EMIT id_selected(m_selected);
}

// The row that was activated is not looked at: the signal carries the whole selection.
void DayViewQt::item_triggered(QTreeWidgetItem*, int)
{
    Q_EMIT id_triggered(m_selected);
}
