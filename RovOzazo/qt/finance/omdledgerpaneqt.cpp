/*
 * Shows one account or one budget: a summary text, its transactions and a graph, with a main
 * toolbar and two bars that open on demand. The flag m_budget, set at construction, selects the
 * kind, and nearly every method branches on it. initialise binds the pane to its data and draws
 * the graph, while update_display refreshes everything. The range and order slots store the user's
 * choice in the account or budget itself and then call update_display, which reads it back from
 * there. The getters for order and ranges look the object up without checks, so object_exists has
 * to hold before they are called.
 */
#include "omdledgerpaneqt.h"

#include "omdfingraphqt.h"
#include "omdtranslistqt.h"

#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransactionset.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/finance/omfinancequery.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{
const char* const C_SortTime = ":/ZiDevidOzoziv/images/32/SortTime.png";
const char* const C_SortRTime = ":/ZiDevidOzoziv/images/32/SortRTime.png";
const char* const C_CloseBarIcon = ":/LibGui/images/32/Close.png";
const char* const C_CloseBarTip = "Close this toolbar.";
} // namespace

// The pane starts without data, and initialise supplies it later. build_form must run first,
// because set_defaults connects and fills the widgets it creates.
OmDLedgerPaneQt::OmDLedgerPaneQt(bool budget, QWidget* parent)
    : OmWidgetQt(parent), m_budget(budget)
{
    build_form();
    set_defaults(false);
}

void OmDLedgerPaneQt::build_form()
{
    if (objectName().isEmpty()) {
        setObjectName(m_budget ? "OmDBudgetQt" : "OmDAccountQt");
    }
    resize(m_budget ? 410 : 400, m_budget ? 463 : 594);
    setWindowTitle("Form");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Each box joins the layout as it is made, so the order of the three calls below is the order
    // of the bars from top to bottom, with mainFrame under them.
    const auto make_box = [this](const char* name) {
        auto* box = new OmButtonBoxQt(this);
        box->setObjectName(name);
        box->setFrameShape(QFrame::StyledPanel);
        box->setFrameShadow(QFrame::Raised);
        verticalLayout_2->addWidget(box);
        return box;
    };
    buttonBox = make_box("buttonBox");
    addButtonBox = make_box("addButtonBox");
    searchButtonBox = make_box("searchButtonBox");
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    verticalLayout_2->addWidget(mainFrame);
    verticalLayout = new QVBoxLayout(mainFrame);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(m_budget ? 0 : 2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    details = m_budget ? new OmTextBrowserQt(mainFrame) : new QTextBrowser(mainFrame);
    details->setObjectName(m_budget ? "budgetDetails" : "accountDetails");
    // The summary holds names the user typed: links are never followed.
    details->setOpenLinks(false);
    details->setOpenExternalLinks(false);
    verticalLayout->addWidget(details);
    transactionList = new OmDTransListQt(mainFrame);
    transactionList->setObjectName("transactionList");
    // An account gives the list and the graph equal stretch, but the graph stops growing at a
    // height of 300 and the list takes the rest. A budget sets no stretch and leaves the split to
    // the widgets' size policies.
    verticalLayout->addWidget(transactionList, m_budget ? 0 : 1);
    graph = new OmDFinGraphQt(mainFrame);
    graph->setObjectName("graph");
    graph->setMaximumSize(16777215, 300);
    verticalLayout->addWidget(graph, m_budget ? 0 : 1);
}

// Applies the base class defaults only when base is true; the constructor passes false.
void OmDLedgerPaneQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    // The list's requests reach the window and redisplay this pane.
    connect(transactionList, &OmDTransListQt::do_update_display, this,
            &OmDLedgerPaneQt::do_update_display);
    connect(transactionList, &OmDTransListQt::do_update_display, this,
            &OmDLedgerPaneQt::update_needed);
    connect(transactionList, &OmDTransListQt::do_update_toolbar, this,
            &OmDLedgerPaneQt::do_update_toolbar);
    connect(transactionList, &OmDTransListQt::do_update_toolbar, this,
            &OmDLedgerPaneQt::toolbar_update_needed);
    build_toolbars();
    // An account's buttons are put in their no-data state at once, whereas a budget's wait for the
    // first update_display that has data.
    if (!m_budget) {
        update_toolbar();
    }
    // Both bars start closed and are opened by the add and search buttons of the main bar.
    addButtonBox->hide();
    searchButtonBox->hide();
}

