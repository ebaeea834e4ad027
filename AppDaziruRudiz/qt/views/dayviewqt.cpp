#include "dayviewqt.h"

#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"
#include "LibGui/qt/widgets/omsizememodelegateqt.h"

#include <QBrush>
#include <QDataStream>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

// What a fill works out once per value instead of once per row: the time
// texts (the rows share few times), and per entry (an entry has a row for
// each of its slots) its colour, summary and icon; the brushes.
// A summary or image is reused only when its text is the one seen before.
// Values are kept as the variants the rows hold, and a value once made is
// never changed or moved: the rows of a fill answer from them. The view
// keeps its memos between fills (emptied at each), so a fill does not
// spend its time on the first touch of new memory.
struct DayViewQt::RowMemo {
    struct TimeKey {
        std::int64_t start;
        std::int64_t end;
        int start_us;
        int end_us;
        int start_zone;
        int end_zone;
        // The start: 0 "...", 1 its time; the end: 0 none, 1 "...", 2 its time.
        int kinds;
        bool operator==(const TimeKey& o) const
        {
            return start == o.start && end == o.end && start_us == o.start_us &&
                   end_us == o.end_us && start_zone == o.start_zone && end_zone == o.end_zone &&
                   kinds == o.kinds;
        }
    };
    struct TimeHash {
        std::size_t operator()(const TimeKey& k) const
        {
            std::uint64_t h = static_cast<std::uint64_t>(k.start) * 0x9E3779B97F4A7C15ULL;
            h ^= static_cast<std::uint64_t>(k.end) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(k.start_us) * 31U +
                 static_cast<std::uint64_t>(k.end_us) + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(k.kinds) + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };
    struct Owner {
        bool have_colour = false;
        QColor colour;
        std::string summary;
        const QVariant* title = nullptr;
        std::string image;
        const QVariant* icon = nullptr;
    };
    std::unordered_map<TimeKey, QVariant, TimeHash> times;
    std::map<std::tuple<std::int64_t, int, int>, QString> dates;
    // Entries by id number: ids are dense, so most have a place in a flat
    // table of places in the list of entries seen.
    std::vector<int> places;
    std::deque<Owner> owners;
    std::unordered_map<int, Owner> others;
    // Summaries and icons; an entry whose text changes gets a new one.
    std::deque<QVariant> kept;
    std::size_t flat_limit = 4096;

    // Empty again, for a fill of about `rows` rows of a project of
    // `objects` objects.
    void reset(std::size_t rows, std::size_t objects)
    {
        times.clear();
        dates.clear();
        others.clear();
        brushes.clear();
        odd_brushes.clear();
        owners.clear();
        kept.clear();
        flat_limit = 4096 + 4 * rows;
        // Entry ids run up to about the project's count of objects.
        places.assign(std::min(flat_limit, objects + 1), -1);
    }
    // False for an entry no row of this fill has asked for yet.
    bool seen(int id) const
    {
        const auto at = static_cast<std::size_t>(id);
        return id < 0 || at >= places.size() || places[at] >= 0;
    }
    // The reference lasts until the next call.
    Owner& owner(int id)
    {
        const auto at = static_cast<std::size_t>(id);
        if (id >= 0 && at < flat_limit) {
            if (at >= places.size()) {
                places.resize(at + 1, -1);
            }
            int& place = places[at];
            if (place < 0) {
                place = static_cast<int>(owners.size());
                owners.emplace_back();
            }
            return owners[static_cast<std::size_t>(place)];
        }
        return others[id];
    }
    std::unordered_map<quint64, std::pair<QVariant, QVariant>> brushes;
    std::deque<std::pair<QVariant, QVariant>> odd_brushes;

