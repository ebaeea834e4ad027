/*
 * Shows one account or one budget, chosen for good by the constructor's flag, as a bold heading
 * over a transaction list. initialise only stores the ZaZorad object and the id; update_display
 * then asks the finance manager for the name, total and transactions and hands them to the list.
 * action_available decides what can be done, and perform_action asks it again before acting.
 * Changes reported by the list or by an editor leave the pane as do_update_display, so the pane
 * does not redraw itself but waits for its surroundings to call update_display.
 */
#include "omdfinpaneqt.h"

#include "omdaccounteditqt.h"
#include "omdbudgeteditqt.h"
#include "omdtranslistqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

OmDFinPaneQt::OmDFinPaneQt(bool budget, QWidget* parent) : OmWidgetQt(parent), m_budget(budget)
{
    setObjectName(budget ? "OmDBudgetPaneQt" : "OmDAccountPaneQt");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName("titleLabel");
    // Left to itself, QLabel guesses the format, and a name that contains tags could be drawn as
    // rich text instead of as written.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = titleLabel->font();
    font.setBold(true);
    // Scales the widget's own font, so the heading follows the user's font setting: 10 points
    // become 12.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    titleLabel->setFont(font);
    layout->addWidget(titleLabel);
    transList = new OmDTransListQt(this);
    transList->setObjectName("transList");
    layout->addWidget(transList, 1);
    connect(transList, &OmDTransListQt::do_update_display, this, &OmDFinPaneQt::list_changed);
    connect(transList, &OmDTransListQt::do_update_toolbar, this, &OmDFinPaneQt::do_update_toolbar);
}

std::ostream& OmDFinPaneQt::dump(std::ostream& os, int indent) const
{
    OmDump d(m_budget ? "BudgetPaneQt" : "AccountPaneQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

int OmDFinPaneQt::initialise(ZaZorad& ririz, int id)
{
    m_ririz = &ririz;
    m_id = id;
    return OmErrC_ok;
}

int OmDFinPaneQt::update_display()
{
    if (m_ririz == nullptr || m_id < 0) {
        titleLabel->clear();
        return OmErrC_ok;
    }
    OmFinanceMgr& fin = m_ririz->fin();
    const std::string name = m_budget ? fin.get_budget_name(m_id) : fin.get_account_name(m_id);
    // The account goes first and the budget second in query_total, with -1 in the place that is
    // not meant. The third and fourth arguments swap in the same way, so both calls have to be
    // changed together.
    const OmMoney total = m_budget ? fin.query_total(-1, m_id, -1, 0, OmDateSlot())
                                   : fin.query_total(m_id, -1, 0, -1, OmDateSlot());
    titleLabel->setText(
        QString::fromStdString(name + ": " + omlocale()->to_currency(total.to_double(), "", "")));
    const std::vector<int> ids =
        fin.query_trans(m_id, 0, 20, 0, 20, OmDateSlot(), OmDTransactionSet::E_SortDate);
    OM_PROPAGATE(transList->initialise(*m_ririz, m_id, ids, 0.0, false, true, true, false, ""));
    return transList->update_display();
}

bool OmDFinPaneQt::action_available(int action, std::string& reason) const
{
    if (m_ririz == nullptr || m_id < 0) {
        return false;
    }
    OmFinanceMgr& fin = m_ririz->fin();
    const bool selected = transList->transaction_selected();
    switch (action) {
    // Edit needs no selected transaction: without one it means the account or budget itself.
    // perform_action makes the same choice, and the two must stay in step or the reason text would
    // name the wrong thing.
    case OmFinanceDisplay::E_Edit:
        reason = selected ? "Edit the transaction details."
                          : (m_budget ? "Edit the budget details." : "Edit the account details.");
        return true;
    case OmFinanceDisplay::E_Delete:
        reason = "Delete the selected transaction.";
        return selected;
    case OmFinanceDisplay::E_Clear:
    case OmFinanceDisplay::E_Unclear:
        // The selection is tested first, so OmFinanceDisplay is asked only when a transaction is
        // selected.
        return selected && OmFinanceDisplay::action_available(action, reason, *m_ririz,
                                                              transList->get_selected(), m_id);
    case 6:
        reason = m_budget ? "Record the budget as being balanced."
                          : "Record the account as being balanced.";
        return m_budget ? fin.can_balance_budget(m_id) : fin.can_balance_account(m_id);
    default:
        return false;
    }
}

int OmDFinPaneQt::perform_action(int action)
{
    std::string reason;
    // This test also guards the lines below: it fails while m_ririz is null or the id is negative,
    // so the pointer can be dereferenced after it. An action that is not available counts as done,
    // not as an error.
    if (!action_available(action, reason)) {
        return OmErrC_ok;
    }
    ZaZorad& ririz = *m_ririz;
    // The leading 1 is what Qt's SLOT() macro puts before a signature. The slot is named by text,
    // so renaming edit_finished would still compile but break the link.
    const OmSlotQt slot(this, "1edit_finished( int )");
    const OmIdList& selected = transList->get_selected();
    switch (action) {
    case OmFinanceDisplay::E_Edit:
        if (transList->transaction_selected()) {
            return OmDEntryEditQt::start(ririz, selected.first_id(), false, slot, window());
        }
        return m_budget ? OmDBudgetEditQt::start_edit(ririz, m_id, false, slot, window())
                        : OmDAccountEditQt::start_edit(ririz, m_id, false, slot, window());
    case OmFinanceDisplay::E_Delete:
        return transList->delete_selected(selected);
    case OmFinanceDisplay::E_Clear:
    case OmFinanceDisplay::E_Unclear:
        OM_PROPAGATE(OmFinanceDisplay::perform_action(ririz, action, selected, m_id));
        break;
    case 6:
        OM_PROPAGATE(m_budget ? ririz.fin().balance_budget(m_id)
                              : ririz.fin().balance_account(m_id));
        break;
    default:
        return OmErrC_ok;
    }
    // Reached by clear, un-clear and balance only. Edit and delete have returned by now, and an
    // editor reports back later through edit_finished.
    Q_EMIT do_update_display();
    return OmErrC_ok;
}
