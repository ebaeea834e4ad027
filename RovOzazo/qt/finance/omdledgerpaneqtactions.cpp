// The account and budget panes' actions: editing, deleting and balancing the
// account or budget, clearing and un-clearing its transactions, the bulk
// actions of the list's multi-select mode and new transactions.
#include "omdaccounteditqt.h"
#include "omdbudgeteditqt.h"
#include "omdfinbulkeditqt.h"
#include "omdledgerpaneqt.h"
#include "omdtranslistqt.h"
#include "omfinscreenlinkqt.h"

#include "LibCore/error/omerror.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omfeedbackqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

namespace
{
// These name the slots as text, in the form Qt's SLOT() macro produces with its leading 1, so a
// renamed slot still compiles and the mismatch shows only at run time.
const char* const C_UpdateNeeded = "1update_needed()";
const char* const C_EditCompleted = "1edit_completed( int )";
} // namespace

QWidget* OmDLedgerPaneQt::dialog_parent()
{
    return OmWindowQt::parent_window(this);
}

// Balance is answered first because it concerns the account or budget as a whole, whatever is
// selected and whether or not multi-select mode is on. Outside that mode, the tips for balancing,
// editing and deleting are set before the checks, so tip describes the action even when the answer
// is false.
bool OmDLedgerPaneQt::action_available(int action, std::string& tip) const
{
    if (action == E_Balance) {
        tip = m_budget ? "Balance this budget." : "Balance this account.";
        if (m_ririz == nullptr || m_id < 0) {
            return false;
        }
        const OmFinanceMgr& fin = m_ririz->finC();
        return m_budget ? fin.can_balance_budget(m_id) : fin.can_balance_account(m_id);
    }
    if (transactionList->is_multi_select()) {
        return m_ririz != nullptr &&
               OmFinanceDisplay::action_available(action, tip, *m_ririz,
                                                  transactionList->get_selected(), m_id);
    }
    switch (action) {
    case E_Edit:
        // The tip follows the selection, the same test by which perform_action picks the
        // transaction's editor or that of the account or budget.
        tip = transactionList->transaction_selected() ? "Edit the transaction details."
              : m_budget                              ? "Edit the budget details."
                                                      : "Edit the account details.";
        return true;
    case E_Delete: {
        tip = m_budget ? "Delete the budget." : "Delete the account.";
        if (m_ririz == nullptr || m_id < 0) {
            return false;
        }
        const OmFinanceMgr& fin = m_ririz->finC();
        return m_budget ? fin.can_delete_budget(m_id) : fin.can_delete_account(m_id);
    }
    case E_Clear:
    case E_Unclear:
        if (m_ririz == nullptr || !transactionList->transaction_selected()) {
            return false;
        }
        return OmFinanceDisplay::action_available(action, tip, *m_ririz,
                                                  transactionList->get_selected(), m_id);
    default:
        return false;
    }
}

// An action takes the first route that fits: balancing asks the user, multi-select mode works on
// the whole selection, and open details or a negative id pass it to the list. What is left acts on
// the selected transaction or on the account or budget itself. The order matters, since each route
// returns before the next is tried.
int OmDLedgerPaneQt::perform_action(int action)
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    ZaZorad& ririz = *m_ririz;
    if (action == E_Balance && m_id >= 0) {
        OmMessageBoxQt::question(this, &OmDLedgerPaneQt::confirm_balance,
                                 m_budget ? "Balance Budget" : "Balance Account",
                                 m_budget ? "Are you sure you want to balance this budget?"
                                          : "Are you sure you want to balance this account?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
        // Nothing has changed yet, so there is no refresh; confirm_balance carries on from the
        // user's answer.
        return OmErrC_ok;
    }
    OmDTransListQt& list = *transactionList;
    // A copy: the actions below change the list and so its selection.
    const OmIdList selected = list.get_selected();
    if (list.is_multi_select()) {
        if ((action == E_Clear || action == E_Unclear) && m_id >= 0) {
            OM_PROPAGATE(OmFinanceDisplay::perform_action(ririz, action, selected, m_id));
        } else if (action == E_Delete) {
            OM_PROPAGATE(list.delete_selected(selected));
        } else if (action == E_Edit) {
            OM_PROPAGATE(OmDFinBulkEditQt::start(ririz, selected, OmSlotQt(this, C_UpdateNeeded),
                                                 dialog_parent()));
        }
        // An action that none of the branches handles gets here too, so it also ends the mode.
        list.finish_multi_select();
        return update_display();
    }
    // With details open, Edit and Delete concern the transaction on show, so the list takes the
    // action. Without this branch the switch below would ask to delete the whole account or
    // budget.
    if (m_id < 0 || list.is_details_open()) {
        OM_PROPAGATE(list.perform_action(action));
        return update_display();
    }
    switch (action) {
    case E_Edit:
        if (list.transaction_selected()) {
            // The tip promises the transaction's details: its editor opens.
            OM_PROPAGATE(OmDEntryEditQt::start(ririz, selected.first_id(), false,
                                               OmSlotQt(this, C_UpdateNeeded), dialog_parent()));
        } else {
            // This editor calls back with a result, because edit_completed has to tell a deletion
            // from a plain change.
            const OmSlotQt slot(this, C_EditCompleted);
            OM_PROPAGATE(
                m_budget ? OmDBudgetEditQt::start_edit(ririz, m_id, false, slot, dialog_parent())
                         : OmDAccountEditQt::start_edit(ririz, m_id, false, slot, dialog_parent()));
        }
        Q_EMIT do_update_display();
        break;
    case E_Delete: {
        const OmFinanceMgr& fin = ririz.finC();
        // perform_action does not go through action_available, so the permission is asked for here
        // as well. When it is refused, the pane is just refreshed.
        if (m_budget ? fin.can_delete_budget(m_id) : fin.can_delete_account(m_id)) {
            OmMessageBoxQt::question(this, &OmDLedgerPaneQt::confirm_delete,
                                     m_budget ? "Delete Budget" : "Delete Account",
                                     m_budget ? "Are you sure you want to delete this budget?"
                                              : "Are you sure you want to delete this account?",
                                     OmMessageBox::C_Yes, OmMessageBox::C_No, this);
            return OmErrC_ok;
        }
        break;
    }
    case E_Clear:
    case E_Unclear:
        // m_id is 0 or more here, as negative ids left at the branch above. The selection is
        // dropped afterwards, so a following Edit opens the account or budget unless another
        // transaction is picked.
        OM_PROPAGATE(OmFinanceDisplay::perform_action(ririz, action, selected, m_id));
        list.clear_selection();
        break;
    default:
        break;
    }
    return update_display();
}

