// The planner window's menus in the order its users know them, the two
// window actions no menu shows, the rules by which the window itself
// enables the Details command and shows its Complete and Link buttons, and
// the slots that open the entry editor from a view.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "ririzdialogsqt.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

#include <initializer_list>

namespace
{

// "-" is a separator; other names are actions or submenus.
using Order = std::initializer_list<const char*>;

const Order C_FileOrder = {
    "actionNew",    "actionOpen", "menuRecentFiles", "actionClose", "-", "actionSave",
    "actionSaveAs", "-",          "menuExport",      "menuImport",  "-", "actionQuit"};
const Order C_EditOrder = {"actionCreateEntry",
                           "actionEdit",
                           "actionEditEntry",
                           "actionDelete",
                           "-",
                           "actionCut",
                           "actionCopy",
                           "actionPaste",
                           "actionPasteAs",
                           "-",
                           "actionUndo",
                           "actionRedo",
                           "-",
                           "actionFind",
                           "actionAppMenu"};
const Order C_ViewOrder = {"-",
                           "actionViewProject",
                           "actionViewSummary",
                           "actionViewPlanning",
                           "actionViewTree",
                           "actionViewDay",
                           "actionViewFocus",
                           "actionViewJournal",
                           "actionViewWeek",
                           "actionViewMonth",
                           "actionDetails",
                           "-",
                           "menuSortTreeBy",
                           "menuSortDayBy",
                           "menuSortSummaryBy",
                           "-",
                           "actionRefresh",
                           "actionRecalculate",
                           "actionCloseTab",
                           "-",
                           "actionCollapseTree",
                           "actionExpandTree"};
const Order C_EntryOrder = {"actionCreateChild",
                            "actionCreateSibling",
                            "-",
                            "actionPostpone",
                            "actionPostponeDay",
                            "actionAdjustComplete",
                            "actionComplete",
                            "actionCompact",
                            "actionLink",
                            "actionRepeatToInstance",
                            "actionBaselineHours",
                            "actionBaselineHoursDate",
                            "-",
                            "actionStartSession",
                            "actionStopSession",
                            "actionCompleteSession",
                            "-",
                            "actionCommandRun",
                            "actionCommandRunAll",
                            "actionCommandSkip",
                            "actionCommandClear"};

const char* const C_LinkIcon = ":/LibGui/images/32/Link.png";
const char* const C_LinkActiveIcon = ":/images/32/LinkActive.png";

QIcon icon_if_there(const char* path)
{
    return QFile::exists(QString::fromUtf8(path)) ? QIcon(QString::fromUtf8(path)) : QIcon();
}

} // namespace

void RirizMainQt::arrange_menus()
{
    // Named in no menu: the application entry stays hidden, as does the
    // day view's text mode, which nothing offers yet.
    auto* app = new QAction("Application", this);
    app->setObjectName("actionAppMenu");
    app->setIcon(icon_if_there(":/LibGui/images/32/Settings.png"));
    app->setVisible(false);
    auto* dayMode = new QAction("Day View Text", this);
    dayMode->setObjectName("actionDay_View_Mode");
    dayMode->setIcon(icon_if_there(":/LibGui/images/32/Grow.png"));

    // Details shows the pane; the pane's own close button hides it.
    if (m_detailsAction != nullptr) {
        disconnect(m_detailsAction, nullptr, this, nullptr);
        m_detailsAction->setCheckable(false);
        m_detailsAction->setText("Details");
        m_detailsAction->setIcon(icon_if_there(":/LibGui/images/32/Forward.png"));
        m_qtActions.add_action(C_ActDetails, m_detailsAction);
        connect(m_detailsAction, &QAction::triggered, this, [this] { dispatch(C_ActDetails); });
    }

    const struct {
        const char* menu;
        const Order* order;
    } menus[] = {{"menuFile", &C_FileOrder},
                 {"menuEdit", &C_EditOrder},
                 {"menuView", &C_ViewOrder},
                 {"menuEntry", &C_EntryOrder}};
    for (const auto& m : menus) {
        if (auto* menu = findChild<QMenu*>(m.menu)) {
            arrange_menu(*menu, *m.order);
        }
    }
}

