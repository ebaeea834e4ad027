// The transaction list's selection: the selected transaction in a viewer
// beside or below the table, or in a viewer dialog for a small list; the
// row menu's clear and un-clear; edits and deletions with their questions;
// multi-select mode for the owner's toolbar.
#include "omdtranslistqt.h"

#include "omdtransviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omanimatedqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryviewdlgqt.h"
#include "RovOzazo/qt/omdentryviewqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace
{

} // namespace

// The tree holds the state: mode 1 is multi-select, as start_multi_select sets it, and
// finish_multi_select puts it back to 0. No copy is kept here, so the answer cannot drift from
// what the tree shows.
bool OmDTransListQt::is_multi_select() const
{
    return transactionList->get_mode() == 1;
}

// The result refers to the tree's own list, the ticked rows in multi-select and the highlighted
// row otherwise. It changes as the user clicks, so a caller that needs the ids for later must copy
// them.
const OmIdList& OmDTransListQt::get_selected() const
{
    return is_multi_select() ? transactionList->m_ticked : transactionList->m_selected;
}

// Looks at the highlighted row even in multi-select mode, not at the ticks. A row with a negative
// id does not count as a transaction.
bool OmDTransListQt::transaction_selected() const
{
    const OmIdList& ids = transactionList->m_selected;
    return ids.size() > 0 && ids[0].m_id >= 0;
}

// isVisible also depends on the parents, so a viewer inside a pane that is itself hidden counts as
// closed.
bool OmDTransListQt::is_details_open() const
{
    return details1->isVisible() || details2->isVisible();
}

void OmDTransListQt::close_details()
{
    details1->hide();
    details2->hide();
}

// Passes the action to the viewer on screen, details1 before details2. With neither open nothing
// happens and the result is still OK.
int OmDTransListQt::perform_action(int action)
{
    OmDEntryViewQt* viewer = details1->isVisible()   ? details1
                             : details2->isVisible() ? details2
                                                     : nullptr;
    if (viewer != nullptr) {
        OM_PROPAGATE(viewer->perform_action(action));
    }
    return OmErrC_ok;
}

// The mode changes before the signals go out, so a receiver that asks is_multi_select gets the new
// answer.
void OmDTransListQt::start_multi_select()
{
    transactionList->set_mode(1, 0);
    Q_EMIT do_update_toolbar();
    Q_EMIT mode_changed();
}

void OmDTransListQt::finish_multi_select()
{
    transactionList->set_mode(0, 0);
    Q_EMIT do_update_toolbar();
    Q_EMIT mode_changed();
}

// In multi-select mode this leaves the mode itself, with the toolbar and mode signals that go with
// it. Only in the normal mode is the highlighted row cleared directly.
void OmDTransListQt::clear_selection()
{
    if (is_multi_select()) {
        finish_multi_select();
    } else {
        transactionList->clear_selection();
    }
}

void OmDTransListQt::add_multi_select(OmButtonBoxQt& box)
{
    transactionList->multiselect_buttons(box);
}

// Brings the viewers in line with the highlighted row. With open false a known transaction is not
// loaded: the viewers are only reset and keep their visibility. An id that no longer finds a
// transaction closes them.
int OmDTransListQt::handle_selection(bool open)
{
    if (m_ririz == nullptr) {
        close_details();
    } else {
        // Must come before a viewer is initialised: the transaction page reads this id to decide
        // which of its actions are available.
        OmDTransViewQt::set_account(m_id);
        const OmId none(-1, -1, -1);
        // Both viewers are reset first, so the one not chosen below does not go on holding the
        // transaction shown before.
        OM_PROPAGATE(details1->initialise(*m_ririz, none, false));
        OM_PROPAGATE(details2->initialise(*m_ririz, none, false));
        const OmIdList& selected = transactionList->m_selected;
        const int id = selected.size() > 0 ? selected[0].m_id : -1;
        const OmDTransaction* t = id >= 0 ? m_ririz->finC().get_transaction_by_id(id) : nullptr;
        if (t == nullptr) {
            close_details();
        } else if (open) {
            const OmId tid(id, -1, -1);
            // Width is tried before height, and both limits are exclusive. A list 601 wide uses
            // details2 whatever its height, one 600 by 501 uses details1, and one 600 by 500 opens
            // the dialog.
            if (width() > C_DetailsMinimumWidth) {
                details1->hide();
                details2->show();
                OM_PROPAGATE(details2->initialise(*m_ririz, tid, false));
            } else if (height() > C_DetailsMinimumHeight) {
                details1->show();
                details2->hide();
                OM_PROPAGATE(details1->initialise(*m_ririz, tid, false));
            } else {
                OmAnimatedQt::push_mode(OmAnimatedQt::E_Opening);
                // The slot is named by text, with the leading 1 that Qt's SLOT macro puts there. A
                // renamed details_closed still compiles, so the string has to be changed with it.
                OM_PROPAGATE(OmDEntryViewDlgQt::start(*m_ririz, tid, true,
                                                      OmSlotQt(this, "1details_closed()"),
                                                      OmWindowQt::parent_window(this)));
            }
        }
    }
    for (OmDEntryViewQt* viewer : {details1, details2}) {
        if (viewer->isVisible()) {
            OM_PROPAGATE(viewer->update_display());
        }
    }
    return OmErrC_ok;
}