void OmDLedgerPaneQt::confirm_balance(std::string option)
{
    if (option != OmMessageBox::C_Yes || m_ririz == nullptr || m_id < 0) {
        return;
    }
    OmFinanceMgr& fin = m_ririz->fin();
    // The steps stop at the first value of 2 or more from omhandle_error: a 1 after balancing
    // still goes on to the feedback check, a 2 skips both that check and the refresh.
    if (omhandle_error(m_budget ? fin.balance_budget(m_id) : fin.balance_account(m_id), 2) < 2 &&
        omhandle_error(OmFeedbackQt::check(this, false), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDLedgerPaneQt::confirm_delete(std::string option)
{
    // The answer arrives in a separate call from the question, so the pane's data and id are
    // tested again.
    if (option != OmMessageBox::C_Yes || m_ririz == nullptr || m_id < 0) {
        return;
    }
    // A refused delete is shown to the user; the account stays listed.
    if (omhandle_error(m_ririz->delete_object(m_id, m_budget ? "Delete Budget" : "Delete Account"),
                       2) < 2) {
        // The window's list still names the deleted account or budget.
        Q_EMIT do_update_display();
    }
}

void OmDLedgerPaneQt::edit_pressed()
{
    omhandle_error(perform_action(E_Edit), 2);
}

void OmDLedgerPaneQt::delete_pressed()
{
    omhandle_error(perform_action(E_Delete), 2);
}

void OmDLedgerPaneQt::clear_pressed()
{
    omhandle_error(perform_action(E_Clear), 2);
}

void OmDLedgerPaneQt::unclear_pressed()
{
    omhandle_error(perform_action(E_Unclear), 2);
}

void OmDLedgerPaneQt::balance_pressed()
{
    omhandle_error(perform_action(E_Balance), 2);
}

// Opens the editor of the account or budget even when a transaction is selected, where Edit would
// open the transaction.
void OmDLedgerPaneQt::settings_pressed()
{
    if (m_ririz == nullptr || m_id < 0) {
        return;
    }
    const OmSlotQt slot(this, C_EditCompleted);
    const int result =
        m_budget ? OmDBudgetEditQt::start_edit(*m_ririz, m_id, false, slot, dialog_parent())
                 : OmDAccountEditQt::start_edit(*m_ririz, m_id, false, slot, dialog_parent());
    if (omhandle_error(result, 2) < 2) {
        Q_EMIT do_update_display();
    }
}

void OmDLedgerPaneQt::edit_completed(int result)
{
    // After a deletion m_id names nothing that could be redrawn, so the pane closes instead of
    // refreshing. Other results, and panes for which is_container() is false, get the refresh.
    if (result == OmErrC_okDelete && is_container()) {
        close_pressed();
        return;
    }
    omhandle_error(update_display(), 2);
}

// type is the one-letter code of the add buttons: "I" income, "E" expense, "A" a transfer between
// accounts, "B" one between budgets. The editor gets this pane's id and calls back through
// update_needed.
int OmDLedgerPaneQt::new_transaction(const char* type)
{
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(OmDEntryEditQt::start_transaction(
        *m_ririz, -1, type, m_id, false, nullptr, OmSlotQt(this, C_UpdateNeeded), dialog_parent()));
    Q_EMIT do_update_display();
    return update_display();
}

void OmDLedgerPaneQt::income_pressed()
{
    omhandle_error(new_transaction("I"), 2);
}

void OmDLedgerPaneQt::expense_pressed()
{
    omhandle_error(new_transaction("E"), 2);
}

void OmDLedgerPaneQt::account_pressed()
{
    omhandle_error(new_transaction("A"), 2);
}

void OmDLedgerPaneQt::budget_pressed()
{
    omhandle_error(new_transaction("B"), 2);
}

void OmDLedgerPaneQt::close_pressed()
{
    // The pane does not remove itself; it leaves that to whoever listens to this signal.
    Q_EMIT widget_closed(OmErrC_ok);
}

void OmDLedgerPaneQt::transaction_pressed()
{
    transactionList->display_details();
}

void OmDLedgerPaneQt::statement_pressed()
{
    if (m_ririz != nullptr) {
        omhandle_error(OmFinScreenLinkQt::start_statement(*m_ririz, m_id, get_window()), 2);
    }
}

void OmDLedgerPaneQt::search_pressed()
{
    if (m_ririz != nullptr) {
        omhandle_error(
            OmFinScreenLinkQt::start_search(*m_ririz, filterEdit->get_text(), m_id, get_window()),
            2);
    }
}
