/*
 * Drives the finance window: a tree of accounts and budgets, and a pane for the chosen row that
 * sits in the window when it is wide enough and opens separately when it is not. The constructor
 * wires the actions and panes, and show_dialog then prepares the menus, notices and first
 * selection. From there handle_selection picks the pane for the tree's m_selected, while
 * update_display refills the tree and refreshes the panes already showing. layout_changed serves
 * both, fitting the tree's width to whether a pane stands beside it. Slots report errors through
 * omhandle_error, since they have no caller to return them to.
 */
#include "omfinancemainqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdstatementqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/finance/omfinscreenlinkqt.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancedisplay.h"
#include "RovOzazo/ririz/finance/omfinanceentry.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/finance/omfinancequery.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCloseEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>

#include <ostream>

const std::string OmFinanceMainQt::C_PasteBuffer = "OrvaneFinanceBuffer";
const std::string OmFinanceMainQt::C_URLNoteCommand = "Note";
const std::string OmFinanceMainQt::C_URLStartCommand = "Start";

// Shared by the whole process and true until the first fill of the tree has run. That fill opens
// the top groups; later ones only restore what was open before.
bool OmFinanceMainQt::g_firstFill = true;

OmFinanceMainQt::OmFinanceMainQt(ZaZorad& ririz, const string& extension, QWidget* parent)
    : OmDBManagerQt(ririz, parent), m_ririz(ririz), m_extension(extension)
{
    ui.setupUi(this);
    set_defaults(false);
    // The panes open the statement and the search through the link, which
    // knows no screen of its own.
    OmFinScreenLinkQt::set_starters(&OmDStatementQt::start, &OmDFinSearchQt::start);
    // Hidden until show_dialog runs. resizeEvent tests this group, so size changes before then do
    // not go through handle_selection. The account pane is shown again because set_defaults has
    // just hidden it with the others.
    ui.accountGroup->hide();
    ui.accountForm->show();
    ui.notesBar->hide();
}

OmFinanceMainQt::~OmFinanceMainQt() = default;

