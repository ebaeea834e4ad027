// The sort orders of the View menu: three groups of checkable actions whose
// marks follow the project's stored orders, which every user of the file
// shares.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"

#include <QAction>
#include <QMenu>

namespace
{

// Adds the three sort submenus to the View menu and keeps their check marks in step with the
// stored orders. One table describes the actions; build_sort_menus turns its rows into actions, a
// click goes to sort_by, and that stores the order, sets the marks again and redraws. The table
// and m_sortActions are paired by position, so both must keep the same order and length.
struct SortAction {
    const char* name;
    const char* text;
    const char* tip; // tool and status tip; null: none
    RirizMainQt::E_SortGroup group;
    // The number stored in the settings for this order; its meaning belongs to the group, so the
    // same value can occur once in each group.
    int value;
};

const SortAction C_SortActions[] = {
    {"actionApplication", "Application", "Sort the tree by the type of entry.",
     RirizMainQt::E_SortTree, 0},
    {"actionAlphabetical", "Alpha&betical", "Sort the tree alphabetically.",
     RirizMainQt::E_SortTree, 1},
    {"actionChronological", "&Chronological", "Sort the tree by date.", RirizMainQt::E_SortTree, 2},
    {"actionDue", "&Due", "Sort the tree by due date.", RirizMainQt::E_SortTree, 4},
    {"actionPriority", "&Priority", "Sort the tree by priority.", RirizMainQt::E_SortTree, 5},
    {"actionSortDayTime", "Time", "Sort the day view by time.", RirizMainQt::E_SortDay, 2},
    {"actionSortDayType", "Type", "Sort the day view by entry type.", RirizMainQt::E_SortDay, 0},
    {"actionSummaryDue", "Due", nullptr, RirizMainQt::E_SortSummary, 2},
    {"actionSummaryApplication", "Application", nullptr, RirizMainQt::E_SortSummary, 0},
    {"actionSummaryPriority", "Priority", nullptr, RirizMainQt::E_SortSummary, 5},
};

} // namespace

void RirizMainQt::build_sort_menus()
{
    auto* view = findChild<QMenu*>("menuView");
    if (view == nullptr) {
        // Without a View menu m_sortActions stays empty, and set_sort_toggles then has nothing to
        // mark.
        return;
    }
    view->addSeparator();
    QMenu* tree = view->addMenu("&Sort Tree By");
    tree->setObjectName("menuSortTreeBy");
    QMenu* day = view->addMenu("Sort Day By");
    day->setObjectName("menuSortDayBy");
    QMenu* summary = view->addMenu("Sort Summary By");
    summary->setObjectName("menuSortSummaryBy");
    for (const SortAction& s : C_SortActions) {
        QMenu* menu = s.group == E_SortTree ? tree : s.group == E_SortDay ? day : summary;
        QAction* action = menu->addAction(s.text);
        action->setObjectName(s.name);
        action->setCheckable(true);
        if (s.tip != nullptr) {
            action->setToolTip(QString::fromUtf8(s.tip));
            action->setStatusTip(QString::fromUtf8(s.tip));
        }
        // Appended in table order, which set_sort_toggles relies on. A second run of this method
        // would make the list longer than the table.
        m_sortActions.push_back(action);
        const E_SortGroup group = s.group;
        const int value = s.value;
        connect(action, &QAction::triggered, this, [this, group, value] { sort_by(group, value); });
    }
}

void RirizMainQt::sort_by(E_SortGroup group, int value)
{
    if (group == E_SortTree) {
        m_ririz.set_sortorder(value);
    } else if (group == E_SortDay) {
        m_ririz.edit_settings().set_daysortorder(value);
    } else {
        m_ririz.edit_settings().set_summarysortorder(value);
    }
    // Qt flips a checkable action's mark on each click, so picking the order already in use would
    // clear it. Marking from the stored values puts it back and clears the order used before.
    set_sort_toggles();
    omhandle_error(update_display(), 2);
}

void RirizMainQt::set_sort_toggles()
{
    const RirizSettings& settings = m_ririz.get_settings();
    // Indexed by E_SortGroup, so the entries must follow the enum: tree, day, summary.
    const int stored[] = {settings.get_sortorder(), settings.get_daysortorder(),
                          settings.get_summarysortorder()};
    std::size_t i = 0;
    for (QAction* action : m_sortActions) {
        const SortAction& s = C_SortActions[i++];
        // Marking runs nothing: the handlers listen to triggered only.
        const QSignalBlocker quiet(action);
        // With a stored tree order of 4, Due is checked and the other tree actions are cleared. A
        // stored value that no row of its group has leaves that group without a mark.
        action->setChecked(stored[s.group] == s.value);
    }
}