// Needs the three boxes and transactionList from build_form, since the list adds its own
// multi-select controls to the main bar. The two kinds share the buttons and differ in tips, help
// page, one extra spacer and the search shortcut.
void OmDLedgerPaneQt::build_toolbars()
{
    using Pane = OmDLedgerPaneQt;
    OmButtonBoxQt& top = *buttonBox;
    helpButton =
        top.add_help(this, m_budget ? "fin_budgets.html" : "fin_accounts.html",
                     m_budget ? "This page shows the transactions and details of a budget."
                              : "This page shows the transactions and details of an account.");
    addButton = top.add_button(":/LibGui/images/32/Add.png", "Add a new transaction", false, false,
                               this, &Pane::add_pressed, "Ctrl+I");
    searchBarButton = top.add_button(":/LibGui/images/32/Grow.png", "Show the search toolbar.",
                                     false, false, this, &Pane::expand_pressed, "");
    editButton = top.add_button(":/LibGui/images/32/Edit.png", "Edit this transaction.", false,
                                false, this, &Pane::edit_pressed, "Ctrl+E");
    settingsButton =
        top.add_button(":/LibGui/images/32/Settings.png",
                       m_budget ? "Edit the budget details." : "Edit the account settings.", false,
                       false, this, &Pane::settings_pressed, "");
    deleteButton = top.add_button(":/LibGui/images/32/Delete.png", "Delete this transaction.",
                                  false, false, this, &Pane::delete_pressed, "Del");
    clearButton = top.add_button(":/ZiDevidOzoziv/images/32/Clear.png", "Clear the transaction.",
                                 false, false, this, &Pane::clear_pressed, "");
    unclearButton =
        top.add_button(":/ZiDevidOzoziv/images/32/Unclear.png", "Un-Clear the transaction.", false,
                       false, this, &Pane::unclear_pressed, "");
    statementButton =
        top.add_button(":/ZiDevidOzoziv/images/32/Statement.png", "Open the statement screen.",
                       false, false, this, &Pane::statement_pressed, "");
    balanceButton = top.add_button(":/ZiDevidOzoziv/images/32/Balance.png",
                                   m_budget ? "Balance the budget." : "Balance the account.", false,
                                   false, this, &Pane::balance_pressed, "");
    if (m_budget) {
        top.add_spacer(false);
    }
    detailsButton = top.add_button(":/LibGui/images/32/Forward.png", "Display transaction details.",
                                   false, false, this, &Pane::transaction_pressed, "");
    top.add_spacer(false);
    transactionList->add_multi_select(top);
    closeButton = top.add_close(this, &Pane::close_pressed, "Close this window.", false);

    OmButtonBoxQt& add = *addButtonBox;
    incomeButton = add.add_button(":/ZiDevidOzoziv/images/32/Income.png", "Add a new income.",
                                  false, false, this, &Pane::income_pressed, "");
    expenseButton = add.add_button(":/ZiDevidOzoziv/images/32/Expense.png", "Add a new expense.",
                                   false, false, this, &Pane::expense_pressed, "");
    accountButton =
        add.add_button(":/ZiDevidOzoziv/images/32/Account.png", "Add a new account transfer.",
                       false, false, this, &Pane::account_pressed, "");
    budgetButton =
        add.add_button(":/ZiDevidOzoziv/images/32/Budget.png", "Add a new budget transfer.", false,
                       false, this, &Pane::budget_pressed, "");
    add.add_spacer(false);
    closeAddButton = add.add_button(C_CloseBarIcon, C_CloseBarTip, false, false, this,
                                    &Pane::close_add_pressed, "");

    OmButtonBoxQt& search = *searchButtonBox;
    lockCombo = new OmComboBoxQt(&search);
    lockCombo->setObjectName("lockCombo");
    search.add_widget(lockCombo, "Choose how many locked transactions to show", false, false);
    futureCombo = new OmComboBoxQt(&search);
    futureCombo->setObjectName("futureCombo");
    search.add_widget(futureCombo, "Choose how many future transactions to show", false, false);
    connect(lockCombo, &QComboBox::currentTextChanged, this, &Pane::combo_changed);
    connect(futureCombo, &QComboBox::currentTextChanged, this, &Pane::combo_changed);
    // The kind's own slot is connected by the kind, which names it.
    orderButton =
        search.add_button(C_SortTime, "Swap between oldest first and newest first.", false, false,
                          static_cast<Pane*>(nullptr), &Pane::update_needed, "");
    show_order_image(C_SortTime);
    filterEdit = new OmLineEditQt(&search);
    filterEdit->setObjectName("filterEdit");
    filterEdit->add_clear_button();
    filterEdit->setMinimumWidth(100);
    filterEdit->setMaximumWidth(200);
    search.add_widget(filterEdit, "Filter the transactions", false, false);
    connect(filterEdit, &QLineEdit::textChanged, this, &Pane::filter_modified);
    findButton = search.add_button(":/LibGui/images/32/Find.png", "Search for transactions.", false,
                                   false, this, &Pane::search_pressed, m_budget ? "Ctrl+F" : "");
    search.add_spacer(false);
    closeSearchButton = search.add_button(C_CloseBarIcon, C_CloseBarTip, false, false, this,
                                          &Pane::close_search_pressed, "");
    // A row's first button brings an expanding space with it, which would
    // push the row to the right: only the spaces asked for above stay.
    for (OmButtonBoxQt* box : {buttonBox, addButtonBox, searchButtonBox}) {
        QHBoxLayout* layout = box->get_button_layout();
        for (int i = 0; i < layout->count(); ++i) {
            // Only the first spacer of each bar is removed. The add bar, for example, holds the
            // one that came with its first button and the one requested before the close button,
            // and the second stays. takeAt gives up ownership, so the item must be deleted here,
            // and the break is needed because the remaining indexes have shifted.
            if (layout->itemAt(i)->spacerItem() != nullptr) {
                delete layout->takeAt(i);
                break;
            }
        }
    }
}