// Meant to run once, from the constructor: the connections are plain ones, so a second call would
// make one menu choice run its slot twice.
void OmFinanceMainQt::set_defaults(bool)
{
    connect(ui.actionFileNew, &QAction::triggered, this, &OmFinanceMainQt::new_selected);
    connect(ui.actionFileOpen, &QAction::triggered, this, &OmFinanceMainQt::open_selected);
    connect(ui.actionFileSave, &QAction::triggered, this, &OmFinanceMainQt::save_selected);
    connect(ui.actionSaveAs, &QAction::triggered, this, &OmFinanceMainQt::saveas_selected);
    connect(ui.actionFileQuit, &QAction::triggered, this, &OmFinanceMainQt::quit_selected);
    connect(ui.actionFileClose, &QAction::triggered, this, &OmFinanceMainQt::file_close_selected);
    connect(ui.actionHelpAbout, &QAction::triggered, this, &OmFinanceMainQt::about_selected);
    connect(ui.actionExportFull, &QAction::triggered, this, &OmFinanceMainQt::export_selected);
    connect(ui.actionImport, &QAction::triggered, this, &OmFinanceMainQt::import_selected);
    connect(ui.actionManual, &QAction::triggered, this, &OmFinanceMainQt::manual_selected);
    connect(ui.actionPreferences, &QAction::triggered, this,
            &OmFinanceMainQt::preferences_selected);
    connect(ui.actionUndo, &QAction::triggered, this, &OmFinanceMainQt::undo_selected);
    connect(ui.actionRedo, &QAction::triggered, this, &OmFinanceMainQt::redo_selected);
    connect(ui.actionQuickNote, &QAction::triggered, this, &OmFinanceMainQt::quick_note);
    connect(ui.actionExpand, &QAction::triggered, this, &OmFinanceMainQt::account_display);
    connect(ui.notesBar, &OmNotesToolbarQt::do_update_display, this, &OmFinanceMainQt::do_refresh);
    connect(ui.notesBar, &OmNotesToolbarQt::do_go_note, this, &OmFinanceMainQt::go_note);
    connect(ui.centralwidget, &OmWidgetMgrQt::widgetmgr_enabled, this,
            &OmFinanceMainQt::widgetmgr_enabled);
    // The casts give both panes one pointer type, which the braced list needs for its type to be
    // deduced.
    for (OmDLedgerPaneQt* pane : {static_cast<OmDLedgerPaneQt*>(ui.accountForm),
                                  static_cast<OmDLedgerPaneQt*>(ui.budgetForm)}) {
        connect(pane, &OmDLedgerPaneQt::do_update_display, this,
                &OmFinanceMainQt::update_display_needed);
        connect(pane, &OmDLedgerPaneQt::do_update_toolbar, this,
                &OmFinanceMainQt::update_toolbar_needed);
    }
    connect(ui.accountList, &OmTreeWidgetQt::idSelected, this, &OmFinanceMainQt::account_selected);
    // Selecting a row and asking to display it are separate signals: in a narrow window only the
    // second opens a pane.
    connect(ui.accountList, &OmTreeWidgetQt::displaySelected, this,
            &OmFinanceMainQt::account_display);
    connect(ui.accountList, &OmTreeWidgetQt::edit_item, this,
            &OmFinanceMainQt::on_actionEdit_triggered);
    connect(ui.accountList, &OmTreeWidgetQt::idActivated, this, &OmFinanceMainQt::id_activated);
    // The paste buffer has no use on the desktop; the two export entries
    // have no command behind them yet, so they are not offered.
    for (QAction* hidden : {ui.actionExportBuffer, ui.actionImportBuffer, ui.actionExportSummary,
                            ui.actionExportTransactions}) {
        hidden->setVisible(false);
    }
    // An explicit hide sets the flag that isHidden reads. layout_changed and update_display use
    // that flag to tell whether a pane is in use.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.guideForm, ui.accountForm, ui.budgetForm,
                                                      ui.overviewForm}) {
        w->hide();
    }
    ui.accountList->add_menu(false, true, false);
    OmColumnSpec& spec = ui.accountList->m_colSpec;
    spec.clear();
    spec.set_widget(true, true, false, 300, 10000, false, false, 30, 10000);
    // The two columns match the texts create_entry supplies: the name first, then the balance.
    spec.add(true, true, 200, 10000);
    spec.add(true, false, 0, 10000);
    set_manual("OrvaneFinance.html", "");
}

