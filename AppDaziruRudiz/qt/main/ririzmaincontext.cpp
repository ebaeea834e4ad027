// The entry context menu of the views: the window's own actions, each
// shown while it is enabled, in groups with a separator after a group
// that showed something.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <initializer_list>

// Builds the pop-up menu of entry commands and shows it at the pointer. A right click in the tree
// or the day view comes in through the signals connected here; id_context and id_context_date come
// in with an entry and make it the selection first. Both ways meet in show_context_menu, which
// fills a fresh menu and runs it unless it stayed empty. What the menu offers depends on
// m_selected, so the selection has to be set before the filling starts.
void RirizMainQt::build_context_menus()
{
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the position in viewport coordinates, so it is mapped from the
    // viewport; mapped from the tree itself, the menu would be off by whatever surrounds the
    // viewport.
    connect(m_treeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { show_context_menu(*m_treeView->viewport(), pos); });
    m_dayView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_dayView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { show_context_menu(*m_dayView, pos); });
}

void RirizMainQt::fill_context_menu(QMenu& menu)
{
    // The enabling follows the selection the menu acts on.
    update_actions();
    auto add = [this, &menu](std::initializer_list<const char*> names) {
        bool added = false;
        for (const char* name : names) {
            auto* action = findChild<QAction*>(name);
            if (action != nullptr && action->isEnabled()) {
                menu.addAction(action);
                added = true;
            }
        }
        return added;
    };
    auto group = [&menu](bool added) {
        if (added) {
            menu.addSeparator();
        }
    };
    const QWidget* tab = m_mainTab->currentWidget();
    group(add({"actionEdit", "actionAdjustComplete", "actionComplete", "actionCompact",
               "actionPostpone", "actionPostponeDay", "actionLink", "actionBaselineHours",
               "actionBaselineHoursDate"}));
    if (tab == m_treeTab) {
        add({"actionCut", "actionCopy"});
        if (get_clipboard().clipboard_has_object()) {
            add({"actionPaste", "actionPasteAs"});
        }
    }
    // Delete does not count for the group's separator.
    add({"actionDelete"});
    bool plans = add({"actionPlanTime"});
    const bool calendar =
        tab == m_dayTab ||
        (tab != nullptr && (tab->objectName() == "dayTab" || tab->objectName() == "journalTab" ||
                            tab->objectName() == "weekTab" || tab->objectName() == "monthTab"));
    if (calendar) {
        // The call stands before the || so that it runs even when plans is already true; the other
        // way round, these entries would be left out whenever Plan Time was added.
        plans = add({"actionMovePlanUp", "actionMovePlanDown"}) || plans;
    }
    if (tab != nullptr && tab->objectName() == "dayTab") {
        plans = add({"actionLockSession"}) || plans;
    }
    plans = add({"actionLockTask", "actionClearTask"}) || plans;
    group(plans);
    group(add({"actionCreateChild", "actionCreateSibling"}));
    group(add({"actionStartSession"}));
    group(add(
        {"actionCommandRun", "actionCommandRunAll", "actionCommandSkip", "actionCommandClear"}));
    if (auto* scripts = findChild<QMenu*>("menuScript")) {
        for (QAction* action : scripts->actions()) {
            menu.addAction(action);
        }
    }
}

void RirizMainQt::show_context_menu(QWidget& over, const QPoint& pos)
{
    // The menu lives for this call alone, and exec blocks until it closes. Its actions belong to
    // the window and outlast it.
    QMenu menu(&over);
    menu.setObjectName("contextMenu");
    fill_context_menu(menu);
    if (!menu.isEmpty()) {
        menu.exec(over.mapToGlobal(pos));
    }
}

void RirizMainQt::id_context(const OmId& id, const QPoint& pos, QWidget* widget)
{
    id_context_date(id, pos, OmDate(), widget);
}

void RirizMainQt::id_context_date(const OmId& id, const QPoint& pos, const OmDate&, QWidget* widget)
{
    // An id without an entry leaves the selection as it was and shows nothing.
    if (m_ririz.get_entry_id(id.m_id) == nullptr) {
        return;
    }
    OmIdList selected;
    selected.add(id);
    m_selected = selected;
    // Without a widget, pos is taken as relative to the window itself.
    show_context_menu(widget != nullptr ? *widget : *static_cast<QWidget*>(this), pos);
}