    const QString& date_text(const OmDate& date)
    {
        const auto key =
            std::make_tuple(date.get_time_t(), date.get_microsecond(), date.get_timezone());
        auto found = dates.find(key);
        if (found == dates.end()) {
            found = dates.emplace(key, QString::fromStdString(date.to_string("%t"))).first;
        }
        return found->second;
    }
    // Column 0: the start or "...", then " - " and the end or "..." when
    // the end is shown.
    const QVariant& time_text(const OmDateSlot& slot, bool start_shown, int end_kind)
    {
        TimeKey key{0, 0, 0, 0, 0, 0, (start_shown ? 1 : 0) + 4 * end_kind};
        if (start_shown) {
            key.start = slot.m_start.get_time_t();
            key.start_us = slot.m_start.get_microsecond();
            key.start_zone = slot.m_start.get_timezone();
        }
        if (end_kind == 2) {
            key.end = slot.m_end.get_time_t();
            key.end_us = slot.m_end.get_microsecond();
            key.end_zone = slot.m_end.get_timezone();
        }
        auto found = times.find(key);
        if (found == times.end()) {
            QString text = start_shown ? date_text(slot.m_start) : QStringLiteral("...");
            if (end_kind != 0) {
                text += QStringLiteral(" - ");
                text += end_kind == 2 ? date_text(slot.m_end) : QStringLiteral("...");
            }
            found = times.emplace(key, QVariant(text)).first;
        }
        return found->second;
    }
    // An entry's title is the user's plain text: the row marks its summary
    // cell so, and the rich-text column draws it as written.
    const QVariant& summary(Owner& owner, const std::string& text)
    {
        if (owner.title == nullptr || owner.summary != text) {
            owner.summary = text;
            kept.emplace_back(QString::fromStdString(text));
            owner.title = &kept.back();
        }
        return *owner.title;
    }
    const QVariant& icon(Owner& owner, const std::string& name, const RirizQtData& data)
    {
        if (owner.icon == nullptr || owner.image != name) {
            owner.image = name;
            kept.emplace_back(data.get_icon(name));
            owner.icon = &kept.back();
        }
        return *owner.icon;
    }
    // The background's brush and the text's brush of a row of that colour.
    const std::pair<QVariant, QVariant>& row_brushes(const QColor& back)
    {
        // As the row's own setBackground and setForeground store a brush.
        const auto stored = [](const QBrush& brush) {
            return brush.style() != Qt::NoBrush ? QVariant(brush) : QVariant();
        };
        const auto made = [&back, &stored] {
            return std::make_pair(stored(QBrush(back)),
                                  stored(QBrush(OmQtUtils::get_foreground(back))));
        };
        if (back.spec() != QColor::Rgb) {
            odd_brushes.push_back(made());
            return odd_brushes.back();
        }
        const quint64 key = back.rgba64();
        auto found = brushes.find(key);
        if (found == brushes.end()) {
            found = brushes.emplace(key, made()).first;
        }
        return found->second;
    }
};

// A row's values: its id, and the memo's values of its time, summary,
// icon and brushes.
struct DayViewQt::RowCells {
    OmId id;
    const QVariant* time = nullptr;
    const QVariant* summary = nullptr;
    const QVariant* icon = nullptr;
    const QVariant* back = nullptr;
    const QVariant* fore = nullptr;

    // Hands the values to `set` in the order a row is filled.
    template <class Set> void put(Set set) const
    {
        set(0, Qt::UserRole, QVariant(id.to_qline()));
        set(0, Qt::DisplayRole, *time);
        set(1, Qt::DisplayRole, *summary);
        set(1, OmHtmlDelegateQt::C_PlainTextRole, QVariant(true));
        set(0, Qt::DecorationRole, *icon);
        for (int c = 0; c < 2; ++c) {
            set(c, Qt::BackgroundRole, *back);
            set(c, Qt::ForegroundRole, *fore);
        }
    }
};

// A row of the view that answers its values from the memo of the fill that
// filled it instead of storing each: storing costs most of a fill. Every
// reader sees what a row filled with setData holds (text, data, the row's
// serialisation, a copy); the first setData stores the values as such a
// row holds them, and the row stays stored.
class DayViewQt::Row : public QTreeWidgetItem
{
public:
    Row()
    {
        // Two columns, as a filled row has.
        QTreeWidgetItem::setData(1, Qt::DisplayRole, QVariant());
    }

    bool is_stored() const { return m_stored; }
    void answer(std::shared_ptr<const RowMemo> memo, const RowCells& cells)
    {
        m_memo = std::move(memo);
        m_cells = cells;
        m_compact = true;
    }

