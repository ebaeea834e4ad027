/*
 * Runs the dialog that balances an account or budget against a bank statement, with uncleared
 * transactions in the upper list, cleared ones in the lower and a summary above both. The edit,
 * delete, clear and balance buttons and the finance window all end in perform_action, which,
 * balancing aside, works on the joint selection of the two lists and then has update_display query
 * everything afresh. Signals keep the lists in step: selecting in one clears the other, and
 * multi-select mode is switched in both. The constructor registers the dialog as the open
 * statement, and close_pressed takes that back through end_statement.
 */
#include "omdstatementqt.h"

#include "omdfinbulkeditqt.h"
#include "omdtranslistqt.h"
#include "omfinancemainqt.h"
#include "omfinscreenlinkqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// The open statement, or null. The destructor and end_statement clear it just when it still points
// to their own dialog, so an older one that goes late does not wipe out a newer one.
OmDStatementQt* OmDStatementQt::m_statement = nullptr;

namespace
{
const char* const C_UpdateSlot = "1update_needed()";

QFrame* styled(QFrame* f, const char* name)
{
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

OmDStatementQt::OmDStatementQt(ZaZorad& ririz, int id, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_id(id)
{
    setObjectName("OmDStatementQt");
    resize(722, 689);
    setWindowTitle("Dialog");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    buttonBox = new OmButtonBoxQt(this);
    styled(buttonBox, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    auxButtonBox = new OmButtonBoxQt(this);
    styled(auxButtonBox, "auxButtonBox");
    verticalLayout_2->addWidget(auxButtonBox);
    frame = styled(new QFrame(this), "frame");
    verticalLayout_2->addWidget(frame, 1);
    verticalLayout = new QVBoxLayout(frame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    balanceField = new OmTextBrowserQt(frame);
    balanceField->setObjectName("balanceField");
    // 16777215 is Qt's value for no limit, so just the height is held, at 50 until update_display
    // fits it to the text.
    balanceField->setMaximumSize(16777215, 50);
    balanceField->setOpenLinks(false);
    balanceField->setOpenExternalLinks(false);
    verticalLayout->addWidget(balanceField);
    unClearList = new OmDTransListQt(frame);
    unClearList->setObjectName("unClearList");
    verticalLayout->addWidget(unClearList, 1);
    clearList = new OmDTransListQt(frame);
    clearList->setObjectName("clearList");
    verticalLayout->addWidget(clearList, 1);
    // Needs both button boxes and both lists, so it comes after they are built. Passing false
    // skips the base class's defaults.
    set_defaults(false);
    m_statement = this;
    // While open, the window's transaction actions are this statement's.
    OmFinScreenLinkQt::set_statement(this, [this](int action) { return perform_action(action); });
    tell_window_statement_changed();
}

OmDStatementQt::~OmDStatementQt()
{
    // However the dialog ends, the pointer never outlives it.
    if (m_statement == this) {
        m_statement = nullptr;
    }
}

int OmDStatementQt::start(ZaZorad& ririz, int id, QWidget* parent)
{
    auto* dialog = new OmDStatementQt(ririz, id, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, true, false));
    return OmErrC_ok;
}

std::ostream& OmDStatementQt::dump(std::ostream& os, int indent) const
{
    OmDump d("StatementQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDStatementQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    unClearList->add_multi_select(*buttonBox);
    m_close =
        buttonBox->add_close(this, &OmDStatementQt::close_pressed, "Close this window.", true);
    m_details =
        buttonBox->add_button(":/LibGui/images/32/Forward.png", "Display transaction details.",
                              true, false, this, &OmDStatementQt::transaction_pressed, "");
    m_balance = buttonBox->add_button(":/ZiDevidOzoziv/images/32/Balance.png",
                                      "Balance the account/budget.", true, false, this,
                                      &OmDStatementQt::balance_pressed, "Y");
    m_unclear =
        buttonBox->add_button(":/ZiDevidOzoziv/images/32/Unclear.png", "Un-Clear a transaction.",
                              true, false, this, &OmDStatementQt::unclear_pressed, "U");
    m_clear = buttonBox->add_button(":/ZiDevidOzoziv/images/32/Clear.png", "Clear a transaction.",
                                    true, false, this, &OmDStatementQt::clear_pressed, "C");
    buttonBox->add_embedded(auxButtonBox, true, false);
    m_budget = auxButtonBox->add_button(":/ZiDevidOzoziv/images/32/Budget.png",
                                        "Add a budget to budget transfer.", true, false, this,
                                        &OmDStatementQt::budget_pressed, "");
    m_account = auxButtonBox->add_button(":/ZiDevidOzoziv/images/32/Account.png",
                                         "Add an account to account transfer.", true, false, this,
                                         &OmDStatementQt::account_pressed, "");
    m_income = auxButtonBox->add_button(":/ZiDevidOzoziv/images/32/Income.png",
                                        "Add an income transaction.", true, false, this,
                                        &OmDStatementQt::income_pressed, "");
    m_expense = auxButtonBox->add_button(":/ZiDevidOzoziv/images/32/Expense.png",
                                         "Add an expense transaction.", true, false, this,
                                         &OmDStatementQt::expense_pressed, "");
    m_delete = buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this transaction.",
                                     true, false, this, &OmDStatementQt::delete_pressed, "Del");
    m_edit = buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit this transaction.", true,
                                   false, this, &OmDStatementQt::edit_pressed, "Ctrl+E");
    buttonBox->add_help(this, "fin_balance.html",
                        "Statement mode lets you balance your account against a bank statement.");
    const std::pair<OmButtonQt*, const char*> names[] = {
        {m_close, "closeButton"},     {m_details, "detailsButton"}, {m_balance, "balanceButton"},
        {m_unclear, "unclearButton"}, {m_clear, "clearButton"},     {m_budget, "budgetButton"},
        {m_account, "accountButton"}, {m_income, "incomeButton"},   {m_expense, "expenseButton"},
        {m_delete, "deleteButton"},   {m_edit, "editButton"}};
    // get_button finds the buttons by these object names, so they must stay as its callers spell
    // them.
    for (const auto& n : names) {
        n.first->setObjectName(n.second);
    }

    // Qt refuses to repeat a connection of this type, so a second pass would not make a slot run
    // twice per signal.
    for (OmDTransListQt* list : {unClearList, clearList}) {
        connect(list, &OmDTransListQt::selection_changed, this, &OmDStatementQt::list_selected,
                Qt::UniqueConnection);
        // Queued, so update_toolbar runs from the event loop after the emitting code has finished,
        // and reads settled selections from both lists.
        connect(list, &OmDTransListQt::do_update_toolbar, this,
                &OmDStatementQt::toolbar_update_needed,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        connect(list, &OmDTransListQt::do_update_display, this, &OmDStatementQt::update_needed,
                Qt::UniqueConnection);
    }
    connect(unClearList, &OmDTransListQt::mode_changed, this, &OmDStatementQt::multi_mode,
            Qt::UniqueConnection);
    connect(clearList, &OmDTransListQt::mode_changed, this, &OmDStatementQt::multi_mode_c,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening, this, &OmDStatementQt::form_opened,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDStatementQt::close_pressed,
            Qt::UniqueConnection);
}

OmButtonQt* OmDStatementQt::get_button(const char* name) const
{
    return findChild<OmButtonQt*>(name);
}

// False covers budgets, a negative id and an id that matches nothing. update_display and the
// balance code read false as a budget, while display_transactions looks the budget up as well.
bool OmDStatementQt::is_account() const
{
    return m_id >= 0 && m_ririz.finC().get_account_by_id(m_id) != nullptr;
}

void OmDStatementQt::form_opened()
{
    QWidget* top = window();
    // Saved before any narrowing, and also when there is none, because close_pressed puts this
    // geometry back.
    m_geometry = top->geometry();
    if (!om_string_to_bool(omparam()->get_system_value(OmFinanceDisplay::C_NarrowStatement),
                           false)) {
        return;
    }
    // The widest need wins: were the three values 400, 380 and 420, the window would become 420
    // wide. Its position and height are kept.
    const int width = std::max({OmDTransListQt::C_DetailsMinimumWidth + 10,
                                unClearList->minimum_width(), clearList->minimum_width()});
    top->setGeometry(m_geometry.x(), m_geometry.y(), width, m_geometry.height());
}

int OmDStatementQt::display_transactions()
{
    // Set ahead of the queries, as the sort id is a static that may still hold another account's
    // or budget's id.
    OmDTransaction::g_clearSortID = m_id;
    OmFinanceMgr& fin = m_ririz.fin();
    int account = -1;
    int budget = -1;
    if (is_account()) {
        account = m_id;
    } else if (m_id >= 0 && fin.get_budget_by_id(m_id) != nullptr) {
        budget = m_id;
    }
    const OmDateSlot& all = OmDateSlot::C_Blank;
    // This opening balance of the upper list takes in the entries at 10, which are the lower
    // list's rows; the lower list opens with the total over 20 alone. If that total is 500 and the
    // entries at 10 come to -80, with none in between, the lower list starts at 500 and the upper
    // at 420.
    const double carried = fin.query_total(account, budget, 10, 20, all).to_double();
    const std::vector<int> open =
        fin.query_trans(m_id, 0, 5, 0, 5, all, OmDTransactionSet::E_SortDate);
    OM_PROPAGATE(
        unClearList->initialise(m_ririz, m_id, open, carried, false, true, false, true, ""));
    OM_PROPAGATE(unClearList->update_display());
    const double locked = fin.query_total(account, budget, 20, 20, all).to_double();
    const std::vector<int> cleared =
        fin.query_trans(m_id, 10, 10, 10, 10, all, OmDTransactionSet::E_SortCleared);
    OM_PROPAGATE(
        clearList->initialise(m_ririz, m_id, cleared, locked, false, true, false, true, ""));
    OM_PROPAGATE(clearList->update_display());
    return OmErrC_ok;
}

// The lists are filled first because update_toolbar decides from their selections and open
// details.
int OmDStatementQt::update_display()
{
    OM_PROPAGATE(display_transactions());
    OM_PROPAGATE(update_toolbar());
    // A width of 500 still counts as narrow and 501 does not, the same limit as C_CompactWidth in
    // OmDLedgerPaneQt.
    const bool narrow = width() <= 500;
    balanceField->set_html_text(is_account()
                                    ? OmFinanceDisplay::account_summary(m_ririz, m_id, narrow)
                                    : OmFinanceDisplay::budget_summary(m_ririz, m_id, narrow));
    // Text 120.4 pixels high gives 130. In a dialog 600 high the third is 200, so the field gets
    // 130; in one 300 high the third is 100 and wins.
    const int fit = static_cast<int>(balanceField->document()->size().height() + 10.0);
    balanceField->setMaximumHeight(std::min({fit, 300, height() / 3}));
    return OmErrC_ok;
}

int OmDStatementQt::update_toolbar()
{
    // One list speaks for both, since follow_mode keeps their modes equal.
    const bool multi = unClearList->is_multi_select();
    for (OmButtonQt* b : {m_income, m_expense, m_account, m_budget, m_balance}) {
        b->setVisible(!multi);
    }
    if (multi) {
        for (OmButtonQt* b : {m_clear, m_unclear, m_edit, m_delete}) {
            b->setVisible(true);
        }
    } else {
        // Outside multi-select, Clear and Unclear take turns: a selection in the lower list shows
        // Unclear, anything else shows Clear.
        const bool cleared_selected = clearList->get_selected().size() > 0;
        m_clear->setVisible(!cleared_selected);
        m_unclear->setVisible(cleared_selected);
        m_edit->setVisible(false);
        m_delete->setVisible(false);
    }
    // The numbers are those of OmDLedgerPaneQt::E_Action: 0 edit, 1 delete, 2 clear, 3 unclear, 6
    // balance. perform_action takes the same ones.
    m_edit->setEnabled(action_available(0));
    m_delete->setEnabled(action_available(1));
    m_clear->setEnabled(action_available(2));
    m_unclear->setEnabled(action_available(3));
    m_balance->setEnabled(action_available(6));
    const bool details = unClearList->is_details_open() || clearList->is_details_open();
    // Takes Esc away from the Close button while a transaction's details are open, so that the key
    // does not close the whole statement.
    m_close->setShortcut(details ? QKeySequence() : QKeySequence("Esc"));
    return OmErrC_ok;
}

bool OmDStatementQt::action_available(int action) const
{
    const OmFinanceMgr& fin = m_ririz.finC();
    if (action == 6) {
        if (m_id < 0) {
            return false;
        }
        return is_account() ? fin.can_balance_account(m_id) : fin.can_balance_budget(m_id);
    }
    const bool any = unClearList->is_multi_select() || unClearList->transaction_selected() ||
                     clearList->is_multi_select() || clearList->transaction_selected();
    if (!any) {
        return false;
    }
    std::string reason;
    return OmFinanceDisplay::action_available(action, reason, m_ririz, selected_ids(), m_id);
}

// The joined ids, upper list first, are the caller's own copy, so perform_action can go on using
// them while its actions change the lists and their selections.
OmIdList OmDStatementQt::selected_ids() const
{
    OmIdList ids = unClearList->get_selected();
    ids.append(clearList->get_selected());
    return ids;
}

// Besides the buttons, the finance window gets here through the handler set in the constructor, so
// a disabled button is no guarantee that an action cannot arrive. Every branch ends in a refresh
// except the balance question, which continues in confirm_balance.
int OmDStatementQt::perform_action(int action)
{
    const bool multi = unClearList->is_multi_select();
    if (action == 6) {
        if (m_id >= 0) {
            const std::string kind = is_account() ? "account" : "budget";
            OmMessageBoxQt::question(this, &OmDStatementQt::confirm_balance, "Balance " + kind,
                                     "Are you sure you want to balance this " + kind + "?",
                                     OmMessageBox::C_Yes, OmMessageBox::C_No, this);
            return OmErrC_ok;
        }
        if (multi) {
            unClearList->finish_multi_select();
        }
    } else if (action == 2 || action == 3) {
        if (m_id >= 0) {
            OM_PROPAGATE(OmFinanceDisplay::perform_action(m_ririz, action, selected_ids(), m_id));
        }
        if (multi) {
            // The upper list is enough here: its mode_changed signal is connected to multi_mode,
            // which brings the lower one along.
            unClearList->finish_multi_select();
        } else if (m_id >= 0) {
            unClearList->clear_selection();
            unClearList->close_details();
        }
        OM_PROPAGATE(update_display());
        // Follows the refresh, which refills the list; scrolling earlier would act on the old
        // rows.
        clearList->scroll_bottom();
        return OmErrC_ok;
    } else if (action == 1) {
        OM_PROPAGATE(clearList->delete_selected(selected_ids()));
        if (multi) {
            unClearList->finish_multi_select();
        }
    } else if (action == 0) {
        const OmIdList ids = selected_ids();
        const OmSlotQt callback(this, C_UpdateSlot);
        if (multi) {
            OM_PROPAGATE(OmDFinBulkEditQt::start(m_ririz, ids, callback, this));
            unClearList->finish_multi_select();
        } else if (ids.size() > 0) {
            // An empty selection opens nothing.
            OM_PROPAGATE(OmDEntryEditQt::start(m_ririz, ids.first_id(), false, callback,
                                               OmWindowQt::parent_window(this)));
        }
    } else if (multi) {
        unClearList->finish_multi_select();
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

void OmDStatementQt::confirm_balance(std::string option)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    OmFinanceMgr& fin = m_ririz.fin();
    const int r = is_account() ? fin.balance_account(m_id) : fin.balance_budget(m_id);
    // A value of 2 or more keeps the statement open. Success closes it, so no refresh is needed.
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    close_pressed();
}

// The add buttons pass the same one-letter types as those of OmDLedgerPaneQt. The refresh here
// follows the start of the editor; update_needed is its callback for later changes.
void OmDStatementQt::new_transaction(const char* type)
{
    const int r = OmDEntryEditQt::start_transaction(m_ririz, -1, type, m_id, false, nullptr,
                                                    OmSlotQt(this, C_UpdateSlot),
                                                    OmWindowQt::parent_window(this));
    if (omhandle_error(r, 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDStatementQt::income_pressed()
{
    new_transaction("I");
}

void OmDStatementQt::expense_pressed()
{
    new_transaction("E");
}

void OmDStatementQt::account_pressed()
{
    new_transaction("A");
}

void OmDStatementQt::budget_pressed()
{
    new_transaction("B");
}

void OmDStatementQt::edit_pressed()
{
    perform_action(0);
}

void OmDStatementQt::delete_pressed()
{
    perform_action(1);
}

void OmDStatementQt::clear_pressed()
{
    perform_action(2);
}

void OmDStatementQt::unclear_pressed()
{
    perform_action(3);
}

void OmDStatementQt::balance_pressed()
{
    perform_action(6);
}

void OmDStatementQt::transaction_pressed()
{
    if (clearList->get_selected().size() > 0) {
        clearList->display_details();
    } else if (unClearList->get_selected().size() > 0) {
        unClearList->display_details();
    }
    // Opening details changes whether Close holds the Esc key, hence the toolbar update.
    omhandle_error(update_toolbar(), 2);
}

void OmDStatementQt::list_selected()
{
    // sender() is set just while a signal is being delivered; called directly, the slot would take
    // the else branch and clear the upper list.
    if (sender() == unClearList) {
        clearList->clear_selection();
    } else {
        unClearList->clear_selection();
    }
}

void OmDStatementQt::follow_mode(OmDTransListQt* changed, OmDTransListQt* other)
{
    unClearList->close_details();
    clearList->close_details();
    // Acting just on a difference ends the mutual calls: if switching the other list makes it emit
    // mode_changed, the second pass finds both modes equal.
    if (changed->is_multi_select() && !other->is_multi_select()) {
        other->start_multi_select();
    } else if (!changed->is_multi_select() && other->is_multi_select()) {
        other->finish_multi_select();
    }
}

void OmDStatementQt::multi_mode()
{
    follow_mode(unClearList, clearList);
}

void OmDStatementQt::multi_mode_c()
{
    follow_mode(clearList, unClearList);
}

// Runs as the editors' callback, by the name in C_UpdateSlot, and on the lists' do_update_display
// signal. The scroll is left out when the refresh fails.
void OmDStatementQt::update_needed()
{
    if (omhandle_error(update_display(), 2) < 2) {
        clearList->scroll_bottom();
    }
}

void OmDStatementQt::toolbar_update_needed()
{
    omhandle_error(update_toolbar(), 2);
}

void OmDStatementQt::end_statement()
{
    // A second call finds the pointer already null and does nothing.
    if (m_statement == this) {
        m_statement = nullptr;
        // The handler set by the constructor captures this dialog, so it is withdrawn while the
        // dialog still exists.
        OmFinScreenLinkQt::set_statement(nullptr, nullptr);
        tell_window_statement_changed();
    }
}

void OmDStatementQt::close_pressed()
{
    // The geometry is empty when form_opened has not run, and then there is nothing to restore.
    if (!m_geometry.isEmpty()) {
        window()->setGeometry(m_geometry);
    }
    // Comes before dialog_done, while the dialog can still find its parent window.
    end_statement();
    dialog_done(OmErrC_ok, false);
}

void OmDStatementQt::tell_window_statement_changed()
{
    // The cast gives null when the parent window is of another kind, and then nobody is told.
    if (auto* main = qobject_cast<OmFinanceMainQt*>(OmWindowQt::parent_window(this))) {
        main->update_toolbar_needed();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDStatementQt& dialog)
{
    return dialog.dump(os, 0);
}
