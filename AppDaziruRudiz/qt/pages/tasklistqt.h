// A five-column list of one entry set: the groups the summary and planning
// pages build, as header rows with their entries and totals below. The list
// reads nothing of the project beyond the set's entries; the page that holds
// it mirrors the window's selection into it and follows its signals.
#pragma once

#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QWidget>

#include <iosfwd>
#include <string>

class EntrySet;
class OmDateSlot;
class OmTreeWidgetQt;
class QTreeWidgetItem;
class QVBoxLayout;
class RirizQtData;
class Zizev;

class TaskListQt : public QWidget
{
    Q_OBJECT
public:
    explicit TaskListQt(QWidget* parent = nullptr);
    ~TaskListQt() override;
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The header of the first column from the next update on.
    int initialise(const std::string& title);
    // Refills the list from the set; durations shows the Duration column.
    // An empty set hides the list and leaves its rows.
    int update(const Zizev& ririz, const RirizQtData& data, const EntrySet& set,
               const OmDateSlot& slot, int user, bool durations);
    int display_set(const Zizev& ririz, const RirizQtData& data, const EntrySet& set,
                    const OmDateSlot& slot, int user, QTreeWidgetItem* parent);
    // Mirrors a selection made elsewhere into the rows, without signals.
    void set_selected(const OmIdList& ids);
    OmTreeWidgetQt* get_tree() const { return taskList; }
    const OmIdList& get_selected() const { return m_selected; }

Q_SIGNALS:
    void selected(const OmIdList& ids);
    void display_selected();
    void context_menu(int id, const QPoint& pos, QWidget* widget);
    void edit(int id);
    void refresh();

public Q_SLOTS:
    void selection_changed();
    void item_activated(const OmId& id);
    void context_requested(const QPoint& pos);

private:
    class RowMemo;
    int fill_set(const RirizQtData& data, const EntrySet& set, QTreeWidgetItem* parent,
                 RowMemo& memo);

    QVBoxLayout* verticalLayout = nullptr;
    OmTreeWidgetQt* taskList = nullptr;
    std::string m_title;
    OmIdList m_selected;
};

std::ostream& operator<<(std::ostream& os, const TaskListQt& list);
