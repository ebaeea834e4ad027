// The list and tree of every screen: rows keyed by an object id, refills
// that keep the user's selection, expansion and scroll position, column
// sizing through a column layout, stored column widths and CSV export.
#pragma once

#include "LibGui/base/omcolumnspec.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QTreeWidget>

#include <iosfwd>
#include <string>
#include <vector>

class OmTreeWidgetQt : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OmTreeWidgetQt(QWidget* parent = nullptr);
    ~OmTreeWidgetQt() override;

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool all);

    // Rows: up to eight column texts; selected from m_selected when not given.
    QTreeWidgetItem* add(const OmId& id, bool selected, const std::vector<std::string>& texts);
    QTreeWidgetItem* add(const OmId& id, const std::vector<std::string>& texts);
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const OmId& id, bool selected,
                         const std::vector<std::string>& texts);
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const OmId& id,
                         const std::vector<std::string>& texts);
    void fill_item(QTreeWidgetItem* row, const OmId& id, bool selected,
                   const std::vector<std::string>& texts);
    OmId get_item_id(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* get_item(const OmId& id) const;
    std::vector<QTreeWidgetItem*> get_all_items() const;
    void get_child_items(std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* row) const;
    OmIdList get_ids() const;
    void set_expanded(const OmId& id, bool expanded);

    // Refill: start_refill, add every row again, complete_refill.
    int start_refill();
    int complete_refill();
    int resize_columns();
    int contents_height() const;
    int item_height(QTreeWidgetItem* row) const;
    int item_depth(QTreeWidgetItem& row) const;
    int store_columns();
    int restore_columns();
    // The settings tag of the column widths: window.list.columns.
    std::string columns_tag() const;

    // Writes the rows to a CSV file; a file that cannot be written fully is
    // a user warning and the value is returned.
    int write_csv(const std::string& file_name);
    int write_item(QTreeWidgetItem& row, std::ostream& out, std::vector<std::string>& path);

    OmIdList m_selected;
    OmIdList m_expanded;
    OmColumnSpec m_colSpec{OmColumnSpec::E_KeepWidth, -1};

Q_SIGNALS:
    void idActivated(const OmId& id);
    void idSelected(const OmId& id);

public Q_SLOTS:
    void confirm_export_csv(const std::string& file_name);
    void item_activated(QTreeWidgetItem* row);
    void item_expanded(QTreeWidgetItem* row);
    void item_collapsed(QTreeWidgetItem* row);
    void selection_changed();

private:
    int m_hscrollPos = 0;
    int m_vscrollPos = 0;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_refilling = false;
    QTreeWidgetItem* m_firstSelected = nullptr;
};
