// The task tree of the planner: one row per entry of a project with a
// chosen list of display columns. Every fill makes the rows from the
// project (kept on show when they show the same), keeps expansion and
// selection, and fills the children of a row only while it is expanded.
// Rows the program opened to reveal a selection are remembered apart from
// those the user opened.
#pragma once

#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <QFont>
#include <QSize>

#include <iosfwd>
#include <vector>

class RirizEntry;
class RirizQtData;
class Zizev;

class RirizTreeQt : public OmTreeWidgetQt
{
    Q_OBJECT
public:
    explicit RirizTreeQt(QWidget* parent = nullptr);
    ~RirizTreeQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    // Appends a display column number (0 to 8); with clear the list is
    // emptied first.
    void add_column(int column, bool clear);
    void setup_columns();
    // selected, when given, replaces the selection before the rows are built.
    int fill_tree(const Zizev& ririz, const RirizQtData& data, const OmIdList* selected);
    // Makes the row of an entry, and those of its children while it is
    // expanded, apart from the tree; made lists each row in visiting order.
    struct Made {
        QTreeWidgetItem* row;
        OmId id;
    };
    QTreeWidgetItem* make_row(const RirizEntry& entry, const Zizev& ririz, const RirizQtData& data,
                              std::vector<Made>& made);
    // Takes effect at the next fill.
    void set_system_expanded(const OmId& id, bool expand);
    // system_only: closes only the rows the program opened; else every row.
    void clear_expanded(bool system_only);
    void set_scroll_selected() { m_scrollSelected = true; }

    const std::vector<int>& get_columns() const { return m_column; }
    const OmIdList& get_system_expanded() const { return m_systemExpanded; }

protected:
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    // After the user expanded a row (queued): the owner fills the tree again.
    void refreshDisplay();

private:
    // Gives the Title column the width the other columns leave, and never
    // less than its contents.
    void fit_title();

    // True when the tree shows just the rows made, with the selection,
    // expansion and current row a fill would give them, at the size and
    // column widths of its last fill.
    bool shows_already(const QList<QTreeWidgetItem*>& top, const std::vector<Made>& made) const;
    void note_filled();

    bool m_scrollSelected = false;
    // What the last fill left besides its rows.
    struct Filled {
        bool valid = false;
        std::vector<int> columns;
        std::vector<int> widths;
        std::vector<bool> hidden;
        QSize size;
        int windowWidth = 0;
        QFont font;
    } m_filled;
    OmIdList m_systemExpanded;
    std::vector<int> m_column;
};
