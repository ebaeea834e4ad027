// The task tree of the planner: one row per entry of a project with a
// chosen list of display columns. A fill makes the rows from the project
// (rows on show for the same entries in the same places take the values
// that changed) unless nothing they are made from
// moved since the last one, keeps expansion and selection, and fills the
// children of a row only while it is expanded. Rows the program opened to
// reveal a selection are remembered apart from those the user opened.
#pragma once

#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibObject/object/omidlist.h"

#include <QFont>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <unordered_map>
#include <vector>

template <class T> class OmPtrArray;
class QTimer;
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
    // The fills that found nothing moved since the last one and left the
    // rows without making them.
    int get_skipped_fills() const { return m_skipped; }
    const OmIdList& get_system_expanded() const { return m_systemExpanded; }
    // Rows off screen whose values a fill in place left to later turns; the
    // rows scrolled into view take theirs at once.
    bool has_pending_rows() const { return !m_pending.empty(); }
    // The fills that left rows to later turns.
    int get_left_fills() const { return m_leftFills; }
    // Gives every row left to later turns its values now.
    void complete_rows();

protected:
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    // After the user expanded a row (queued): the owner fills the tree again.
    void refreshDisplay();

private:
    // Gives the Title column the width the other columns leave, and never
    // less than its contents.
    void fit_title();

    // What the rows are made from besides the entries themselves. When it
    // is all as at the last fill, and nothing touched the tree since, a
    // fill would make the rows on show again.
    struct Inputs {
        const Zizev* project = nullptr;
        const RirizQtData* data = nullptr;
        long stamps = -1; // the last change stamp drawn in the process
        long structure = -1;
        long display = -1; // the project's worked-out values
        long locks = -1;
        long locale = -1;
        std::int64_t seconds = -1; // the clock
        int user = -1;
        int sortorder = -1;
        OmIdList selected;
        OmIdList expanded;
        OmIdList cut;
        std::vector<int> columns;
        // Whether rows made now would be those made at `last`. As the
        // project's own pass, values that follow the clock are taken to
        // turn on whole minutes only.
        bool still(const Inputs& last) const;
    };
    // False when the rows may change without any of the inputs moving (a
    // work session runs, an object is being edited).
    bool inputs_of(const Zizev& ririz, const RirizQtData& data, Inputs& out) const;
    // The tree as its last fill left it: columns, widths, size, sorting,
    // font and the number of rows.
    bool layout_kept() const;
    // The same columns, sorting, font and number of rows as the last fill.
    bool rows_laid_as_filled() const;
    // The size, window width and column widths the last fill left.
    bool sized_as_filled() const;
    // A row on show and the entry a fill would make it for.
    struct Shown {
        QTreeWidgetItem* row;
        const RirizEntry* entry;
        OmId id;
    };
    // True when the tree, with the columns of its last fill, holds a row
    // for each entry a fill would show, in its place and with
    // nothing set that a fill does not set; shown lists them in visiting
    // order.
    bool rows_on_show(const OmPtrArray<RirizEntry>& top, std::vector<Shown>& shown) const;
    // The selection, expansion and current row a fill would give the rows.
    bool states_as_filled(const std::vector<Shown>& shown) const;
    // Sets the cells a fill gives the entry's row (texts, icons, alignment,
    // colours, font, child indicator), each only where it differs; true
    // when something changed.
    bool put_cells(QTreeWidgetItem& row, const RirizEntry& entry, const Zizev& ririz,
                   const RirizQtData& data) const;
    // Brings the first selected row into view when a fill was asked to.
    void scroll_to_selected();
    // The live children of an entry, in display order.
    void shown_children(const RirizEntry& entry, OmPtrArray<RirizEntry>& children) const;
    void note_filled(const Inputs* inputs);
    void note_widths();
    // The rows left to later turns: each is given its values by a slice,
    // or at once when it comes into view. Their entries are looked up
    // again by id; a change of the tree or of the project's structure
    // meanwhile drops them and asks for a fill.
    struct Pending {
        QTreeWidgetItem* row;
        OmId id;
    };
    void leave_rows(const std::vector<Shown>& shown, std::size_t first, std::size_t last);
    void drop_pending();
    bool pending_valid() const;
    // Puts the cells of pending row n; false when its entry is gone.
    bool put_pending(std::size_t n);
    void put_slice();
    // Puts pending rows for up to budget nanoseconds (all, when negative).
    void put_rows(qint64 budget);
    void put_in_view();
    void end_pending();
    void abandon_pending();
    std::vector<Pending> m_pending;
    std::vector<char> m_pendingDone;
    std::unordered_map<const QTreeWidgetItem*, std::size_t> m_pendingAt;
    std::size_t m_pendingNext = 0;
    const Zizev* m_pendingProject = nullptr;
    const RirizQtData* m_pendingData = nullptr;
    long m_pendingStructure = -1;
    bool m_pendingChanged = false;
    int m_leftFills = 0;
    QTimer* m_sliceTimer = nullptr;
    // Anything that changes the rows, their states or the current row
    // outside a fill marks the tree touched.
    void watch_changes();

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
        int top = 0;
        bool hasInputs = false;
        Inputs inputs;
    } m_filled;
    bool m_touched = true;
    // The rows' own values, their number or the columns changed outside a
    // fill.
    bool m_rowsTouched = true;
    const QItemSelectionModel* m_watched = nullptr;
    // Cut when this part of the tree goes: the base classes' destructors
    // still change the rows and the selection.
    std::vector<QMetaObject::Connection> m_watches;
    int m_skipped = 0;
    OmIdList m_systemExpanded;
    std::vector<int> m_column;
};