// Stores a pointer to ririz, which must outlive the pane. Only the graph is drawn here; the list
// and the summary stay as they were until update_display. A negative id is accepted and draws
// nothing.
int OmDLedgerPaneQt::initialise(ZaZorad& ririz, int id)
{
    m_ririz = &ririz;
    m_id = id;
    return update_graph();
}

// True only when the pane is bound, the id is not negative, and the object is found and not marked
// deleted. The state is tested as well because a lookup by id can still return an object in the
// deleted state.
bool OmDLedgerPaneQt::object_exists() const
{
    if (m_ririz == nullptr || m_id < 0) {
        return false;
    }
    const OmFinanceMgr& fin = m_ririz->finC();
    // The cast gives both branches a common type; pointers to the two kinds do not convert to each
    // other, but the account pointer converts to the base.
    const OmDBObject* object = m_budget ? static_cast<const OmDBObject*>(fin.get_budget_by_id(m_id))
                                        : fin.get_account_by_id(m_id);
    return object != nullptr && object->get_obj_state() != OmDBObject::E_StateDeleted;
}

// Requires object_exists to be true: neither m_ririz nor the object found is checked. The two
// range getters below have the same precondition.
bool OmDLedgerPaneQt::get_order() const
{
    const OmFinanceMgr& fin = m_ririz->finC();
    return m_budget ? fin.get_budget_by_id(m_id)->get_order()
                    : fin.get_account_by_id(m_id)->get_order();
}