std::ostream& OmFinanceMainQt::dump(std::ostream& os, int indent) const
{
    OmDump d("FinanceMainQt", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmFinanceMainQt& window)
{
    return window.dump(os, 0);
}

// May run more than once. The notice schemes and the extra menus are added only the first time,
// guarded by m_shownOnce; the recent files, the selection and the toolbar are set up again on each
// call.
int OmFinanceMainQt::show_dialog()
{
    ui.accountGroup->show();
    // m_shownOnce is set further down, after the steps that can fail, so an error before that
    // point leaves the first-time work to be tried again at the next call.
    if (!m_shownOnce && ui.notifyBar != nullptr) {
        OM_PROPAGATE(initialise_notify(*ui.notifyBar, "", ""));
        const struct {
            int id;
            const char* name;
            int response;
            OmColour colour;
        } schemes[] = {
            {ZaZorad::C_NotifyEstimate, "Estimated Transaction", 80, OmColour(100, 100, 0, 100)},
            {ZaZorad::C_NotifyUnpaid, "Unpaid Transaction", 100, OmColour(100, 50, 50, 100)},
            {ZaZorad::C_NotifyAccountLimit, "Account Limit", 80, OmColour(100, 50, 50, 100)},
            {ZaZorad::C_NotifyAccountWarning, "Account Warning", 80, OmColour(100, 100, 0, 100)},
            {ZaZorad::C_NotifyBudgetLimit, "Budget Limit", 40, OmColour(100, 100, 0, 100)},
            {ZaZorad::C_NotifyBudgetWarning, "Budget Warning", 40, OmColour(100, 100, 70, 100)},
        };
        for (const auto& s : schemes) {
            edit_notify().add_scheme(
                new OmNotifyScheme(s.id, s.name, s.response, "", true, s.colour));
        }
    }
    OM_PROPAGATE(OmMainWindowQt::show_dialog());
    ui.actionFileSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Emptied before it is filled, so that entries from an earlier call do not stay beside the new
    // ones.
    ui.menuRecent->clear();
    OM_PROPAGATE(recent_menu(*ui.menuRecent, this, "1recent_seleted()"));
    if (!m_shownOnce) {
        add_menus(*ui.menuTools, *ui.menuHelp);
    }
    m_shownOnce = true;
    // The starting selection is the database's own id. When no account or budget has that id,
    // handle_selection falls through to the overview.
    ui.accountList->m_selected.clear();
    ui.accountList->m_selected.add(OmId(m_ririz.get_id(), -1, -1));
    OM_PROPAGATE(handle_selection(false));
    OM_PROPAGATE(setup_toolbar());
    OM_PROPAGATE(initialise_notes(*ui.notesBar));
    OmDTransEditQt::initialise_icons();
    return OmErrC_ok;
}

int OmFinanceMainQt::display_started()
{
    return OmErrC_ok;
}

// Gives -1 when nothing is selected, which the callers treat as neither an account nor a budget.
int OmFinanceMainQt::first_selected() const
{
    return ui.accountList->m_selected.size() > 0 ? ui.accountList->m_selected.first_id() : -1;
}

bool OmFinanceMainQt::account_is_selected() const
{
    const int id = first_selected();
    return id >= 0 && m_ririz.finC().get_account_by_id(id) != nullptr;
}

bool OmFinanceMainQt::budget_is_selected() const
{
    const int id = first_selected();
    return id >= 0 && m_ririz.finC().get_budget_by_id(id) != nullptr;
}

// In Qt right() is left() plus the width minus 1, so the difference is one less than the width. If
// C_DualWidth were 1000, a window 1000 wide would give 999 > 998 and count as dual, while 999 wide
// would give 998 and not.
bool OmFinanceMainQt::dual_display() const
{
    return geometry().right() - geometry().left() > C_DualWidth - 2;
}

// Refills the tree between start_refill and complete_refill. Once the refill has started, the code
// must reach complete_refill on failure as well, so errors from the rows are held in result and
// not returned at once.
int OmFinanceMainQt::display_accounts()
{
    const bool account_tree =
        om_string_to_bool(omparam()->get_system_value(OmFinanceDisplay::C_AccountTree), false);
    const bool budget_tree =
        om_string_to_bool(omparam()->get_system_value(OmFinanceDisplay::C_BudgetTree), false);
    OmTreeWidgetQt& list = *ui.accountList;
    // A refill rebuilds every row: the groups the user had opened stay open.
    std::vector<OmId> expanded;
    // Ids are collected, not row pointers, because the rows themselves do not survive the refill.
    for (QTreeWidgetItem* row : list.get_all_items()) {
        if (row->isExpanded()) {
            expanded.push_back(list.get_item_id(row));
        }
    }
    OM_PROPAGATE(list.start_refill());
    const bool first = g_firstFill;
    const OmPtrArray<OmFinanceEntry> nodes =
        OmFinanceQuery::get_accounts(m_ririz, account_tree, budget_tree);
    int result = OmErrC_ok;
    for (const OmFinanceEntry* node : nodes) {
        result = create_entry(nullptr, node, first);
        if (result != OmErrC_ok) {
            break;
        }
    }
    // Done after the rows exist and before the refill completes, so the groups are open again by
    // the time complete_refill runs.
    for (const OmId& id : expanded) {
        list.set_expanded(id, true);
    }
    // Even a failed fill completes, so the list keeps its selection and
    // scroll position with the rows made so far.
    const int completed = list.complete_refill();
    g_firstFill = false;
    // An error from the rows takes precedence over one from completing the refill, as it came
    // first.
    OM_PROPAGATE(result);
    return completed;
}

// Adds one row and then, by recursion, its children beneath it. The row has to be made first
// because it is the parent the children are added to. A null entry is passed over without an
// error.
int OmFinanceMainQt::create_entry(QTreeWidgetItem* parent, const OmFinanceEntry* entry, bool expand)
{
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    QTreeWidgetItem* row =
        parent != nullptr
            ? ui.accountList->add(parent, entry->m_id, {entry->m_name, entry->m_balStr})
            : ui.accountList->add(entry->m_id, {entry->m_name, entry->m_balStr});
    if (row == nullptr) {
        return omerror(OmErrC_InvalidValue, OMLOC, "The list row of %s could not be made.",
                       entry->m_name.c_str());
    }
    // The colour parts run from 0 to 100 and QColor wants 0 to 255. The cast cuts off the
    // fraction: 100 becomes 255, and 50 becomes 127.5 and then 127.
    const auto channel = [](double value) { return static_cast<int>(value * 255.0 / 100.0); };
    const QColor colour(channel(entry->m_colour.get_red()), channel(entry->m_colour.get_green()),
                        channel(entry->m_colour.get_blue()),
                        channel(entry->m_colour.get_opacity()));
    for (int column : {0, 1}) {
        row->setBackground(column, QBrush(colour));
    }
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Only the entries with id -1 or -2 and a negative group open by themselves, and only on the
    // first fill. A row with id 12 stays closed, though expand is still handed down to its
    // children.
    if (expand && entry->m_id.m_group < 0 && (entry->m_id.m_id == -1 || entry->m_id.m_id == -2)) {
        row->setExpanded(true);
    }
    for (const OmFinanceEntry* child : entry->m_child) {
        // A child that fails ends the recursion at every level above it; display_accounts then
        // stops adding rows but still completes the refill.
        OM_PROPAGATE(create_entry(row, child, expand));
    }
    return OmErrC_ok;
}

// Chooses between the account pane, the budget pane and the overview. open_separately matters only
// in a window too narrow for a pane: there it opens the choice in a container of its own, and when
// false the pane just stays hidden.
int OmFinanceMainQt::handle_selection(bool open_separately)
{
    if (!is_db_loaded()) {
        return OmErrC_ok;
    }
    // The account pane is reset whatever is selected, so it does not keep an earlier account while
    // a budget or the overview is showing.
    OM_PROPAGATE(ui.accountForm->initialise(m_ririz, -1));
    const bool dual = dual_display();
    const int id = first_selected();
    OmWidgetQt* separate = nullptr;
    if (account_is_selected()) {
        ui.budgetForm->hide();
        ui.overviewForm->hide();
        // The built-in pane is loaded even when the window is too narrow to show it.
        OM_PROPAGATE(ui.accountForm->initialise(m_ririz, id));
        ui.accountForm->setVisible(dual);
        if (!dual && open_separately) {
            // A second pane is made for the container, so the one built into the window stays in
            // its place for when the window is widened.
            auto* pane = new OmDAccountQt(this);
            OM_PROPAGATE(pane->initialise(m_ririz, id));
            separate = pane;
        }
    } else if (budget_is_selected()) {
        ui.overviewForm->hide();
        ui.accountForm->hide();
        OM_PROPAGATE(ui.budgetForm->initialise(m_ririz, id));
        ui.budgetForm->setVisible(dual);
        if (!dual && open_separately) {
            auto* pane = new OmDBudgetQt(this);
            OM_PROPAGATE(pane->initialise(m_ririz, id));
            separate = pane;
        }
    } else {
        // Also reached when nothing is selected or the selected id no longer exists, since both
        // lookups then answer false.
        ui.budgetForm->hide();
        ui.accountForm->hide();
        ui.overviewForm->setVisible(dual);
        if (dual) {
            OM_PROPAGATE(ui.overviewForm->initialise(m_ririz));
        } else if (open_separately) {
            auto* page = new OmDFinOverviewQt(this);
            OM_PROPAGATE(page->initialise(m_ririz));
            separate = page;
        }
    }
    if (separate != nullptr) {
        OM_PROPAGATE(OmWidgetContainerQt::start("Overview", separate, true, true, true));
    }
    // Has to follow the hiding and showing above, because it sizes the tree by which panes are
    // hidden.
    layout_changed();
    for (OmWidgetQt* pane :
         std::initializer_list<OmWidgetQt*>{ui.accountForm, ui.budgetForm, ui.overviewForm}) {
        // isVisible is false for as long as the window itself is off the screen. Testing isHidden
        // as well lets a pane be refreshed before the window appears.
        if (pane->isVisible() || !pane->isHidden()) {
            OM_PROPAGATE(pane->update_display());
        }
    }
    return update_menus();
}

void OmFinanceMainQt::layout_changed()
{
    OmTreeWidgetQt& list = *ui.accountList;
    list.setMinimumHeight(0);
    list.setup_scrollbars(false);
    // Reads each pane's own hide flag, so the answer holds even before the window is on screen.
    const bool pane_shown =
        !ui.accountForm->isHidden() || !ui.budgetForm->isHidden() || !ui.overviewForm->isHidden();
    list.m_colSpec.set_widget(true, pane_shown, pane_shown, 300, 10000, false, false, 30, 10000);
    if (pane_shown) {
        // The columns follow the new rule at once: widths kept from a list
        // that filled the window would push the balances out of a list that
        // now keeps to its columns.
        omhandle_error(list.resize_columns(), 2);
    }
    // The group's frame lies around the list: it takes its own width on
    // top, or the list would cover it.
    ui.accountGroup->setMaximumWidth(
        pane_shown ? list.maximumWidth() + 2 * ui.accountGroup->frameWidth() : 100000);
}

// Refreshes what is on show without choosing a pane again; that is left to handle_selection.
// Without a database only the layout and the notice bar are touched.
int OmFinanceMainQt::update_display()
{
    layout_changed();
    if (!is_db_loaded()) {
        ui.notifyBar->hide();
        return OmErrC_ok;
    }
    OM_PROPAGATE(OmDBManagerQt::update_display());
    OM_PROPAGATE(set_window_title());
    // The guide's "shown" answer is whether the user has dismissed it.
    if (!ui.guideForm->is_shown("guide_list.html")) {
        OM_PROPAGATE(ui.guideForm->initialise("guide_list.html", true));
        ui.guideForm->setMinimumHeight(50);
    } else {
        ui.guideForm->hide();
    }
    OM_PROPAGATE(display_accounts());
    OM_PROPAGATE(update_menus());
    // Hidden panes are left out. handle_selection loads the account and budget panes again when
    // their row is chosen, and the overview when it is shown.
    for (OmWidgetQt* pane :
         std::initializer_list<OmWidgetQt*>{ui.accountForm, ui.budgetForm, ui.overviewForm}) {
        if (!pane->isHidden()) {
            OM_PROPAGATE(pane->update_display());
        }
    }
    return ui.notesBar->update_display();
}

int OmFinanceMainQt::generate_notify(OmNotifyList& list)
{
    for (const OmNotifyItem* item : m_ririz.generate_notify()) {
        list.add(*item);
    }
    return OmErrC_ok;
}

// Follows a notice to the row it concerns, using only the first id. A transaction leads to one of
// its accounts or budgets; an id that matches nothing leaves the selection as it was.
int OmFinanceMainQt::select_notify(const OmIdList& ids)
{
    if (ids.size() > 0) {
        const int first = ids.first_id();
        const OmFinanceMgr& fin = m_ririz.finC();
        int chosen = -1;
        if (const OmDTransaction* t = fin.get_transaction_by_id(first)) {
            // The first side in use wins, and accounts come before budgets. With no from account,
            // to account 7 and from budget 12, the row chosen is 7.
            for (int side : {t->get_fromaccount(), t->get_toaccount(), t->get_frombudget(),
                             t->get_tobudget()}) {
                if (side >= 0) {
                    chosen = side;
                    break;
                }
            }
        } else if (fin.get_account_by_id(first) != nullptr ||
                   fin.get_budget_by_id(first) != nullptr) {
            // The budget categories carry the budget's id: it picks the budget.
            chosen = first;
        }
        if (chosen >= 0) {
            ui.accountList->m_selected.clear();
            ui.accountList->m_selected.add(OmId(chosen, -1, -1));
            // Passing true lets a narrow window open the pane separately; otherwise the notice
            // would only change the selection.
            omhandle_error(handle_selection(true), 2);
        }
    }
    if (ui.notifyBar != nullptr && ui.notifyBar->get_tree() != nullptr) {
        // With the highlight gone, choosing the same notice again changes the bar's selection once
        // more.
        ui.notifyBar->get_tree()->clearSelection();
    }
    return OmErrC_ok;
}

// Acts on the note command alone, compared without regard to case; other commands return OK and do
// nothing. The last argument is unnamed because it is not used.
int OmFinanceMainQt::url_called(const string& command, const string& argument, const OmTagValue&)
{
    const QString cmd = QString::fromStdString(command);
    if (cmd.compare(QString::fromStdString(C_URLNoteCommand), Qt::CaseInsensitive) != 0) {
        return OmErrC_ok;
    }
    // Any program may call the scheme: the note is plain text of bounded
    // length, and the user agrees to keep it.
    QString text = QString::fromStdString(argument);
    // Drops the control characters except tab and line feed, so a note keeps its lines: a carriage
    // return and line feed pair becomes a single line feed.
    text.remove(QRegularExpression("[\\x00-\\x08\\x0b-\\x1f\\x7f]"));
    // Measured after the control characters are gone, so they do not use up the allowance. The
    // length counts QString's 16-bit units, not bytes.
    if (static_cast<std::size_t>(text.size()) > C_MaxUrlNote) {
        text.truncate(static_cast<int>(C_MaxUrlNote));
    }
    // A note of nothing but white space ends here, before the user is asked. The trimming is for
    // this test only, and the text itself keeps its outer spaces.
    if (text.trimmed().isEmpty()) {
        return OmErrC_ok;
    }
    // The question shows the cleaned and shortened text, the same string that add_note receives
    // after a yes.
    if (!OmMessageBoxQt::question(this, "Add Note",
                                  "Another program asks to add this note:\n\n" +
                                      text.toStdString() + "\n\nAdd it?")) {
        return OmErrC_ok;
    }
    omhandle_error(m_ririz.add_note(text.toStdString()), 2);
    return OmErrC_ok;
}

void OmFinanceMainQt::closeEvent(QCloseEvent* event)
{
    OmDBManagerQt::closeEvent(event);
}

// A new width can move the window across the dual limit, so the pane is chosen again. The false
// matters: with true, resizing a narrow window would keep opening separate panes.
void OmFinanceMainQt::resizeEvent(QResizeEvent*)
{
    if (!ui.accountGroup->isHidden()) {
        omhandle_error(handle_selection(false), 2);
    }
}

// In a wide window the pane follows the row at once, and the true has no effect because panes open
// separately only in a narrow one. In a narrow window a pane waits for account_display.
void OmFinanceMainQt::account_selected()
{
    if (dual_display()) {
        omhandle_error(handle_selection(true), 2);
    } else {
        // The list alone: the menus follow the new row at once.
        omhandle_error(update_menus(), 2);
    }
}

void OmFinanceMainQt::account_display()
{
    omhandle_error(handle_selection(true), 2);
}

// Takes the route for a changed database, on_db_changed, where do_refresh calls update_display
// directly.
void OmFinanceMainQt::update_display_needed()
{
    omhandle_error(on_db_changed(), 2);
}

void OmFinanceMainQt::update_toolbar_needed()
{
    omhandle_error(update_menus(), 2);
}

void OmFinanceMainQt::do_refresh()
{
    omhandle_error(update_display(), 2);
}
