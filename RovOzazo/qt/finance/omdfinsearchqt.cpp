/*
 * Runs a transaction search and lets the user act on several of the transactions it lists. The
 * text field, the account combo and the three check boxes are the search terms; a change to them
 * sets m_searchNeeded and calls update_display, which runs the search, keeps the ids in m_found
 * and loads them into the list. Other refreshes leave the flag alone and so reuse m_found. While
 * the list is in multi-select mode the toolbar swaps its search controls for the four action
 * buttons, whose slots all go through perform_action with a number from 0 to 3.
 */
#include "omdfinsearchqt.h"

#include "omdfinbulkeditqt.h"
#include "omdtranslistqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

namespace
{
const char* const C_CollapseIcon = ":/LibGui/images/32/Collapse.png";
const char* const C_GrowIcon = ":/LibGui/images/32/Grow.png";

// Makes a raised frame under the given parent, which owns and deletes it as Qt parents do.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

OmDFinSearchQt::OmDFinSearchQt(ZaZorad& ririz, const std::string& text, int id, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_account(id)
{
    setObjectName("OmDFinSearchQt");
    resize(333, 703);
    setWindowTitle("Dialog");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    buttonBox = new OmButtonBoxQt(this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setFrameShape(QFrame::StyledPanel);
    buttonBox->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = panel(this, "mainFrame");
    verticalLayout_2->addWidget(mainFrame, 1);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    searchFrame = panel(mainFrame, "searchFrame");
    verticalLayout->addWidget(searchFrame);
    verticalLayout_3 = new QVBoxLayout(searchFrame);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setSpacing(5);
    verticalLayout_3->setContentsMargins(5, 5, 5, 5);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    accountCombo = new OmComboBoxQt(searchFrame);
    accountCombo->setObjectName("accountCombo");
    accountCombo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    accountCombo->setMaximumWidth(400);
    horizontalLayout->addWidget(accountCombo, 3);
    horizontalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout);
    lockCheckbox = new QCheckBox("Show Locked", searchFrame);
    lockCheckbox->setObjectName("lockCheckbox");
    lockCheckbox->setChecked(true);
    verticalLayout_3->addWidget(lockCheckbox);
    caseCheckBox = new QCheckBox("Match Case", searchFrame);
    caseCheckBox->setObjectName("caseCheckBox");
    verticalLayout_3->addWidget(caseCheckBox);
    lineCheckBox = new QCheckBox("Match Whole Line", searchFrame);
    lineCheckBox->setObjectName("lineCheckBox");
    verticalLayout_3->addWidget(lineCheckBox);
    transactionList = new OmDTransListQt(mainFrame);
    transactionList->setObjectName("transactionList");
    verticalLayout->addWidget(transactionList, 1);

    // Creates m_searchField and the toolbar buttons and loads the combo, so it must follow the
    // widgets above and come before the field is given its text. m_account is already set by then,
    // which load_accounts relies on.
    set_defaults(false);
    m_searchField->set_text(text, false);
    // Makes the first update_display search without a button press, even when the text is empty.
    m_searchNeeded = true;
}

int OmDFinSearchQt::start(ZaZorad& ririz, const std::string& text, int id, QWidget* parent)
{
    // The dialog has to outlive this call, so it is made on the heap and handed to the widget
    // manager rather than kept as a local.
    auto* dialog = new OmDFinSearchQt(ririz, text, id, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, true, false));
    return OmErrC_ok;
}

std::ostream& OmDFinSearchQt::dump(std::ostream& os, int indent) const
{
    OmDump d("SearchQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

int OmDFinSearchQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    // Qt::UniqueConnection keeps a repeated call from connecting the same signal and slot twice.
    // It works with member functions but not with lambdas, which is why the combo has combo_chosen
    // as a slot of its own.
    connect(transactionList, &OmDTransListQt::do_update_display, this,
            &OmDFinSearchQt::update_needed, Qt::UniqueConnection);
    connect(transactionList, &OmDTransListQt::do_update_toolbar, this,
            &OmDFinSearchQt::toolbar_update_needed, Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening, this, &OmDFinSearchQt::search_opened,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDFinSearchQt::close_pressed,
            Qt::UniqueConnection);
    connect(accountCombo, &OmComboBoxQt::idSelected, this, &OmDFinSearchQt::combo_chosen,
            Qt::UniqueConnection);
    for (QCheckBox* box : {lockCheckbox, lineCheckBox, caseCheckBox}) {
        // clicked is emitted for the user's clicks but not for setChecked, so code can set a box
        // without starting a search.
        connect(box, &QCheckBox::clicked, this, &OmDFinSearchQt::search_pressed,
                Qt::UniqueConnection);
    }

    transactionList->add_multi_select(*buttonBox);
    buttonBox->add_close(this, &OmDFinSearchQt::close_pressed, "Close this window.", true);
    m_unclearButton =
        buttonBox->add_button(":/ZiDevidOzoziv/images/32/Unclear.png", "Un-Clear the transaction.",
                              true, false, this, &OmDFinSearchQt::unclear_pressed, "Alt+U");
    m_clearButton =
        buttonBox->add_button(":/ZiDevidOzoziv/images/32/Clear.png", "Clear the transaction.", true,
                              false, this, &OmDFinSearchQt::clear_pressed, "Alt+C");
    m_deleteButton =
        buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete this transaction.", true,
                              false, this, &OmDFinSearchQt::delete_pressed, "Del");
    m_editButton =
        buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit this transaction.", true, false,
                              this, &OmDFinSearchQt::edit_pressed, "Ctrl+E");
    // Starts with the collapse icon because the search controls are visible when the dialog opens;
    // expand_pressed swaps it.
    m_controlsButton = buttonBox->add_button(C_CollapseIcon, "Show the search controls.", true,
                                             false, this, &OmDFinSearchQt::expand_pressed, "");
    m_searchButton =
        buttonBox->add_button(":/LibGui/images/32/Find.png", "Search for transactions.", true,
                              false, this, &OmDFinSearchQt::search_pressed, "");
    // The slot is passed as text in the form Qt's SLOT() macro gives, with a leading 1, so
    // search_pressed must remain a declared slot with exactly this name.
    m_searchField = buttonBox->add_line_edit("Search for transactions", true, false, "", "",
                                             "1search_pressed()", this);
    m_searchField->setObjectName("searchField");
    m_searchField->setMinimumWidth(100);
    m_searchField->setMaximumWidth(200);
    m_searchField->setFocusPolicy(Qt::StrongFocus);
    m_searchField->add_clear_button();
    buttonBox->add_help(this, "fin_search.html", "Allows you to search your transactions.");
    m_editButton->setObjectName("editButton");
    m_deleteButton->setObjectName("deleteButton");
    m_clearButton->setObjectName("clearButton");
    m_unclearButton->setObjectName("unclearButton");
    m_controlsButton->setObjectName("controlsButton");
    m_searchButton->setObjectName("searchButton");