    QVariant data(int column, int role) const override
    {
        if (m_compact && (column == 0 || column == 1)) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return column == 0 ? *m_cells.time : *m_cells.summary;
            case Qt::DecorationRole:
                return column == 0 ? *m_cells.icon : QVariant();
            case Qt::UserRole:
                return column == 0 ? QVariant(m_cells.id.to_qline()) : QVariant();
            case Qt::BackgroundRole:
                return *m_cells.back;
            case Qt::ForegroundRole:
                return *m_cells.fore;
            case OmHtmlDelegateQt::C_PlainTextRole:
                return column == 1 ? QVariant(true) : QVariant();
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        store();
        QTreeWidgetItem::setData(column, role, value);
    }
    QTreeWidgetItem* clone() const override
    {
        QTreeWidgetItem* copy = QTreeWidgetItem::clone();
        if (m_compact) {
            put_stored(*copy);
        }
        return copy;
    }
    void read(QDataStream& in) override
    {
        drop();
        QTreeWidgetItem::read(in);
    }
    void write(QDataStream& out) const override
    {
        if (!m_compact) {
            QTreeWidgetItem::write(out);
            return;
        }
        QTreeWidgetItem stored;
        m_cells.put([&stored](int c, int r, const QVariant& v) { stored.setData(c, r, v); });
        stored.write(out);
    }

private:
    // The values as a filled row stores them (flags and the rest kept).
    void store()
    {
        if (m_compact) {
            put_stored(*this);
            drop();
        }
    }
    void put_stored(QTreeWidgetItem& row) const
    {
        QTreeWidgetItem stored;
        stored.setFlags(row.flags());
        stored.setChildIndicatorPolicy(row.childIndicatorPolicy());
        m_cells.put([&stored](int c, int r, const QVariant& v) { stored.setData(c, r, v); });
        row.QTreeWidgetItem::operator=(stored);
    }
    void drop()
    {
        m_compact = false;
        m_stored = true;
        m_memo.reset();
    }