std::string OmDLedgerPaneQt::get_lockrange() const
{
    const OmFinanceMgr& fin = m_ririz->finC();
    return m_budget ? fin.get_budget_by_id(m_id)->get_lockrange()
                    : fin.get_account_by_id(m_id)->get_lockrange();
}

std::string OmDLedgerPaneQt::get_futurerange() const
{
    const OmFinanceMgr& fin = m_ririz->finC();
    return m_budget ? fin.get_budget_by_id(m_id)->get_futurerange()
                    : fin.get_account_by_id(m_id)->get_futurerange();
}

// Decides in two steps: the selection mode settles which buttons are visible, then
// action_available settles which of them can be pressed. It runs without data too, where an
// account pane hides the statement, settings and clear buttons.
int OmDLedgerPaneQt::update_toolbar()
{
    const bool multi = transactionList->is_multi_select();
    const bool bare = !m_budget && m_ririz == nullptr;
    addButton->setVisible(!multi);
    statementButton->setVisible(!bare && !multi);
    settingsButton->setVisible(!bare && !multi);
    editButton->setVisible(multi);
    deleteButton->setVisible(multi);
    clearButton->setVisible(!bare);
    unclearButton->setVisible(multi);
    const struct {
        OmButtonQt* button;
        int action;
    } states[] = {{editButton, E_Edit},
                  {deleteButton, E_Delete},
                  {clearButton, E_Clear},
                  {unclearButton, E_Unclear}};
    for (const auto& s : states) {
        // A fresh string for each action keeps the reason given for one button from showing up as
        // the tip of the next.
        std::string tip;
        const bool available = action_available(s.action, tip);
        s.button->set_enabled(available, tip);
    }
    std::string tip;
    // Unlike the four above, this button disappears when its action is not available, so the tip
    // is not used.
    balanceButton->setVisible(action_available(E_Balance, tip));
    // Only a pane that is a container offers to close itself or to open details, and the latter
    // only with a transaction selected whose details are not open yet.
    if (!is_container()) {
        detailsButton->hide();
        closeButton->hide();
    } else {
        closeButton->show();
        detailsButton->setVisible(transactionList->transaction_selected() &&
                                  !transactionList->is_details_open());
    }
    return OmErrC_ok;
}

// Takes the smallest of the text height plus 10, a fixed 300 and a third of the pane. Text of
// 120.6 in a pane of 600 gives 130, since the fraction is cut off; text of 200 in a pane of 463
// would need 210 but gets 154.
int OmDLedgerPaneQt::details_height(double document_height, int pane_height)
{
    return std::min({static_cast<int>(document_height) + 10, 300, pane_height / 3});
}

// Call only when object_exists is true, as it reads the stored ranges and order. The choice in the
// combos does not matter here until combo_changed has stored it.
int OmDLedgerPaneQt::display_ranges()
{
    const std::string lock = get_lockrange();
    const std::string future = get_futurerange();
    OmDateSlot range;
    OmDateSlot carried;
    int limit = 10;
    // Must precede both queries: the transactions are fetched with range and limit, and the
    // balance handed to the list is totalled over carried.
    OmDTransactionSet::history_to_range(lock, future, range, limit, carried);
    OmFinanceMgr& fin = m_ririz->fin();
    const std::vector<int> ids =
        fin.query_trans(m_id, 0, limit, limit, 20, range, OmDTransactionSet::E_SortDate);
    // The id goes in the second place for a budget and the first for an account, with -1 in the
    // other.
    const OmMoney balance = m_budget ? fin.query_total(-1, m_id, 20, 20, carried)
                                     : fin.query_total(m_id, -1, 20, 20, carried);
    OM_PROPAGATE(transactionList->initialise(*m_ririz, m_id, ids, balance.to_double(), !get_order(),
                                             true, false, false, filterEdit->get_text()));
    return OmErrC_ok;
}