    load_accounts();
    return OmErrC_ok;
}

// Fills the combo with an entry for everything, then the accounts, then the budgets, each group
// sorted by name. The combo hands back only an id, which goes into m_account without a note of
// whether it was an account or a budget. The entry for everything has id -1, the same value
// m_account has by default.
void OmDFinSearchQt::load_accounts()
{
    const OmFinanceMgr& fin = m_ririz.finC();
    OmIdString list;
    list.add(OmId(-1, -1, -1), "<Any Account/Budget>");
    std::vector<const OmDAccount*> accounts;
    for (int i = 0; i < fin.get_naccounts(); ++i) {
        if (const OmDAccount* a = fin.get_account_by_index(i)) {
            accounts.push_back(a);
        }
    }
    // The comparison may be nonzero only when the first name sorts before the second. A three-way
    // result such as -1, 0 or 1 would be true in both directions and break the sort. Equal names
    // keep their index order.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const OmDAccount* a, const OmDAccount* b) {
                         // Nonzero when a's name sorts first.
                         return OmDAccount::compare_names(*a, *b) != 0;
                     });
    for (const OmDAccount* a : accounts) {
        // A closed account stays in the list and is marked after its name: a closed "Savings"
        // reads "Savings X".
        list.add(OmId(a->get_id(), -1, -1), a->get_name() + (a->get_isclosed() ? " X" : ""));
    }
    std::vector<const OmDBudget*> budgets;
    for (int i = 0; i < fin.get_nbudgets(); ++i) {
        if (const OmDBudget* b = fin.get_budget_by_index(i)) {
            budgets.push_back(b);
        }
    }
    std::stable_sort(budgets.begin(), budgets.end(), [](const OmDBudget* a, const OmDBudget* b) {
        return OmDBudget::compare_names(*a, *b) != 0;
    });
    for (const OmDBudget* b : budgets) {
        list.add(OmId(b->get_id(), -1, -1), b->get_name() + (b->get_isclosed() ? " X" : ""));
    }
    // This method returns nothing, so a failed load is reported here instead of being passed up.
    omhandle_error(accountCombo->load(list, OmId(m_account, -1, -1)), 2);
}

// Ties the action numbers to their buttons; perform_action uses the same numbers. Other numbers
// give null, and update_toolbar does not test for that, so its loops may only run over numbers
// that have a button here.
OmButtonQt* OmDFinSearchQt::get_button(int action) const
{
    switch (action) {
    case 0:
        return m_editButton;
    case 1:
        return m_deleteButton;
    case 2:
        return m_clearButton;
    case 3:
        return m_unclearButton;
    default:
        return nullptr;
    }
}