    std::shared_ptr<const RowMemo> m_memo;
    RowCells m_cells;
    bool m_compact = false;
    bool m_stored = false;
};

namespace
{
constexpr int C_Groupings = 128;

// Switched on while a fill sizes the columns.
class MeasureSwitch
{
public:
    virtual ~MeasureSwitch() = default;
    virtual void set_measuring(bool on) = 0;
};

// While a fill sizes the columns, the toolkit measures up to a thousand
// rows a column, and every row of this view sets only its texts, icon,
// colours and id: a cell's size then follows from its text and icon, the
// view's options for the cell, and the font, style and screen, so each
// distinct cell is measured once. The sizes are kept for later fills (whose
// rows mostly show the same texts) while the font, style and screen stay
// as they were. Outside a fill every call measures.
template <class Base> class MeasureMemo : public Base, public MeasureSwitch
{
public:
    explicit MeasureMemo(QWidget* view) : Base(view)
    {
        if (view != nullptr) {
            view->installEventFilter(this);
        }
    }

    void set_measuring(bool on) override
    {
        m_on = on;
        m_checked = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The standard filter takes every widget it watches for an editor
        // (it would swallow the view's Tab and Escape): it sees only editors.
        if (watched != this->parent()) {
            return Base::eventFilter(watched, event);
        }
        if (OmSizeMemoDelegateQt::changes_sizes(*event)) {
            m_sizes.clear();
        }
        return false;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_on) {
            return Base::sizeHint(option, index);
        }
        if (!m_checked) {
            Surround now;
            now.font = option.font;
            now.style = option.widget != nullptr ? option.widget->style() : nullptr;
            if (option.widget != nullptr) {
                now.dpi_x = option.widget->logicalDpiX();
                now.dpi_y = option.widget->logicalDpiY();
                now.ratio = option.widget->devicePixelRatioF();
            }
            if (!(now == m_surround) || m_sizes.size() > C_KeptSizes) {
                m_sizes.clear();
                m_surround = now;
            }
            m_checked = true;
        }
        if (!(option.font == m_surround.font)) {
            return Base::sizeHint(option, index);
        }
        const auto* tree = qobject_cast<const QTreeView*>(option.widget);
        Key key;
        key.text = index.data(Qt::DisplayRole).toString();
        key.icon = index.data(Qt::DecorationRole).value<QIcon>().cacheKey();
        key.rect = option.rect;
        key.decoration = option.decorationSize;
        key.column = index.column();
        key.width = tree != nullptr ? tree->columnWidth(index.column()) : -1;
        key.depth = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
            ++key.depth;
        }
        key.features = static_cast<int>(option.features);
        key.state = static_cast<int>(option.state);
        key.align = static_cast<int>(option.displayAlignment);
        key.decoration_align = static_cast<int>(option.decorationAlignment);
        key.position = static_cast<int>(option.decorationPosition);
        key.elide = static_cast<int>(option.textElideMode);
        key.direction = static_cast<int>(option.direction);
        auto found = m_sizes.find(key);
        if (found == m_sizes.end()) {
            found = m_sizes.emplace(key, Base::sizeHint(option, index)).first;
        }
        return found->second;
    }

private:
    static constexpr std::size_t C_KeptSizes = 1 << 15;
    struct Key {
        QString text;
        qint64 icon = 0;
        QRect rect;
        QSize decoration;
        int column = 0;
        int width = 0;
        int depth = 0;
        int features = 0;
        int state = 0;
        int align = 0;
        int decoration_align = 0;
        int position = 0;
        int elide = 0;
        int direction = 0;
        bool operator==(const Key& o) const
        {
            return icon == o.icon && column == o.column && width == o.width && depth == o.depth &&
                   features == o.features && state == o.state && align == o.align &&
                   decoration_align == o.decoration_align && position == o.position &&
                   elide == o.elide && direction == o.direction && rect == o.rect &&
                   decoration == o.decoration && text == o.text;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return qHash(k.text) ^ static_cast<std::size_t>(k.icon * 31 + k.column * 7 + k.width);
        }
    };
    // What every size depends on besides its key.
    struct Surround {
        QFont font;
        const QStyle* style = nullptr;
        int dpi_x = 0;
        int dpi_y = 0;
        qreal ratio = 0;
        bool operator==(const Surround& o) const
        {
            return style == o.style && dpi_x == o.dpi_x && dpi_y == o.dpi_y && ratio == o.ratio &&
                   font == o.font;
        }
    };
    bool m_on = false;
    mutable bool m_checked = false;
    mutable Surround m_surround;
    mutable std::unordered_map<Key, QSize, KeyHash> m_sizes;
};

// Measuring memo on while it lives, for the view's own delegates.
class MeasureScope
{
public:
    MeasureScope(QAbstractItemView& view, bool on)
    {
        for (int c = 0; c < 2 && on; ++c) {
            if (auto* m = dynamic_cast<MeasureSwitch*>(view.itemDelegateForColumn(c))) {
                m->set_measuring(true);
                m_on.push_back(m);
            }
        }
    }
    ~MeasureScope()
    {
        for (MeasureSwitch* m : m_on) {
            m->set_measuring(false);
        }
    }
    MeasureScope(const MeasureScope&) = delete;
    MeasureScope& operator=(const MeasureScope&) = delete;

private:
    std::vector<MeasureSwitch*> m_on;
};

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
    if (itemDelegateForColumn(0) == nullptr) {
        setItemDelegateForColumn(0, new MeasureMemo<QStyledItemDelegate>(this));
    }
    if (itemDelegateForColumn(1) == nullptr) {
        setItemDelegateForColumn(1, new MeasureMemo<OmHtmlDelegateQt>(this));
    }
}

std::ostream& DayViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("DayViewQt", os, indent);
    d.write_heading("m_calendar");
    m_calendar.dump(os, indent + 1);
    return os;
}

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
            const int resource = entry->get_props().get_resource_calc();
            if ((user < 0 || resource < 0 || resource == user) &&
                OmDateSlot::intersection(slot, days, overlap)) {
                calendar.add_entry(entry->get_ids(-1), 'A',
                                   RirizDisplay::get_group_number(*entry, 'A'),
                                   RirizDisplay::get_image(*entry, user, -1), entry->get_summary(),
                                   std::string(), slot, RirizDisplay::get_display_group(*entry),
                                   RirizDisplay::get_display_priority(*entry), 0, false);
            }
        }
    }
    const OmDate now = OmDateUtils::now();
    if (!(now < days.m_start) && !(days.m_end < now)) {
        calendar.add_entry(OmId(C_CurrentTimeId, -1, -1), 'n', 0, std::string(), "Current Time",
                           std::string(), OmDateSlot(now, now), std::string(), 3, 0, false);
    }
    return OmErrC_ok;
}

