// The finance window's commands: files, accounts and budgets, new
// transactions, notes and the preferences.
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/omdbsettingsformqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/qt/omlocaleqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/qt/finance/omdaccounteditqt.h"
#include "RovOzazo/qt/finance/omdbudgeteditqt.h"
#include "RovOzazo/qt/finance/omdfinnoteqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdfinsummaryqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAction>

namespace
{
// Turns the window's menu and button slots into calls on the base class, the ririz and the finance
// forms, with a refresh where the data may have changed. Slots pass their result to omhandle_error
// and go on while the value it returns is below 2, so 0 and 1 still lead to the refresh and 2
// stops the chain. Account and budget changes go through complete_operation before the display is
// redrawn. Forms that can change data get this string as a callback to update_display_needed; its
// leading 1 is the mark Qt's SLOT macro puts before a slot signature.
const char* const C_DisplayUpdateSlot = "1update_display_needed()";
} // namespace

void OmFinanceMainQt::new_selected()
{
    // The file pattern is a star followed by the window's own extension, so an extension of ".abc"
    // would give "*.abc". Open and import build theirs the same way, which keeps the three dialogs
    // on one file type.
    if (omhandle_error(user_create("New Finance Database", "*" + m_extension,
                                   OmDBManager::get_default_filename("Finance"), true),
                       2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::open_selected()
{
    if (omhandle_error(user_open("Open Finance Database", "*" + m_extension, true), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::import_selected()
{
    if (omhandle_error(user_import("Finance Database to import", "*" + m_extension, true, false),
                       2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::recent_seleted()
{
    // The file to load is known only from the menu action that fired, so this slot works solely as
    // the target of a QAction's signal. Called directly, sender() is null and the slot returns
    // without loading.
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    // The action's text is used as the file name itself, so a recent-file entry must show the name
    // exactly as do_load is to receive it.
    const string name = action->text().toStdString();
    if (name.empty()) {
        return;
    }
    const int loaded = do_load(name, m_ririz.get_filename(), false, true);
    // Stricter than the other file slots: the load must also have returned OmErrC_ok itself, so a
    // result that omhandle_error lets through below 2 but that is not ok leaves the display as it
    // was.
    if (omhandle_error(loaded, 2) < 2 && loaded == OmErrC_ok) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::save_selected()
{
    handle_save_error(user_save());
}

void OmFinanceMainQt::saveas_selected()
{
    omhandle_error(user_save_as(), 2);
}

void OmFinanceMainQt::export_selected()
{
    omhandle_error(user_export("", ""), 2);
}

void OmFinanceMainQt::on_actionExportBuffer_triggered()
{
    export_paste_buffer(C_PasteBuffer);
    OmMessageBoxQt::information(
        "Export",
        "Export from Orvane Finance complete.\nYou can now load this data into other apps", this);
}

void OmFinanceMainQt::on_actionImportBuffer_triggered()
{
    import_paste_buffer(C_PasteBuffer, false);
    OmMessageBoxQt::information("Import", "Database import complete", this);
}

void OmFinanceMainQt::quit_selected()
{
    omhandle_error(user_quit(false), 2);
}

void OmFinanceMainQt::file_close_selected()
{
    omhandle_error(user_close(false, false), 2);
}

void OmFinanceMainQt::about_selected()
{
    // The class name in front is needed: without it the call would resolve to this same slot and
    // recurse without end. The manual slot below depends on it too.
    OmDBManagerQt::about_selected();
}

void OmFinanceMainQt::manual_selected()
{
    OmDBManagerQt::manual_selected();
}

void OmFinanceMainQt::on_actionNewFeatures_triggered()
{
    OmDBManagerQt::features_selected();
}

void OmFinanceMainQt::undo_selected()
{
    if (omhandle_error(m_ririz.undo(), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::redo_selected()
{
    if (omhandle_error(m_ririz.redo(), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::on_actionAccountCreate_triggered()
{
    // The && fixes the order: the form is started first, the operation is completed under its name
    // only if that gave less than 2, and the redraw waits for both. The budget slot below follows
    // the same chain.
    if (omhandle_error(
            OmDAccountEditQt::create_account(m_ririz, OmSlotQt(this, C_DisplayUpdateSlot), this),
            2) < 2 &&
        omhandle_error(m_ririz.complete_operation("Open Account"), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::on_actionBudgetCreate_triggered()
{
    if (omhandle_error(
            OmDBudgetEditQt::create_budget(m_ririz, OmSlotQt(this, C_DisplayUpdateSlot), this), 2) <
            2 &&
        omhandle_error(m_ririz.complete_operation("Open Budget"), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

// Opens the editor that fits the id, looking among the accounts first and the budgets second. An
// id that is neither, such as -1, opens nothing and just refreshes the display. id_activated also
// ends here with the number from its OmId.
void OmFinanceMainQt::account_edited(int id)
{
    const OmFinanceMgr& fin = m_ririz.finC();
    int started = OmErrC_ok;
    bool editor = false;
    if (id >= 0 && fin.get_account_by_id(id) != nullptr) {
        started = OmDAccountEditQt::start_edit(m_ririz, id, false,
                                               OmSlotQt(this, C_DisplayUpdateSlot), this);
        editor = true;
    } else if (id >= 0 && fin.get_budget_by_id(id) != nullptr) {
        started = OmDBudgetEditQt::start_edit(m_ririz, id, false,
                                              OmSlotQt(this, C_DisplayUpdateSlot), this);
        editor = true;
    }
    // Only a failed editor start skips the refresh; without an editor there is no result to judge,
    // so started keeps its ok value and is not reported.
    if (editor && omhandle_error(started, 2) >= 2) {
        return;
    }
    omhandle_error(update_display(), 2);
}

// First half of closing or reopening: it checks the selection and asks, but changes nothing. The
// change is made in confirm_close once the answer arrives through one of the two confirm slots.
// The flag picks budget or account throughout, and just the matching pointer is looked up.
int OmFinanceMainQt::close_question(bool budget)
{
    const int id = first_selected();
    const OmFinanceMgr& fin = m_ririz.finC();
    const OmDAccount* account = budget ? nullptr : fin.get_account_by_id(id);
    const OmDBudget* target = budget ? fin.get_budget_by_id(id) : nullptr;
    // Nothing selected (id -1), or a selection of the other kind, ends quietly with ok. Past this
    // point the pointer that belongs to the flag is not null, which the get_isclosed calls below
    // rely on.
    if (id < 0 || (account == nullptr && target == nullptr)) {
        return OmErrC_ok;
    }
    const string title = budget ? "Close Budget" : "Close Account";
    const bool closed = budget ? target->get_isclosed() : account->get_isclosed();
    // The closing conditions apply only to something still open. A closed account or budget skips
    // them and goes straight to the reopen question.
    if (!closed && !(budget ? fin.can_close_budget(id) : fin.can_close_account(id))) {
        OmMessageBoxQt::information(title,
                                    budget ? "To close and budget, you need:\n- All transactions "
                                             "cleared\n"
                                           : "To close and account, you need:\n- Zero balance\n- "
                                             "All transactions cleared\n",
                                    this);
        return OmErrC_ok;
    }
    const char* const text = budget ? (closed ? "Are you sure you want to reopen this budget?"
                                              : "Are you sure you want to close this budget?")
                                    : (closed ? "Are you sure you want to reopen this account?"
                                              : "Are you sure you want to close this account?");
    if (budget) {
        // The id travels with the question and comes back to the confirm slot, so the answer
        // applies to the item that was asked about even if the selection has moved since.
        OmMessageBoxQt::question(OmId(id, -1, -1), this, &OmFinanceMainQt::confirm_close_budget,
                                 title, text, OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    } else {
        OmMessageBoxQt::question(OmId(id, -1, -1), this, &OmFinanceMainQt::confirm_close_account,
                                 title, text, OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    }
    return OmErrC_ok;
}

void OmFinanceMainQt::on_actionAccountClose_triggered()
{
    omhandle_error(close_question(false), 2);
}

void OmFinanceMainQt::on_actionBudgetClose_triggered()
{
    omhandle_error(close_question(true), 2);
}

// Second half of closing: anything but Yes leaves the data untouched. The flag is flipped rather
// than set, so one path serves both directions: an open account becomes closed, a closed one open.
void OmFinanceMainQt::confirm_close(bool budget, const string& option, const OmId& id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    // Reads elsewhere go through finC(), which is held as const; fin() is taken here because the
    // account or budget is about to be modified.
    OmFinanceMgr& fin = m_ririz.fin();
    if (budget) {
        // The object is looked up again by id instead of being kept from close_question, so no
        // pointer has to outlive the time the question is on screen, and an id no longer found is
        // not dereferenced.
        if (OmDBudget* b = fin.get_budget_by_id(id.m_id)) {
            b->set_isclosed(!b->get_isclosed());
        }
    } else if (OmDAccount* a = fin.get_account_by_id(id.m_id)) {
        a->set_isclosed(!a->get_isclosed());
    }
    if (omhandle_error(m_ririz.complete_operation(budget ? "Close Budget" : "Close Account"), 2) <
        2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::confirm_close_account(string option, OmId id)
{
    confirm_close(false, option, id);
}

void OmFinanceMainQt::confirm_close_budget(string option, OmId id)
{
    confirm_close(true, option, id);
}

int OmFinanceMainQt::new_transaction(const string& type)
{
    OM_PROPAGATE(OmDEntryEditQt::start_transaction(m_ririz, -1, type, first_selected(), false,
                                                   nullptr, OmSlotQt(this, C_DisplayUpdateSlot),
                                                   this));
    // Refreshes through the central widget, not through update_display as the account and budget
    // commands do. The form has the slot string for a later update_display_needed.
    return ui.centralwidget->update_all_display();
}

void OmFinanceMainQt::on_actionTransactionExpense_triggered()
{
    omhandle_error(new_transaction("E"), 2);
}

void OmFinanceMainQt::on_actionTransactionIncome_triggered()
{
    omhandle_error(new_transaction("I"), 2);
}

void OmFinanceMainQt::on_actionTransactionAccount_triggered()
{
    omhandle_error(new_transaction("A"), 2);
}

void OmFinanceMainQt::on_actionTransactionBudget_triggered()
{
    omhandle_error(new_transaction("B"), 2);
}

void OmFinanceMainQt::on_actionStatement_triggered()
{
    omhandle_error(OmDStatementQt::start(m_ririz, first_selected(), this), 2);
}

void OmFinanceMainQt::on_actionSummary_triggered()
{
    omhandle_error(OmDFinSummaryQt::start(m_ririz, first_selected(), this), 2);
}

void OmFinanceMainQt::on_actionFind_triggered()
{
    omhandle_error(OmDFinSearchQt::start(m_ririz, "", -1, this), 2);
}

void OmFinanceMainQt::search_enter()
{
    on_actionFind_triggered();
}

// Typing alone does nothing in this window, so the text is ignored and the parameter has no name.
// Pressing enter goes through search_enter, which opens the search form.
void OmFinanceMainQt::search_string_changed(QString) {}

void OmFinanceMainQt::quick_note()
{
    ui.notesBar->add_note(this);
}

void OmFinanceMainQt::go_note(int id)
{
    // The callback is a different one from the rest of this code: it leads to note_transaction, so
    // that a transaction can be started from the note form, with the list's selection read at that
    // moment and not when the note was opened.
    omhandle_error(OmDFinNoteQt::start(m_ririz, id, OmSlotQt(this, "1note_transaction()"), this),
                   2);
}

void OmFinanceMainQt::note_transaction()
{
    omhandle_error(OmDFinNoteQt::start_transaction(m_ririz, first_selected(),
                                                   OmSlotQt(this, C_DisplayUpdateSlot), this),
                   2);
}

void OmFinanceMainQt::preferences_selected()
{
    // The window is the parent and nothing here deletes the dialog after a successful start, so it
    // must not be treated as a local object that ends with this slot.
    auto* settings = new OmSettingsQt(this);
    settings->add_notify(edit_notify());
    settings->add_param(OmFinanceDisplay::C_NarrowStatement,
                        "Use a narrow window in statement mode.", OmFormItemQt::E_Bool);
    settings->add_param(OmFinanceDisplay::C_AccountTree, "Show the accounts in tree form.",
                        OmFormItemQt::E_Bool);
    settings->add_param(OmFinanceDisplay::C_BudgetTree, "Show the budgets in tree form.",
                        OmFormItemQt::E_Bool);
    // This parameter takes its list of choices from the finance manager, where the three above are
    // plain on/off values.
    settings->add_param(OmFinanceDisplay::C_BudgetBreakdown, "Breakdown for budget display.",
                        OmFinanceMgr::breakdown_options(true));
    settings->add_form(new OmLocaleQt(this), ":/LibGui/images/32/Clock.png");
    if (omhandle_error(OmDBSettingsFormQt::add_settings(*settings, m_ririz, *this, true), 2) >= 2) {
        // The dialog has not been started yet, so it is removed here by hand; otherwise each
        // failed attempt would leave another half-filled one attached to the window.
        delete settings;
        return;
    }
    settings->set_help("fin_settings.html");
    omhandle_error(settings->start(1), 2);
}