// Refreshes the toolbar, searches again only if m_searchNeeded is set, then redraws the list. A
// redraw without a search shows the ids of the last one.
int OmDFinSearchQt::update_display()
{
    OM_PROPAGATE(update_toolbar());
    if (m_searchNeeded) {
        m_found =
            m_ririz.finC().find(m_searchField->get_text(), m_account, lockCheckbox->isChecked(),
                                caseCheckBox->isChecked(), lineCheckBox->isChecked());
        OM_PROPAGATE(transactionList->initialise(m_ririz, m_account, m_found, 0.0, false, false,
                                                 true, false, ""));
        // Cleared only once the list has taken the new ids, so that a failure before this point
        // leaves the search still due.
        m_searchNeeded = false;
    }
    OM_PROPAGATE(transactionList->update_display());
    return OmErrC_ok;
}

int OmDFinSearchQt::update_toolbar()
{
    const bool multi = transactionList->is_multi_select();
    for (int action = 0; action < 4; ++action) {
        // The two groups are never shown together: in multi-select mode the four actions are
        // visible, otherwise the controls button, the search button and the text field.
        get_button(action)->setVisible(multi);
    }
    m_controlsButton->setVisible(!multi);
    m_searchButton->setVisible(!multi);
    m_searchField->setVisible(!multi);
    // Each action gets its own reason: one left over from the action before
    // would name the wrong thing.
    for (int action = 0; action < 4; ++action) {
        std::string reason;
        const bool available = action_available(action, reason);
        get_button(action)->set_enabled(available, reason);
    }
    return OmErrC_ok;
}

bool OmDFinSearchQt::action_available(int action, std::string& reason) const
{
    // Outside multi-select mode no action is offered and the reason stays as the caller passed it,
    // which from update_toolbar is empty.
    if (!transactionList->is_multi_select()) {
        return false;
    }
    return OmFinanceDisplay::action_available(action, reason, m_ririz,
                                              transactionList->get_selected(), m_account);
}

// Runs an action on the ticked transactions, then ends multi-select mode and redraws. Outside that
// mode it only redraws.
int OmDFinSearchQt::perform_action(int action)
{
    if (!transactionList->is_multi_select()) {
        OM_PROPAGATE(update_display());
        return OmErrC_ok;
    }
    // A copy, so the ids stay the same while the action changes the list they were taken from.
    const OmIdList ids = transactionList->get_selected();
    if (action == 2 || action == 3) {
        OM_PROPAGATE(OmFinanceDisplay::perform_action(m_ririz, action, ids, m_account));
    } else if (action == 1) {
        OM_PROPAGATE(transactionList->delete_selected(ids));
    } else if (action == 0) {
        OM_PROPAGATE(
            OmDFinBulkEditQt::start(m_ririz, ids, OmSlotQt(this, "1update_needed()"), this));
    }
    // Comes before the redraw, because update_toolbar reads the mode to decide which buttons to
    // show.
    transactionList->finish_multi_select();
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

void OmDFinSearchQt::search_pressed()
{
    m_searchNeeded = true;
    omhandle_error(update_display(), 2);
}

void OmDFinSearchQt::combo_chosen(const OmId& id)
{
    account_selected(id.m_id);
}

void OmDFinSearchQt::account_selected(int accountID)
{
    // The new id must be stored before update_display runs, since the search reads m_account.
    m_account = accountID;
    m_searchNeeded = true;
    omhandle_error(update_display(), 2);
}

// Does not set m_searchNeeded: the list is redrawn from m_found, and a new search waits for the
// user.
void OmDFinSearchQt::update_needed()
{
    omhandle_error(update_display(), 2);
}

void OmDFinSearchQt::toolbar_update_needed()
{
    omhandle_error(update_toolbar(), 2);
}

// Serves both the close button and the reject_dialog signal, so either way of leaving ends the
// dialog with OmErrC_ok.
void OmDFinSearchQt::close_pressed()
{
    dialog_done(OmErrC_ok, false);
}

void OmDFinSearchQt::expand_pressed()
{
    // isHidden tells whether the frame itself was hidden, whereas isVisible would also be false
    // while the dialog is not on screen. The first click finds it shown, hides it and sets the
    // grow icon.
    const bool show = searchFrame->isHidden();
    searchFrame->setVisible(show);
    m_controlsButton->setIcon(QIcon(show ? C_CollapseIcon : C_GrowIcon));
}

void OmDFinSearchQt::edit_pressed()
{
    omhandle_error(perform_action(0), 2);
}

void OmDFinSearchQt::delete_pressed()
{
    omhandle_error(perform_action(1), 2);
}

void OmDFinSearchQt::clear_pressed()
{
    omhandle_error(perform_action(2), 2);
}

void OmDFinSearchQt::unclear_pressed()
{
    omhandle_error(perform_action(3), 2);
}

// Puts the cursor in the text field once the dialog reports that it has opened, so the user can
// type at once.
void OmDFinSearchQt::search_opened()
{
    m_searchField->setFocus();
}

std::ostream& operator<<(std::ostream& os, const OmDFinSearchQt& dialog)
{
    return dialog.dump(os, 0);
}