void OmDTransListQt::item_selected()
{
    // With a minimum width of 300 the list must be wider than 540 before a click opens the details
    // by itself. Details already open follow the selection at any width.
    const bool wide = width() > 1.8 * minimum_width();
    if ((!m_noAutoDetails && wide) || is_details_open()) {
        if (omhandle_error(OM_APPENDED(handle_selection(true)), 2) >= 2) {
            return;
        }
    }
    Q_EMIT do_update_toolbar();
    Q_EMIT selection_changed();
}

void OmDTransListQt::display_details()
{
    // Open details already follow the highlighted row through item_selected, so there is nothing
    // to do for them here.
    if (is_details_open()) {
        return;
    }
    if (omhandle_error(OM_APPENDED(handle_selection(true)), 2) < 2) {
        omhandle_error(OM_APPENDED(update_display()), 2);
    }
}

void OmDTransListQt::details_closed()
{
    // The selection goes first: were the row still selected, handle_selection(true) would open the
    // dialog again on a small list.
    transactionList->clear_selection();
    if (omhandle_error(OM_APPENDED(handle_selection(true)), 2) < 2) {
        Q_EMIT do_update_toolbar();
    }
}

void OmDTransListQt::transaction_edited(int id)
{
    if (m_ririz != nullptr) {
        omhandle_error(OM_APPENDED(OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(),
                                                         OmWindowQt::parent_window(this))),
                       2);
    }
    Q_EMIT do_update_display();
}

void OmDTransListQt::edit_selected()
{
    if (m_ririz == nullptr) {
        return;
    }
    const OmIdList& selected = transactionList->m_selected;
    const int id = selected.size() > 0 ? selected[0].m_id : -1;
    const int r = OM_APPENDED(
        OmDEntryEditQt::start(*m_ririz, id, false, OmSlotQt(), OmWindowQt::parent_window(this)));
    if (omhandle_error(r, 2) < 2) {
        Q_EMIT do_update_display();
    }
}

void OmDTransListQt::delete_item()
{
    omhandle_error(OM_APPENDED(delete_selected(get_selected())), 2);
}

void OmDTransListQt::context_requested(QMenu& menu)
{
    if (m_ririz == nullptr) {
        return;
    }
    const OmIdList& selected = transactionList->m_selected;
    const int id = selected.size() > 0 ? selected[0].m_id : -1;
    const OmDTransaction* t = id >= 0 ? m_ririz->finC().get_transaction_by_id(id) : nullptr;
    if (t == nullptr) {
        return;
    }
    // The owner's id may be that of an account or a budget, so both sides are asked and either one
    // is enough to offer the action.
    if (t->can_clear_account(m_id) || t->can_clear_budget(m_id)) {
        QAction* a = menu.addAction(QIcon(":/ZiDevidOzoziv/images/32/Clear.png"), "Clear");
        a->setObjectName("clearAction");
        connect(a, &QAction::triggered, this, &OmDTransListQt::clear_selected);
    }
    if (t->can_unclear_account(m_id) || t->can_unclear_budget(m_id)) {
        QAction* a = menu.addAction(QIcon(":/ZiDevidOzoziv/images/32/Unclear.png"), "Un-Clear");
        a->setObjectName("unclearAction");
        connect(a, &QAction::triggered, this, &OmDTransListQt::unclear_selected);
    }
}

// Shared by the clear and un-clear slots. It works on the highlighted row rather than the ticks,
// and an error of level 2 or more holds back the refresh signal.
void OmDTransListQt::clear_action(int action)
{
    if (m_ririz == nullptr) {
        return;
    }
    const int r = OM_APPENDED(
        OmFinanceDisplay::perform_action(*m_ririz, action, transactionList->m_selected, m_id));
    if (omhandle_error(r, 2) < 2) {
        Q_EMIT do_update_display();
    }
}

void OmDTransListQt::clear_selected()
{
    clear_action(OmFinanceDisplay::E_Clear);
}

void OmDTransListQt::unclear_selected()
{
    clear_action(OmFinanceDisplay::E_Unclear);
}

// Only asks the question. The ids travel with it to confirm_delete, and the OK returned here says
// nothing about whether a transaction was deleted.
int OmDTransListQt::delete_selected(const OmIdList& ids)
{
    OmMessageBoxQt::question(ids, this, &OmDTransListQt::confirm_delete, "Delete Transaction",
                             "Are you sure you want to delete?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, window());
    return OmErrC_ok;
}

// The ids come by value, so the loop keeps its own list even if the deletions change the tree's
// selection.
void OmDTransListQt::confirm_delete(std::string option, OmIdList ids)
{
    if (option != OmMessageBox::C_Yes || m_ririz == nullptr) {
        return;
    }
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i].m_id;
        // Each id is looked up afresh, because its transaction may have gone since the question
        // was asked. A missing one is skipped without a message.
        const OmDTransaction* t = m_ririz->finC().get_transaction_by_id(id);
        if (t == nullptr) {
            continue;
        }
        std::string reason;
        if (t->can_delete(reason)) {
            if (omhandle_error(OM_APPENDED(m_ririz->delete_object(id, "Delete transaction")), 2) >=
                2) {
                return;
            }
        } else {
            // A refusal concerns this transaction alone: its reason is shown and the loop goes on
            // to the next id.
            OmMessageBoxQt::information("Delete transaction", reason, window());
        }
    }
    Q_EMIT do_update_display();
}