// Refreshes the toolbar first, then the list's contents, the summary and its height, and finally
// the graph. An account pane without data still gets its toolbar updated, while a budget pane
// returns before that.
int OmDLedgerPaneQt::update_display()
{
    if (m_budget && m_ririz == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(update_toolbar());
    if (m_ririz == nullptr) {
        return OmErrC_ok;
    }
    // A hidden list means another page has taken its place, so the details are closed before the
    // list and graph come back.
    if (transactionList->isHidden()) {
        transactionList->close_details();
        transactionList->show();
        graph->show();
    }
    // While details are open the close button gives up Esc, so the key does not close the whole
    // pane from there.
    closeButton->setShortcut(transactionList->is_details_open() ? QKeySequence()
                                                                : QKeySequence("Esc"));
    const bool exists = object_exists();
    // A missing or deleted account stops here with its text cleared. A budget goes on, so its list
    // and graph are still refreshed and the height is measured from the empty text.
    if (!exists) {
        details->clear();
        if (!m_budget) {
            return OmErrC_ok;
        }
    }
    std::string summary;
    if (exists) {
        // A pane exactly C_CompactWidth wide already gets the compact summary.
        const bool compact = width() <= C_CompactWidth;
        summary = m_budget ? OmFinanceDisplay::budget_summary(*m_ririz, m_id, compact)
                           : OmFinanceDisplay::account_summary(*m_ririz, m_id, compact);
        OM_PROPAGATE(display_ranges());
    }
    const auto show_order_and_ranges = [this] {
        show_order_image(get_order() ? C_SortRTime : C_SortTime);
        const std::string lock = get_lockrange();
        const std::string future = get_futurerange();
        lockCombo->load(OmDTransactionSet::history_options(lock),
                        OmDTransactionSet::history_to_desc(lock));
        futureCombo->load(OmDTransactionSet::future_options(future),
                          OmDTransactionSet::future_to_desc(future));
    };
    // A budget loads its order and range controls before the list is redisplayed, an account at
    // the very end. Both do so only for an existing object, which the getters inside the lambda
    // require.
    if (m_budget && exists) {
        show_order_and_ranges();
    }
    if (exists) {
        details->setHtml(QString::fromStdString(summary));
    }
    // Measured on a copy at the width the browser spans inside the frames:
    // the browser's own document takes its width only once it is laid out.
    QTextDocument measure;
    // Font and margin are copied because both affect where lines wrap and so the height.
    measure.setDefaultFont(details->font());
    measure.setDocumentMargin(details->document()->documentMargin());
    measure.setHtml(details->toHtml());
    // Both frames take their width on the left and the right: a pane of 400 with two frames of 1
    // leaves 396. The width has to be set before size is read, as the height follows from the
    // wrapping.
    measure.setTextWidth(width() - 2 * (details->frameWidth() + mainFrame->frameWidth()));
    details->setMaximumHeight(details_height(measure.size().height(), height()));
    OM_PROPAGATE(transactionList->update_display());
    OM_PROPAGATE(update_graph());
    if (!m_budget) {
        show_order_and_ranges();
    }
    return OmErrC_ok;
}

void OmDLedgerPaneQt::show_order_image(const char* image)
{
    // Without the image the button says which order the list is in.
    if (QFile::exists(image)) {
        // Each branch clears what the other one sets, so icon and text do not end up on the button
        // together.
        orderButton->setIcon(QIcon(image));
        orderButton->setText(QString());
    } else {
        orderButton->setIcon(QIcon());
        // This compares addresses, not text, so callers must pass one of the two constants
        // declared above and not a copy of the path.
        orderButton->setText(image == C_SortRTime ? "Oldest First" : "Newest First");
        const QFontMetrics metrics(orderButton->font());
        // Sized for the wider of the two texts plus 16, so the button does not change width when
        // the order is swapped.
        orderButton->setMinimumWidth(std::max(metrics.horizontalAdvance("Oldest First"),
                                              metrics.horizontalAdvance("Newest First")) +
                                     16);
    }
    orderButton->setProperty("omIcon", image);
}

// Queries the figures of this one object and plots row 0 of the result. With no data or a negative
// id it reports success and leaves the graph as it was.
int OmDLedgerPaneQt::update_graph()
{
    if (m_ririz == nullptr || m_id < 0) {
        return OmErrC_ok;
    }
    OmQueryResult result;
    OmIdList ids;
    ids.add(0, -1, -1);
    const OmFinanceMgr& fin = m_ririz->finC();
    OM_PROPAGATE(fin.execute_query(
        !m_budget, m_id, m_budget ? OmFinanceQuery::C_BudgetTotal : OmFinanceQuery::C_AccountTotal,
        fin.preferred_breakdown(), result));
    // An account's figures are post-processed before they are drawn; a budget's are drawn as the
    // query returns them.
    if (!m_budget) {
        OM_PROPAGATE(result.post_process(0, 0, OmLocale::C_Currency));
    }
    return graph->initialise(result, ids);
}

void OmDLedgerPaneQt::add_pressed()
{
    // Works as a toggle, so a second press closes the bar again.
    addButtonBox->setVisible(addButtonBox->isHidden());
}

void OmDLedgerPaneQt::close_add_pressed()
{
    addButtonBox->hide();
}

void OmDLedgerPaneQt::expand_pressed()
{
    searchButtonBox->setVisible(searchButtonBox->isHidden());
}

void OmDLedgerPaneQt::close_search_pressed()
{
    searchButtonBox->hide();
    // With its signals on: a filter that held text redisplays the whole list.
    filterEdit->setText(QString());
}

// The argument is not needed, because display_ranges reads the text from filterEdit. Each change
// of the text, down to a single typed character, repeats the queries and rebuilds the display.
void OmDLedgerPaneQt::filter_modified(QString)
{
    omhandle_error(update_display(), 2);
}

// Turns the descriptions shown in the combos back into the expressions the object stores. Both
// ranges are written whichever combo changed, and they must be stored before update_display, which
// takes them from the object. Without an existing object nothing is stored, but the pane is still
// refreshed.
void OmDLedgerPaneQt::combo_changed()
{
    if (object_exists()) {
        const std::string lock = OmDTransactionSet::history_to_exp(lockCombo->get_text());
        const std::string future = OmDTransactionSet::future_to_exp(futureCombo->get_text());
        OmFinanceMgr& fin = m_ririz->fin();
        if (m_budget) {
            OmDBudget* budget = fin.get_budget_by_id(m_id);
            budget->set_lockrange(lock);
            budget->set_futurerange(future);
        } else {
            OmDAccount* account = fin.get_account_by_id(m_id);
            account->set_lockrange(lock);
            account->set_futurerange(future);
        }
    }
    omhandle_error(update_display(), 2);
}

// Flips the order kept in the account or budget, so the choice belongs to that object and not to
// the pane. The list and the button image pick it up in update_display.
void OmDLedgerPaneQt::toggle_order()
{
    if (object_exists()) {
        OmFinanceMgr& fin = m_ririz->fin();
        if (m_budget) {
            OmDBudget* budget = fin.get_budget_by_id(m_id);
            budget->set_order(!budget->get_order());
        } else {
            OmDAccount* account = fin.get_account_by_id(m_id);
            account->set_order(!account->get_order());
        }
    }
    omhandle_error(update_display(), 2);
}

// The signal goes out first, so directly connected receivers have finished before this pane
// redisplays itself.
void OmDLedgerPaneQt::update_needed()
{
    Q_EMIT do_update_display();
    omhandle_error(update_display(), 2);
}

// Lighter than a full redisplay: the list and summary stay untouched. An account also redraws its
// graph, unless omhandle_error returns 2 or more for the toolbar, while a budget stops after the
// toolbar.
void OmDLedgerPaneQt::toolbar_update_needed()
{
    if (omhandle_error(update_toolbar(), 2) < 2 && !m_budget) {
        omhandle_error(update_graph(), 2);
    }
}