int DayViewQt::fill_day_view(const Zizev& ririz, const OmCalendarMgrQt& calendar, const OmIdList&,
                             const RirizQtData& data, int user)
{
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
        const OmDate now = OmDateUtils::now();
        for (int i = 0; i < m_calendar.get_nentries(); ++i) {
            OmCalendarEntry* entry = m_calendar.get_entry_no(i);
            if (entry != nullptr && entry->get_data_type() == 'n') {
                entry->set_time(OmDateSlot(now, now));
            }
        }
    }
    // The rows of the last fill are filled again out of the tree: a row
    // costs no allocation then, and the old rows need not be deleted.
    QList<QTreeWidgetItem*> spare;
    OM_PROPAGATE(start_refill(spare));
    m_calendar.sort();
    std::vector<OmCalendarEntry*> order;
    order.reserve(static_cast<std::size_t>(m_calendar.get_nentries()));
    if (ririz.get_settings().get_daysortorder() == 2) {
        for (int i = 0; i < m_calendar.get_nentries(); ++i) {
            order.push_back(m_calendar.get_entry_no(i));
        }
    } else {
        // One pass into buckets gives the order of a scan per grouping.
        // The entries lie scattered: ask for those a few ahead.
        std::vector<std::vector<OmCalendarEntry*>> groups(C_Groupings);
        const int count = m_calendar.get_nentries();
        for (int i = 0; i < count; ++i) {
            if (i + 2 * C_ReadAhead < count) {
                if (const OmCalendarEntry* ahead = m_calendar.get_entry_no(i + 2 * C_ReadAhead)) {
                    om_prefetch_span(ahead, sizeof(OmCalendarEntry));
                }
            }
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
    // row in the tree reports each value set on it to the view. The rows
    // of the last fill answer from the other memo, so this one is free
    // unless a row someone took out of the view still answers from it.
    m_memoTurn ^= 1;
    std::shared_ptr<RowMemo>& kept = m_memos[m_memoTurn];
    if (!kept || kept.use_count() > 1) {
        kept = std::make_shared<RowMemo>();
    }
    RowMemo& memo = *kept;
    memo.reset(order.size(), static_cast<std::size_t>(std::max(0, ririz.get_nobjects())));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<int>(order.size()));
    int r = OmErrC_ok;
    int reused = 0;
    RowCells cells;
    // The entries lie scattered in memory and a fill reads each once: ask
    // for those a few rows ahead while this one is filled.
    // The project entry of a row that is the first of its entry is read
    // too (its colour): ask for it once its calendar entry is at hand.
    constexpr std::size_t C_Ahead = 8;
    for (std::size_t i = 0; i < order.size() && i < 2 * C_Ahead; ++i) {
        if (order[i] != nullptr) {
            om_prefetch_span(order[i], sizeof(OmCalendarEntry));
        }
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 2 * C_Ahead < order.size() && order[i + 2 * C_Ahead] != nullptr) {
            om_prefetch_span(order[i + 2 * C_Ahead], sizeof(OmCalendarEntry));
        }
        if (i + C_Ahead < order.size() && order[i + C_Ahead] != nullptr) {
            const int id = order[i + C_Ahead]->get_id().m_id;
            if (!memo.seen(id)) {
                om_prefetch_lines(ririz.get_object_by_id(id), 2);
            }
        }
        OmCalendarEntry* entry = order[i];
        if (entry == nullptr) {
            continue;
        }
        QTreeWidgetItem* row = nullptr;
        // Only rows without children are filled again; every row here has
        // the same values set on it, so a filled row equals a new one.
        while (row == nullptr && reused < spare.size()) {
            QTreeWidgetItem*& old = spare[reused++];
            if (old->childCount() == 0) {
                row = old;
                old = nullptr;
            }
        }
        if (row == nullptr) {
            row = new Row();
        }
        rows.push_back(row);
        // A row of this view answers from the memo unless its values were
        // stored; any other row stores them.
        if (typeid(*row) == typeid(Row) && !static_cast<Row*>(row)->is_stored()) {
            row_cells(*entry, ririz, data, memo, cells);
            static_cast<Row*>(row)->answer(kept, cells);
            continue;
        }
        r = fill_row(*row, *entry, ririz, data, memo);
        if (isomwarn(r)) {
            break;
        }
    }
    qDeleteAll(spare);
    spare.clear();
    addTopLevelItems(rows);
    for (QTreeWidgetItem* row : rows) {
        // A row filled again may still think itself selected.
        if (row->isSelected() ||
            (m_selected.size() > 0 && m_selected.is_marked(get_item_id(row)))) {
            mark_selected(*row);
        }
    }
    {
        const MeasureScope measuring(*this, m_measureMemo);
        if (isomwarn(r)) {
            complete_refill();
            OM_PROPAGATE(r);
        }
        OM_PROPAGATE(complete_refill());
    }
    if (!same_days) {
        scrollToTop();
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return OmErrC_ok;
}

