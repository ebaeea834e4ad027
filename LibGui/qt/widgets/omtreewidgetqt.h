// The list and tree of every screen: rows keyed by an object id, plain,
// multi-select and tick-list modes, the selection as a list of ids, a row
// menu, refills that keep the user's selection, expansion, ticks and scroll
// position, column sizing, stored column widths and CSV export.
#pragma once

#include "LibGui/qt/framework/omgesturehandlerqt.h"
#include "omidlookup.h"
#include "omlistmenuqt.h"

#include "LibGui/base/omcolumnspec.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QTimer>
#include <QTreeWidget>

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmButtonQt;
class OmIdString;
class QMenu;

class OmTreeWidgetQt : public QTreeWidget, public OmGestureHandlerQt
{
    Q_OBJECT
public:
    using string = std::string;
    // 0 plain, 1 multi-select (temporary), 2 tick list.
    using TreeMode = int;

    explicit OmTreeWidgetQt(QWidget* parent = nullptr);
    ~OmTreeWidgetQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    bool handle_swipe(const OmSwipeGesture& swipe) override;
    void set_defaults(bool all);
    void setup_scrollbars(bool all);

    // Rows: up to eight column texts; selected from m_selected when not given.
    QTreeWidgetItem* add(const OmId& id, bool selected, const std::vector<string>& texts);
    QTreeWidgetItem* add(const OmId& id, const std::vector<string>& texts);
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const OmId& id, bool selected,
                         const std::vector<string>& texts);
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const OmId& id, const std::vector<string>& texts);
    void fill_item(QTreeWidgetItem* row, const OmId& id, bool selected,
                   const std::vector<string>& texts);
    // The same with texts shown as they are (never taken for an icon).
    void fill_item(QTreeWidgetItem* row, const OmId& id, bool selected, const QString* texts,
                   int count);
    // A text ":...png" sets the column's icon; any other text its display text.
    int set_text(QTreeWidgetItem* item, int column, const string& text);
    OmId get_item_id(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* get_item(const OmId& id) const;
    std::vector<QTreeWidgetItem*> get_all_items() const;
    void get_child_items(std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* row) const;
    OmIdList get_ids() const;
    void set_expanded(const OmId& id, bool expanded);

    // Modes, ticks and selection.
    void set_mode(TreeMode mode, int column);
    TreeMode get_mode() const { return m_mode; }
    int get_mode_column() const { return m_modeColumn; }
    void set_mode_image(QTreeWidgetItem* item, const OmId& id);
    void set_mode_images();
    void update_selection();
    void clear_selection();
    bool did_selection_change() const { return !(m_selected == m_lastSelected); }
    void set_select_arrow(bool on) { m_selectArrow = on; }
    bool is_scrolling() const { return false; }
    int multiselect_buttons(OmButtonBoxQt& box);
    void handle_select_buttons();
    void add_menu(bool del, bool edit, bool ellipsis);
    OmListMenuQt& get_list_menu() { return m_listMenu; }

    // Refill: start_refill, add every row again, complete_refill.
    int start_refill();
    // The same, but the top-level rows are handed to the caller (out of the
    // tree, children and all) instead of deleted, so that a screen can fill
    // them again.
    int start_refill(QList<QTreeWidgetItem*>& taken);
    int complete_refill();
    int load(const OmIdString& rows);
    int resize_columns();
    int contents_height() const;
    int item_height(QTreeWidgetItem* row) const;
    int item_width(QTreeWidgetItem* row, int column, int depth) const;
    int item_depth(QTreeWidgetItem& row) const;
    int store_columns();
    int restore_columns();
    // The settings tag of the column widths: window.list.columns.
    string columns_tag() const;

    // Asks for a file and exports the rows to it as CSV.
    int export_csv();
    // Writes the rows to a CSV file; a file that cannot be written fully is
    // a user warning and the value is returned.
    int write_csv(const string& file_name);
    int write_item(QTreeWidgetItem& row, std::ostream& out, std::vector<string>& path);

    OmIdList m_selected;
    OmIdList m_lastSelected;
    OmIdList m_expanded;
    OmIdList m_ticked;
    OmColumnSpec m_colSpec{OmColumnSpec::E_KeepWidth, -1};

    static const char* const C_IdProp;
    static const char* const C_SeqProp;

Q_SIGNALS:
    void idSelected();
    void displaySelected();
    void idActivated(const OmId& id);
    void idColSelected(int column);
    void swipe_left();
    void swipe_right();
    void delete_item();
    void edit_item();
    void ellipsis_item();
    void menu_item(QMenu& menu);
    void mode_changed();
    void tick_changed();
    void id_ticked(const OmId& id, bool ticked);

public Q_SLOTS:
    void confirm_export_csv(const string& fileName);
    void item_clicked(QTreeWidgetItem* item, int column);
    void item_activated(QTreeWidgetItem* row);
    void item_expanded(QTreeWidgetItem* row);
    void item_collapsed(QTreeWidgetItem* row);
    void selection_changed();
    void context_requested(const QPoint& pos);
    void delete_pressed();
    void edit_pressed();
    void ellipsis_pressed();
    void multiselect_pressed();
    void selectcancel_pressed();
    void selectall_pressed();

    // Each layout first settles whether rows are of one height, so rows
    // added one by one or a delegate set later get their heights too.
    void doItemsLayout() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rows of one height unless a delegate of the tree asks for rows as
    // tall as their cells (wrapped rich text).
    void fit_row_heights();
    void multi_row_step(const OmId& id);
    void tick_press(QTreeWidgetItem* item, const OmId& id);
    void set_tick(const OmId& id, bool on);
    bool is_ticked(const OmId& id);
    // Sets a range of rows between the two anchors (or from one anchor on).
    void tick_range(QTreeWidgetItem* first, QTreeWidgetItem* second, bool on);
    int begin_refill(QList<QTreeWidgetItem*>* taken);

    OmListMenuQt m_listMenu;
    TreeMode m_mode = 0;
    int m_modeColumn = -1;
    bool m_allTicked = false;
    bool m_selectArrow = false;
    bool m_arrowMoved = false;
    QTreeWidgetItem* m_tickAnchor = nullptr;
    QTreeWidgetItem* m_prevTickAnchor = nullptr;
    OmButtonQt* m_multiSelectButton = nullptr;
    OmButtonQt* m_selectCancelButton = nullptr;
    OmButtonQt* m_selectAllButton = nullptr;
    QTimer m_scrollTimer;
    int m_hscrollPos = 0;
    int m_vscrollPos = 0;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_refilling = false;
    // Ticks by id number while a refill runs, so each row's lookup costs
    // the same however many rows are ticked.
    OmIdLookup m_tickLookup;
};

std::ostream& operator<<(std::ostream& os, const OmTreeWidgetQt& tree);
