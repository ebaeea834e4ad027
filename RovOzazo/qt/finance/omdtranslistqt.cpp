#include "omdtranslistqt.h"

#include "omdtranseditqt.h"
#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <utility>

namespace
{

// Rows measured when a column is sized to its contents.
constexpr int C_MeasuredRows = 100;
// The details column, and the least of it kept when the list is narrow.
constexpr int C_DetailsColumn = 3;
constexpr int C_DetailsLeast = 120;

// The date column's text. Rows come in date order, many on one day: the
// day's text is made once and shared while the moments fall in that day.
class DayText
{
public:
    const QString& text(const OmDateSlot& time)
    {
        const OmDate& start = time.m_start;
        // A span (shown as "... to ...") or an unreadable date: as it is.
        if (!start.is_ok() || (time.m_end.is_ok() && !(time.m_end == start))) {
            m_other = QString::fromUtf8(time.to_string("%D").c_str());
            return m_other;
        }
        if (!m_valid || start < m_first || m_last < start) {
            m_first = OmDateUtils::start_day(start);
            m_last = OmDateUtils::end_day(start);
            m_text = QString::fromUtf8(time.to_string("%D").c_str());
            m_valid = true;
        }
        return m_text;
    }

private:
    bool m_valid = false;
    OmDate m_first;
    OmDate m_last;
    QString m_text;
    QString m_other;
};

// The accounts and budgets column: one text for each set of sides, made
// once a redisplay (names can change between redisplays).
class SidesText
{
public:
    explicit SidesText(const ZaZorad& ririz) : m_ririz(ririz) {}
    const QString& text(const OmDTransaction& t)
    {
        const std::array<int, 4> sides{t.get_fromaccount(), t.get_toaccount(), t.get_frombudget(),
                                       t.get_tobudget()};
        auto found = m_texts.find(sides);
        if (found == m_texts.end()) {
            const std::string text = OmFinanceDisplay::account_budget_details(m_ririz, t);
            found = m_texts.emplace(sides, QString::fromUtf8(text.c_str())).first;
        }
        return found->second;
    }

private:
    const ZaZorad& m_ririz;
    std::map<std::array<int, 4>, QString> m_texts;
};

// Whether the text holds the upper-case needle, ASCII case ignored; no copy
// of either is made, as the filter tests every transaction of the owner.
bool holds_nocase(const std::string& text, const std::string& upper)
{
    return std::search(text.begin(), text.end(), upper.begin(), upper.end(),
                       [](char a, char b) { return om_ascii_toupper(a) == b; }) != text.end() ||
           upper.empty();
}

void paint(QTreeWidgetItem& item, int first, int last, const QColor& colour)
{
    const QBrush brush(colour);
    for (int c = first; c <= last; ++c) {
        item.setBackground(c, brush);
    }
}

} // namespace

OmDTransListQt::OmDTransListQt(QWidget* parent) : OmWidgetQt(parent)
{
    om_finance_images();
    setObjectName("OmDTransListQt");
    resize(517, 491);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(5);
    horizontalLayout->setContentsMargins(5, 5, 5, 5);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    transactionList = new OmTreeWidgetQt(this);
    transactionList->setObjectName("transactionList");
    transactionList->setContextMenuPolicy(Qt::CustomContextMenu);
    transactionList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    transactionList->setAllColumnsShowFocus(true);
    transactionList->setRootIsDecorated(false);
    transactionList->setColumnCount(9);
    transactionList->setHeaderLabels(
        {"", "", "Date", "Details", "Debit", "Credit", "Balance", "Account/Budget", ""});
    // Every refill sizes the columns to their contents. Measuring the rows
    // on screen and their neighbours, not a thousand rows a column, keeps a
    // keystroke in a long account's filter from waiting on text layout.
    transactionList->header()->setResizeContentsPrecision(C_MeasuredRows);
    verticalLayout->addWidget(transactionList, 1);
    details1 = new OmDEntryViewQt(this);
    details1->setObjectName("details1");
    verticalLayout->addWidget(details1, 1);
    horizontalLayout->addLayout(verticalLayout, 1);
    details2 = new OmDEntryViewQt(this);
    details2->setObjectName("details2");
    horizontalLayout->addWidget(details2, 1);
    set_defaults(false);
}