int DayViewQt::fill_item(QTreeWidgetItem& row, OmCalendarEntry& entry, const Zizev& ririz,
                         const RirizQtData& data)
{
    RowMemo memo;
    OM_PROPAGATE(fill_row(row, entry, ririz, data, memo));
    mark_selected(row);
    return OmErrC_ok;
}

void DayViewQt::row_cells(const OmCalendarEntry& entry, const Zizev& ririz, const RirizQtData& data,
                          RowMemo& memo, RowCells& cells) const
{
    OmDateSlot slot = entry.get_time();
    slot.m_start.set_timezone(OmDate::C_DefaultTime);
    slot.m_end.set_timezone(OmDate::C_DefaultTime);
    const bool start_shown = !(slot.m_start < m_daySlot.m_start);
    int end_kind = 0;
    const QRect area = rect();
    if (slot.m_end.is_ok() && slot.m_end != slot.m_start && area.right() - area.left() > 598) {
        end_kind = m_daySlot.m_end < slot.m_end ? 1 : 2;
    }
    cells.id = entry.get_id();
    RowMemo::Owner& owner = memo.owner(cells.id.m_id);
    cells.time = &memo.time_text(slot, start_shown, end_kind);
    cells.summary = &memo.summary(owner, entry.get_summary());
    cells.icon = &memo.icon(owner, entry.get_image(), data);
    if (!owner.have_colour) {
        QColor c(255, 255, 255);
        if (const RirizEntry* found = ririz.get_entry_id(cells.id.m_id)) {
            const QColor shown = data.get_colour(*found, true, m_daySlot);
            if (shown.isValid()) {
                c = shown;
            }
        }
        owner.colour = c;
        owner.have_colour = true;
    }
    const auto& brushes = memo.row_brushes(fixed_colour(entry.get_data_type(), owner.colour));
    cells.back = &brushes.first;
    cells.fore = &brushes.second;
}

int DayViewQt::fill_row(QTreeWidgetItem& row, const OmCalendarEntry& entry, const Zizev& ririz,
                        const RirizQtData& data, RowMemo& memo) const
{
    RowCells cells;
    row_cells(entry, ririz, data, memo, cells);
    cells.put([&row](int c, int role, const QVariant& v) { row.setData(c, role, v); });
    return OmErrC_ok;
}

void DayViewQt::mark_selected(QTreeWidgetItem& row)
{
    const bool blocked = blockSignals(true);
    const bool on = m_selected.is_marked(get_item_id(&row));
    if (on != row.isSelected()) {
        row.setSelected(on);
    }
    if (on && currentItem() == nullptr) {
        setCurrentItem(&row, 0, QItemSelectionModel::NoUpdate);
    }
    blockSignals(blocked);
}

void DayViewQt::set_selected(const OmIdList& ids)
{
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
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    }
    blockSignals(blocked);
}

void DayViewQt::selection_changed()
{
    m_skipFill = true;
    Q_EMIT id_selected(m_selected);
}

void DayViewQt::item_triggered(QTreeWidgetItem*, int)
{
    Q_EMIT id_triggered(m_selected);
}