void RirizMainQt::arrange_menu(QMenu& menu, std::initializer_list<const char*> order)
{
    const QList<QAction*> old = menu.actions();
    for (QAction* action : old) {
        menu.removeAction(action);
        if (action->isSeparator() && action->parent() == &menu) {
            action->deleteLater();
        }
    }
    QList<QAction*> placed;
    for (const char* name : order) {
        if (qstrcmp(name, "-") == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = findChild<QAction*>(name);
        if (action == nullptr) {
            auto* sub = findChild<QMenu*>(name);
            action = sub != nullptr ? sub->menuAction() : nullptr;
        }
        if (action == nullptr) {
            continue;
        }
        // An entry stands in one menu only.
        for (QMenu* other : findChildren<QMenu*>()) {
            if (other != &menu) {
                other->removeAction(action);
            }
        }
        menu.addAction(action);
        placed.append(action);
    }
    // Entries added by other parts of the window keep a place at the end.
    for (QAction* action : old) {
        if (!action->isSeparator() && !placed.contains(action)) {
            menu.addAction(action);
        }
    }
}

bool RirizMainQt::main_visible() const
{
    const QList<int> sizes = m_splitter->sizes();
    return sizes.size() >= 2 && sizes.value(0) > 100;
}

bool RirizMainQt::details_visible() const
{
    const QList<int> sizes = m_splitter->sizes();
    return m_details->isVisible() && sizes.size() >= 2 && sizes.value(1) > 100;
}

void RirizMainQt::enable_window_actions()
{
    // Without its file the window has nothing to add to, show or plan.
    const bool loaded = m_opened && m_ririz.is_loaded();
    if (m_detailsAction != nullptr) {
        m_detailsAction->setEnabled(loaded && m_selected.first_id() >= 0 && !details_visible());
    }
    if (auto* calc = findChild<QAction*>("actionRecalculate")) {
        calc->setEnabled(loaded);
    }
    if (!loaded) {
        for (const char* name : {"actionCreateEntry", "actionAddNote"}) {
            if (auto* action = findChild<QAction*>(name)) {
                action->setEnabled(false);
            }
        }
    }
    if (m_linkButton != nullptr) {
        // Set only when the link's state turns: a new icon redraws every
        // button and menu entry of the action.
        const int state = m_linkFrom >= 0 ? 1 : 0;
        auto* link = state != m_linkIconState ? findChild<QAction*>("actionLink") : nullptr;
        if (link != nullptr) {
            link->setIcon(icon_if_there(state == 1 ? C_LinkActiveIcon : C_LinkIcon));
            m_linkIconState = state;
        }
    }
}

void RirizMainQt::show_window_buttons()
{
    // Beside the details pane the pane's own buttons serve; Link shows in
    // the main row only while a link waits for its second entry.
    const bool details = details_visible();
    if (m_completeButton != nullptr) {
        QAction* complete = m_completeButton->get_action();
        m_completeButton->setVisible(!details && complete->isEnabled() && action_visible(complete));
    }
    if (m_linkButton != nullptr) {
        m_linkButton->setVisible(!details && m_linkButton->get_action()->isEnabled() &&
                                 m_linkFrom >= 0);
    }
}

void RirizMainQt::id_activated(const OmId& id)
{
    if (id.m_id < 0) {
        return;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    // The whole entry, whatever row of it was activated.
    const int r = RirizDialogsQt::edit_entry(*this, OmId(id.m_id, 0, -1));
    if (omhandle_error(r, 2) > 1) {
        return;
    }
    m_treeView->set_scroll_selected();
    if (!isomwarn(r)) {
        // The editor's end reaches edit_completed, which shows the change
        // and leaves the pass to later turns, as after every other way of
        // opening it: an update here, in the turn of the editor's last key,
        // would run the pass and draw the window twice. A cancelled editor
        // changed nothing, and an entry already in an editor has its own.
        return;
    }
    if (omhandle_error(on_db_changed(), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void RirizMainQt::edited_id(const OmId& id)
{
    selected_id(id);
    m_pendingEdit.add(id);
    omhandle_error(do_edits(false), 2);
}

void RirizMainQt::edit_id_seq(const OmIdList& ids)
{
    cleanup_selected();
    // Each id keeps its part, so the editor opens on the slot or session
    // that was chosen.
    for (int i = 0; i < ids.size(); ++i) {
        m_pendingEdit.add(OmId(ids[i].m_id, ids[i].m_seq, -1));
    }
    omhandle_error(do_edits(false), 2);
}