std::ostream& OmDTransListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDTransListQt", os, indent);
    d.add("m_id", m_id);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

void OmDTransListQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    transactionList->installEventFilter(this);
    OmColumnSpec& spec = transactionList->m_colSpec;
    spec.clear();
    spec.set_fill_mode(OmColumnSpec::E_FitContents);
    spec.add(true, false, 50, 50);
    spec.add(true, false, 30, 30);
    for (int c = 2; c <= 7; ++c) {
        spec.add(true, false, 0, 10000);
    }
    spec.add(true, false, 1, 1);
    QTreeWidgetItem* header = transactionList->headerItem();
    header->setText(0, "");
    header->setText(1, "");
    header->setText(8, "");
    transactionList->add_menu(true, true, false);
    const auto unique = Qt::UniqueConnection;
    OmTreeWidgetQt* tree = transactionList;
    connect(tree, &OmTreeWidgetQt::idSelected, this, &OmDTransListQt::item_selected, unique);
    connect(tree, &OmTreeWidgetQt::displaySelected, this, &OmDTransListQt::display_details, unique);
    connect(tree, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { transaction_edited(id.m_id); });
    connect(tree, &OmTreeWidgetQt::edit_item, this, &OmDTransListQt::edit_selected, unique);
    connect(tree, &OmTreeWidgetQt::delete_item, this, &OmDTransListQt::delete_item, unique);
    connect(tree, &OmTreeWidgetQt::menu_item, this, &OmDTransListQt::context_requested, unique);
    connect(tree, &OmTreeWidgetQt::mode_changed, this, &OmDTransListQt::do_update_toolbar, unique);
    connect(tree, &OmTreeWidgetQt::mode_changed, this, &OmDTransListQt::mode_changed, unique);
    connect(tree, &OmTreeWidgetQt::tick_changed, this, &OmDTransListQt::do_update_toolbar, unique);
    for (OmDEntryViewQt* viewer : {details1, details2}) {
        connect(viewer, &OmWidgetQt::widget_closed, this, &OmDTransListQt::details_closed, unique);
        connect(viewer, &OmDEntryViewQt::do_update_display, this,
                &OmDTransListQt::do_update_display, unique);
    }
    handle_selection(false);
    transactionList->set_mode(0, 0);
}

int OmDTransListQt::initialise(ZaZorad& ririz, int id, const std::vector<int>& ids, double balance,
                               bool reverse, bool showBalance, bool showAccount, bool noAutoDetails,
                               const std::string& filter)
{
    m_ririz = &ririz;
    m_ownerChanged = id != m_id;
    if (m_ownerChanged) {
        details1->hide();
        details2->hide();
    }
    m_id = id;
    m_transIds = ids;
    m_balance = balance;
    m_reverse = reverse;
    m_showBalance = showBalance;
    m_showAccount = showAccount;
    m_noAutoDetails = noAutoDetails;
    m_filter = filter;
    return OmErrC_ok;
}

