// The finance window's button rows, the enabling and labels of its actions
// and the routing of the transaction actions to the pane that holds them.
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/omcloudbuttonqt.h"
#include "LibDatabase/qt/setup/omapppageqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "RovOzazo/qt/finance/omfinancemainqt.h"
#include "RovOzazo/qt/finance/omfinscreenlinkqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QMenu>

#include <vector>

namespace
{
// Builds the window's two button rows, keeps its actions enabled and labelled to match the
// selection, and routes the transaction commands. A command is a small number: action_available
// asks the selected account's or budget's pane whether it can be done, and perform_action sends it
// there, or to an open statement. update_menus puts those answers on the actions, so it has to run
// again whenever the selection, the panes or the data change. The numbers in its table must match
// the ones the slots pass to perform_action.
const char* const C_NoSelection =
    "Edit the selected object: There are no selected accounts, budgets, or transactions.";
} // namespace

int OmFinanceMainQt::setup_toolbar()
{
    OmButtonBoxQt& top = *ui.buttonBox;
    OmButtonBoxQt& aux = *ui.auxButtonBox;
    // Both rows are emptied before anything is added, so a repeated call rebuilds them instead of
    // adding the same buttons again.
    top.clear();
    aux.clear();
    // Expand starts out disabled; update_menus enables it once it finds that no pane is showing.
    OmWindowQt::set_action_enabled(*ui.actionExpand, false, "");
    top.add_action(ui.actionExpand, false, false, true, true);
    auto* cloud = new OmCloudButtonQt(this, &top);
    cloud->setObjectName("cloudButton");
    top.add_widget(cloud, "Push to iCloud.", false, false);
    OmButtonQt* menu =
        top.add_button(":/LibGui/images/32/Menu.png", "The utility menu.\n(Settings, User Manual)",
                       false, false, this, &OmFinanceMainQt::appButton_pressed, "");
    // The object names give the two widgets made in code a handle for lookup, as they have no
    // member in the ui form.
    menu->setObjectName("appButton");
    // The transaction row stays a row of its own under the list: the list
    // column is too narrow to join the two rows.
    top.add_action(ui.actionQuickNote, false, true, true, true);
    top.add_action(ui.actionFind, false, true, false, true);
    set_window_help(top.add_help(this, "OrvaneFinance.html",
                                 "The main window shows a list of accounts and budgets."));
    aux.add_action(ui.actionTransactionExpense, false, true, true, true);
    aux.add_action(ui.actionTransactionIncome, false, true, true, true);
    aux.add_action(ui.actionTransactionAccount, false, false, false, true);
    aux.add_action(ui.actionTransactionBudget, false, false, true, true);
    return OmErrC_ok;
}

// Answers whether a command can run now and may fill in why not. With nothing selected, code 0
// gives false and the no-selection text, while code 2 gives false and leaves reason as it came, so
// the caller should pass it in empty.
bool OmFinanceMainQt::action_available(int code, string& reason) const
{
    // An open statement owns the transactions it shows: the menus leave them alone.
    if (OmFinScreenLinkQt::statement_open()) {
        return false;
    }
    // The account test comes first here and in perform_action; keep the two in the same order, so
    // that the pane that was asked is also the pane that acts.
    if (account_is_selected()) {
        return ui.accountForm->action_available(code, reason);
    }
    if (budget_is_selected()) {
        return ui.budgetForm->action_available(code, reason);
    }
    if (code == 0) {
        reason = C_NoSelection;
    }
    return false;
}

// Unlike action_available, an open statement does not stop the command here but receives it. With
// no statement and no selection nothing is performed, and the call still refreshes the panes.
int OmFinanceMainQt::perform_action(int code)
{
    if (OmFinScreenLinkQt::statement_open()) {
        OM_PROPAGATE(OmFinScreenLinkQt::perform_statement_action(code));
    } else if (account_is_selected()) {
        OM_PROPAGATE(ui.accountForm->perform_action(code));
    } else if (budget_is_selected()) {
        OM_PROPAGATE(ui.budgetForm->perform_action(code));
    }
    return ui.centralwidget->update_all_display();
}

