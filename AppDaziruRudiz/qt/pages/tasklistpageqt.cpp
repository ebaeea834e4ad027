/*
 * Relays a task list's signals as the page's own: pass_on connects them to slots that emit the
 * matching signal. list_selection is virtual, so a derived page can act on the ids before passing
 * them on.
 */
#include "tasklistpageqt.h"
#include "tasklistqt.h"

TaskListPageQt::TaskListPageQt(QWidget* parent) : QWidget(parent) {}

void TaskListPageQt::pass_on(TaskListQt* list)
{
    // Qt refuses an identical second connection, so calling initialise again does not make one
    // click arrive twice.
    connect(list, &TaskListQt::selected, this, &TaskListPageQt::list_selection,
            Qt::UniqueConnection);
    connect(list, &TaskListQt::display_selected, this, &TaskListPageQt::display_selected,
            Qt::UniqueConnection);
    connect(list, &TaskListQt::context_menu, this, &TaskListPageQt::context_requested,
            Qt::UniqueConnection);
    connect(list, &TaskListQt::edit, this, &TaskListPageQt::edit_item, Qt::UniqueConnection);
    connect(list, &TaskListQt::refresh, this, &TaskListPageQt::do_refresh, Qt::UniqueConnection);
}

void TaskListPageQt::list_selection(const OmIdList& ids)
{
    Q_EMIT selected(ids);
}

void TaskListPageQt::context_requested(int id, const QPoint& pos, QWidget* widget)
{
    Q_EMIT context_menu(id, pos, widget);
}

void TaskListPageQt::edit_item(int id)
{
    Q_EMIT edit(id);
}

void TaskListPageQt::do_refresh()
{
    Q_EMIT refresh();
}
