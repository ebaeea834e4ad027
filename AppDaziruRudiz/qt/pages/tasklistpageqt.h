// The base of the planner's tabs built around a task list (the summary, the
// planning page): they pass the list's requests on to the main window as
// their own signals.
#pragma once

#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QWidget>

class TaskListQt;

class TaskListPageQt : public QWidget
{
    Q_OBJECT
public:
    explicit TaskListPageQt(QWidget* parent = nullptr);

Q_SIGNALS:
    void selected(const OmIdList& selected);
    void display_selected();
    void context_menu(int id, const QPoint& pos, QWidget* widget);
    void edit(int id);
    void refresh();
    void create_child_id(OmId id);

public Q_SLOTS:
    virtual void list_selection(const OmIdList& ids);
    void context_requested(int id, const QPoint& pos, QWidget* widget);
    void edit_item(int id);
    void do_refresh();

protected:
    // The list's requests reach the slots above, once however often called.
    void pass_on(TaskListQt* list);
};