int OmDTransListQt::update_display()
{
    const OmDate now = OmDateUtils::now();
    const OmDateSlot today_end(OmDateUtils::end_day(now));
    OmMoney running = OmMoney::from_double(m_balance);
    OmColumnSpec& spec = transactionList->m_colSpec;
    if (OmColumnDetails* c = spec.edit_column(6)) {
        c->m_hidden = !m_showBalance;
    }
    if (OmColumnDetails* c = spec.edit_column(7)) {
        c->m_hidden = !m_showAccount;
    }
    transactionList->setColumnHidden(6, !m_showBalance);
    transactionList->setColumnHidden(7, !m_showAccount);

    // The rows are composed first, in the given order, so the running
    // balance counts forward even when the rows are shown newest first.
    const bool carried = m_balance != 0.0;
    std::vector<Row> rows;
    rows.reserve(m_transIds.size());
    double nearest = 10000.0;
    double fraction = 0.0;
    const std::size_t total = m_transIds.size();
    DayText day;
    std::string filter = m_filter;
    for (char& c : filter) {
        c = om_ascii_toupper(c);
    }
    if (m_ririz != nullptr) {
        const OmFinanceMgr& fin = m_ririz->finC();
        SidesText sides(*m_ririz);
        for (int tid : m_transIds) {
            const OmDTransaction* t = fin.get_transaction_by_id(tid);
            if (t == nullptr) {
                continue;
            }
            const OmMoney amount = t->get_amount();
            const bool positive = amount.cents() >= 0;
            // The column the amount shows in: none, debit or credit.
            enum { E_None, E_Debit, E_Credit } column = E_None;
            if (m_id < 0) {
                const bool outgoing = t->get_toaccount() < 0 && t->get_tobudget() < 0;
                column = outgoing == positive ? E_Debit : E_Credit;
            } else if (t->get_toaccount() == m_id || t->get_tobudget() == m_id) {
                // A transfer from the owner to itself moves nothing, as the
                // balances of the finance data count it.
                if (!t->is_self_transfer(m_id)) {
                    running = running + amount;
                }
                column = positive ? E_Credit : E_Debit;
            } else if (t->get_fromaccount() == m_id || t->get_frombudget() == m_id) {
                running = running - amount;
                column = positive ? E_Debit : E_Credit;
            }
            // Every row counts for the balance; only the rows shown get texts.
            if (!filter.empty() && !holds_nocase(t->summary_text(), filter) &&
                !holds_nocase(t->get_organisation(), filter)) {
                continue;
            }
            Row row;
            row.id = t->get_ids(-1);
            row.icon = &OmDTransEditQt::get_icon(t->get_state(m_id), t->get_paid());
            row.date = day.text(t->get_time());
            row.details = t->get_comb_details();
            if (column != E_None) {
                (column == E_Debit ? row.debit : row.credit) = OmFinMoneyQt::to_text(amount);
            }
            row.balance = OmFinMoneyQt::to_text(running);
            row.sides = sides.text(*t);
            row.future = today_end < t->get_time();
            row.alert = t->is_alert();
            row.fixed = !t->can_modify_amount();
            rows.push_back(std::move(row));
            const double distance = std::fabs((t->get_date() - now).get_as_days());
            if (distance < nearest) {
                nearest = distance;
                fraction = static_cast<double>(rows.size() + (carried ? 1 : 0)) /
                           static_cast<double>(total);
            }
        }
    }

    // The same rows as shown (a change of state, amount or text, or the
    // periodic redisplay): the tree keeps its rows and takes the changes.
    if (!refresh_rows(rows)) {
        OM_PROPAGATE(fill_rows(rows, fraction));
    }
    for (OmDEntryViewQt* viewer : {details1, details2}) {
        if (viewer->isVisible()) {
            const int r = viewer->update_display();
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        }
    }
    return OmErrC_ok;
}

QString OmDTransListQt::Row::text(int c) const
{
    static const QString blank(QStringLiteral(" "));
    switch (c) {
    case 2:
        return date;
    case 3:
        return QString::fromUtf8(details.c_str());
    case 4:
        return QString::fromUtf8(debit.c_str());
    case 5:
        return QString::fromUtf8(credit.c_str());
    case 6:
        return QString::fromUtf8(balance.c_str());
    case 7:
        return sides;
    default:
        return blank;
    }
}

bool OmDTransListQt::Row::same_text(const Row& other, int c) const
{
    switch (c) {
    case 2:
        return date == other.date;
    case 3:
        return details == other.details;
    case 4:
        return debit == other.debit;
    case 5:
        return credit == other.credit;
    case 6:
        return balance == other.balance;
    case 7:
        return sides == other.sides;
    default:
        return true;
    }
}