int OmFinanceMainQt::update_menus()
{
    // Pairs each action with its command number: 0 edit, 1 delete, 2 clear, 3 unclear, 6 balance.
    // An action added here also needs a slot that passes the same number.
    const struct {
        QAction* action;
        int code;
    } transaction_actions[] = {{ui.actionEdit, 0},
                               {ui.actionClear, 2},
                               {ui.actionUnClear, 3},
                               {ui.actionDelete, 1},
                               {ui.actionBalance, 6}};
    for (const auto& a : transaction_actions) {
        // Each question starts from no reason, so no action shows another's.
        string reason;
        const bool available = action_available(a.code, reason);
        OmWindowQt::set_action_enabled(*a.action, available, reason);
    }
    // isHidden() tells whether a pane itself was hidden, whereas isVisible() would also be false
    // while the whole window is not yet on screen and would make Expand look available too early.
    const bool pane_shown =
        !ui.accountForm->isHidden() || !ui.budgetForm->isHidden() || !ui.overviewForm->isHidden();
    OmWindowQt::set_action_enabled(*ui.actionExpand, !pane_shown, "");

    const int id = first_selected();
    const OmFinanceMgr& fin = m_ririz.finC();
    const auto set_text = [](QAction& action, const char* text, const char* tip) {
        action.setText(text);
        action.setToolTip(tip);
        action.setStatusTip(tip);
    };
    // The id is looked up as an account only when an account is selected; otherwise the pointer is
    // null and the else branch disables the action. With a budget selected, Close Account is
    // therefore off with "No account selected", and its label stays as last set.
    if (const OmDAccount* account = account_is_selected() ? fin.get_account_by_id(id) : nullptr) {
        // Reopening has no conditions, so a closed account enables the action at once. An open one
        // must pass can_close_account, the same test close_question makes before it asks.
        if (account->get_isclosed()) {
            set_text(*ui.actionAccountClose, "Reopen", "Re-open the account.");
            OmWindowQt::enable_control(*ui.actionAccountClose);
        } else {
            set_text(*ui.actionAccountClose, "Close", "Close the account.");
            if (fin.can_close_account(id)) {
                OmWindowQt::enable_control(*ui.actionAccountClose);
            } else {
                OmWindowQt::disable_control(*ui.actionAccountClose,
                                            "To close, all transactions must be cleared and the "
                                            "account balance must be zero.");
            }
        }
    } else {
        OmWindowQt::disable_control(*ui.actionAccountClose, "No account selected");
    }
    // Mirrors the account block with the budget's own test, whose message names cleared
    // transactions but no zero balance.
    if (const OmDBudget* budget = budget_is_selected() ? fin.get_budget_by_id(id) : nullptr) {
        if (budget->get_isclosed()) {
            set_text(*ui.actionBudgetClose, "Reopen", "Re-open the budget.");
            OmWindowQt::enable_control(*ui.actionBudgetClose);
        } else {
            set_text(*ui.actionBudgetClose, "Close", "Close the budget.");
            if (fin.can_close_budget(id)) {
                OmWindowQt::enable_control(*ui.actionBudgetClose);
            } else {
                OmWindowQt::disable_control(*ui.actionBudgetClose,
                                            "To close, all transactions must be cleared.");
            }
        }
    } else {
        OmWindowQt::disable_control(*ui.actionBudgetClose, "No budget selected");
    }
    ui.actionStatement->setEnabled(account_is_selected() || budget_is_selected());
    // The rows are updated last, once the actions they show have their final text and state.
    ui.auxButtonBox->update();
    ui.buttonBox->update();
    return OmErrC_ok;
}

void OmFinanceMainQt::on_actionEdit_triggered()
{
    omhandle_error(perform_action(0), 2);
}

void OmFinanceMainQt::on_actionDelete_triggered()
{
    // Delete goes further than the other four commands: after the pane refresh inside
    // perform_action it also runs update_display for the whole window.
    if (omhandle_error(perform_action(1), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmFinanceMainQt::on_actionClear_triggered()
{
    omhandle_error(perform_action(2), 2);
}

void OmFinanceMainQt::on_actionUnClear_triggered()
{
    omhandle_error(perform_action(3), 2);
}

void OmFinanceMainQt::on_actionBalance_triggered()
{
    omhandle_error(perform_action(6), 2);
}

// Only the second flag matters here. Action states are worked out again when the menus come back,
// since the selection or data may have changed while they were off.
void OmFinanceMainQt::widgetmgr_enabled(bool, bool enableMenus)
{
    ui.menubar->setEnabled(enableMenus);
    if (enableMenus) {
        omhandle_error(update_menus(), 2);
    }
}

void OmFinanceMainQt::appButton_pressed()
{
    // The hub page: this window's five entries beside the shared ones, its
    // preferences as Settings and the File menu.
    std::vector<OmAppPageQt::Button_T> entries;
    // The lambda captures by reference, which is fine because it is used just within this call.
    // Each slot is given as a string with Qt's leading 1, so a renamed slot is not caught by the
    // compiler and the text must be changed along with it.
    const auto command = [&](const char* text, const char* image, const char* slot) {
        entries.push_back(OmAppPageQt::Button_T::command(text, image, this, slot));
    };
    command("Create Account", "", "1on_actionAccountCreate_triggered()");
    command("Create Budget", "", "1on_actionBudgetCreate_triggered()");
    command("Summary", "", "1on_actionSummary_triggered()");
    // A default-made entry stands between Summary and Quick Note; it has no text or slot and
    // counts as one of the five.
    entries.push_back(OmAppPageQt::Button_T());
    command("Quick Note", ":/LibGui/images/32/Jot.png", "1quick_note()");
    omhandle_error(
        OmAppPageQt::start("1preferences_selected()", entries, ui.menuFile, this, "", this), 2);
}
