#include "omdtranslistqt.h"

#include "omdtranseditqt.h"
#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <ostream>

namespace
{

// One transaction row as composed before it goes into the tree.
struct Row {
    OmId id;
    std::vector<std::string> texts;
    const QIcon* icon = nullptr;
    bool future = false;
    bool alert = false;
    bool fixed = false;
};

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
    if (m_ririz != nullptr) {
        const OmFinanceMgr& fin = m_ririz->finC();
        for (int tid : m_transIds) {
            const OmDTransaction* t = fin.get_transaction_by_id(tid);
            if (t == nullptr) {
                continue;
            }
            const OmMoney amount = t->get_amount();
            const bool positive = amount.cents() >= 0;
            const std::string text = OmFinMoneyQt::to_text(amount);
            std::string debit;
            std::string credit;
            if (m_id < 0) {
                const bool outgoing = t->get_toaccount() < 0 && t->get_tobudget() < 0;
                ((outgoing == positive) ? debit : credit) = text;
            } else if (t->get_toaccount() == m_id || t->get_tobudget() == m_id) {
                // A transfer from the owner to itself moves nothing, as the
                // balances of the finance data count it.
                if (!t->is_self_transfer(m_id)) {
                    running = running + amount;
                }
                (positive ? credit : debit) = text;
            } else if (t->get_fromaccount() == m_id || t->get_frombudget() == m_id) {
                running = running - amount;
                (positive ? debit : credit) = text;
            }
            if (!m_filter.empty() &&
                om_find_nocase(m_filter, t->summary_text()) == std::string::npos &&
                om_find_nocase(m_filter, t->get_organisation()) == std::string::npos) {
                continue;
            }
            Row row;
            row.id = t->get_ids(-1);
            row.icon = &OmDTransEditQt::get_icon(t->get_state(m_id), t->get_paid());
            row.texts = {" ",
                         " ",
                         t->get_time().to_string("%D"),
                         t->get_comb_details(),
                         debit,
                         credit,
                         OmFinMoneyQt::to_text(running),
                         OmFinanceDisplay::account_budget_details(*m_ririz, *t)};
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
    const QColor future_colour(220, 220, 255);
    const QColor alert_colour(255, 255, 100);
    const QColor fixed_colour(230, 230, 230);
    // Rows are filled before they join the tree and join it together, so
    // the tree's model reports one insertion instead of one per cell.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem();
        transactionList->fill_item(item, row.id, false, row.texts);
        item->setIcon(1, *row.icon);
        for (int c = 4; c <= 6; ++c) {
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (row.future) {
            paint(*item, 2, 2, future_colour);
        }
        if (row.alert) {
            paint(*item, 0, 6, alert_colour);
        } else if (row.fixed) {
            paint(*item, 4, 6, fixed_colour);
        }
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
    transactionList->complete_refill();
    if (m_ownerChanged) {
        QScrollBar* bar = transactionList->verticalScrollBar();
        bar->setSliderPosition(static_cast<int>(bar->maximum() * fraction));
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