int OmDTransListQt::fill_rows(std::vector<Row>& rows, double fraction)
{
    const bool carried = m_balance != 0.0;
    transactionList->start_refill();
    auto add_carried = [this]() {
        QTreeWidgetItem* item =
            transactionList->add(OmId(-1, -1, -1), false,
                                 {" ", " ", "Carried Over", "", "",
                                  OmFinMoneyQt::to_text(OmMoney::from_double(m_balance)), "", ""});
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled);
    };
    if (carried && !m_reverse) {
        add_carried();
    }
    // Rows are filled before they join the tree and join it together, so
    // the tree's model reports one insertion instead of one per cell. Rows
    // of one look are copies of one pattern row: a copy shares the pattern's
    // cells, alignments, colours and icon until its own texts are set, so a
    // row costs a few allocations instead of one for each cell and colour.
    std::vector<std::pair<const Row*, std::unique_ptr<QTreeWidgetItem>>> patterns;
    const auto pattern_of = [&](const Row& row) -> const QTreeWidgetItem& {
        for (const auto& p : patterns) {
            const Row& r = *p.first;
            if (r.icon == row.icon && r.future == row.future && r.alert == row.alert &&
                r.fixed == row.fixed) {
                return *p.second;
            }
        }
        auto pattern = std::make_unique<QTreeWidgetItem>();
        for (int c = 0; c < C_Texts; ++c) {
            pattern->setText(c, QString());
        }
        for (int c = 4; c <= 6; ++c) {
            pattern->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        decorate(*pattern, row);
        patterns.emplace_back(&row, std::move(pattern));
        return *patterns.back().second;
    };
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    std::array<QString, C_Texts> texts;
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem(pattern_of(row));
        for (int c = 0; c < C_Texts; ++c) {
            texts[static_cast<std::size_t>(c)] = row.text(c);
        }
        transactionList->fill_item(item, row.id, false, texts.data(), C_Texts);
        if (m_reverse) {
            items.prepend(item);
        } else {
            items.append(item);
        }
    }
    transactionList->addTopLevelItems(items);
    // The rows selected before the refill are selected again.
    const OmIdList selected = transactionList->m_selected;
    if (selected.size() > 0) {
        for (int i = 0; i < items.size(); ++i) {
            if (selected.is_marked(transactionList->get_item_id(items[i]))) {
                items[i]->setSelected(true);
                if (transactionList->currentItem() == nullptr) {
                    transactionList->setCurrentItem(items[i], 0, QItemSelectionModel::NoUpdate);
                }
            }
        }
    }
    if (carried && m_reverse) {
        add_carried();
    }
    OM_PROPAGATE(transactionList->complete_refill());
    m_detailsWidth = transactionList->columnWidth(C_DetailsColumn);
    fit_details();
    if (m_ownerChanged) {
        QScrollBar* bar = transactionList->verticalScrollBar();
        bar->setSliderPosition(static_cast<int>(bar->maximum() * fraction));
        // Scrolled once for the new owner; later refills keep the place.
        m_ownerChanged = false;
    }
    m_shown = std::move(rows);
    m_shownBalance = m_balance;
    m_shownReverse = m_reverse;
    m_shownMode = transactionList->get_mode();
    m_shownSelected = transactionList->m_selected;
    return OmErrC_ok;
}

void OmDTransListQt::decorate(QTreeWidgetItem& item, const Row& row) const
{
    static const QColor future_colour(220, 220, 255);
    static const QColor alert_colour(255, 255, 100);
    static const QColor fixed_colour(230, 230, 230);
    item.setIcon(1, *row.icon);
    if (row.future) {
        paint(item, 2, 2, future_colour);
    }
    if (row.alert) {
        paint(item, 0, 6, alert_colour);
    } else if (row.fixed) {
        paint(item, 4, 6, fixed_colour);
    }
}

bool OmDTransListQt::refresh_rows(const std::vector<Row>& rows)
{
    // Only the same rows in the same places, outside multi-select (whose
    // ticks the full fill draws) and with the same carried-over row.
    OmTreeWidgetQt& tree = *transactionList;
    const bool carried = m_balance != 0.0;
    const bool shown_carried = m_shownBalance != 0.0;
    const int count = static_cast<int>(rows.size()) + (carried ? 1 : 0);
    if (m_ownerChanged || tree.get_mode() != 0 || m_shownMode != 0 || carried != shown_carried ||
        m_reverse != m_shownReverse || rows.size() != m_shown.size() ||
        tree.topLevelItemCount() != count) {
        return false;
    }
    const int first = carried && !m_reverse ? 1 : 0;
    const auto item_of = [&](std::size_t k) {
        const int index = m_reverse ? first + count - 1 - (carried ? 1 : 0) - static_cast<int>(k)
                                    : first + static_cast<int>(k);
        return tree.topLevelItem(index);
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!(rows[k].id == m_shown[k].id)) {
            return false;
        }
    }
    // Only a fill puts rows in the tree; its ends show it is still that fill.
    if (!rows.empty() && (!(tree.get_item_id(item_of(0)) == rows.front().id) ||
                          !(tree.get_item_id(item_of(rows.size() - 1)) == rows.back().id))) {
        return false;
    }
    const bool blocked = tree.blockSignals(true);
    bool changed = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        Row& was = m_shown[k];
        QTreeWidgetItem* item = item_of(k);
        for (int c = 0; c < C_Texts; ++c) {
            if (!row.same_text(was, c)) {
                item->setText(c, row.text(c));
                changed = true;
            }
        }
        if (row.icon != was.icon || row.future != was.future || row.alert != was.alert ||
            row.fixed != was.fixed) {
            for (int c = 0; c <= 6; ++c) {
                item->setBackground(c, QBrush());
            }
            decorate(*item, row);
        }
        was = row;
    }
    if (carried && m_balance != m_shownBalance) {
        QTreeWidgetItem* item = tree.topLevelItem(m_reverse ? count - 1 : 0);
        tree.set_text(item, 5, OmFinMoneyQt::to_text(OmMoney::from_double(m_balance)));
        changed = true;
    }
    m_shownBalance = m_balance;
    // The rows selected now are the ones shown selected; a selection the
    // tree already shows is left alone.
    const OmIdList& selected = tree.m_selected;
    const bool same_selection = selected == m_shownSelected;
    m_shownSelected = selected;
    for (std::size_t k = 0; k < rows.size() && !same_selection; ++k) {
        QTreeWidgetItem* item = item_of(k);
        const bool want = selected.size() > 0 && selected.is_marked(rows[k].id);
        if (item->isSelected() != want) {
            item->setSelected(want);
            if (want && tree.currentItem() == nullptr) {
                tree.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            }
        }
    }
    tree.blockSignals(blocked);
    if (changed) {
        omhandle_error(tree.resize_columns(), 2);
        m_detailsWidth = tree.columnWidth(C_DetailsColumn);
        fit_details();
    }
    return true;
}

bool OmDTransListQt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == transactionList && event->type() == QEvent::Resize) {
        fit_details();
    }
    return OmWidgetQt::eventFilter(watched, event);
}

void OmDTransListQt::fit_details()
{
    // A long description gives up its room first, so the amounts and the
    // balance stay in view; the text is cut at the column's edge.
    OmTreeWidgetQt& tree = *transactionList;
    if (m_detailsWidth <= 0 || tree.isColumnHidden(C_DetailsColumn)) {
        return;
    }
    int others = 0;
    for (int c = 0; c < tree.columnCount(); ++c) {
        if (c != C_DetailsColumn && !tree.isColumnHidden(c)) {
            others += tree.columnWidth(c);
        }
    }
    const QScrollBar* bar = tree.verticalScrollBar();
    const int view =
        tree.width() - 2 * tree.frameWidth() - (bar->isVisible() ? bar->sizeHint().width() : 0);
    const int width = std::max(std::min(m_detailsWidth, view - others), C_DetailsLeast);
    if (tree.columnWidth(C_DetailsColumn) != width) {
        tree.setColumnWidth(C_DetailsColumn, width);
    }
}

int OmDTransListQt::minimum_width() const
{
    int width = 0;
    for (int c = 0; c < 8; ++c) {
        width += transactionList->columnWidth(c);
    }
    return width;
}

void OmDTransListQt::scroll_bottom()
{
    QScrollBar* bar = transactionList->verticalScrollBar();
    bar->setValue(bar->maximum());
}

std::ostream& operator<<(std::ostream& os, const OmDTransListQt& list)
{
    return list.dump(os, 0);
}
