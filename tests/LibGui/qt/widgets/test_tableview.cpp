// The model view of large tables: cells read from the table on demand,
// the first fill in the table's order, a stable byte-wise sort by the header
// that keeps the selection on its rows and survives a refill, the caller's
// selection by id, and a table that shrank under the view.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "LibGui/qt/widgets/omtablemodelqt.h"
#include "LibGui/qt/widgets/omtableviewqt.h"

#include <QBrush>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

using guitest::GuiFixture;

namespace
{

// Colour parts run from 0 to 100 rather than to 255: the (100, 0, 0, 100) given to the hours cells
// below is expected back from the model as QColor(255, 0, 0).
const OmColour C_White(100, 100, 100, 100);

// Rows of name and hours, each cell's id naming its row and column.
OmTable make_view_table(const std::vector<std::pair<std::string, std::string>>& rows)
{
    OmTable t;
    // The table takes the column before the row, here and in set_entry, while the view's
    // get_value, get_id and select_cell take the row first.
    t.set_size(2, static_cast<int>(rows.size()));
    // Header ids carry -1 as their row, so they cannot be mistaken for the id of a cell, whose row
    // counts from 0.
    t.set_column_header(OmTableEntry("Name", OmId(-1, 0, -1), C_White, 0), 0);
    t.set_column_header(OmTableEntry("Hours", OmId(-1, 1, -1), C_White, 0), 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        t.set_row_header(OmTableEntry("r" + std::to_string(r), OmId(r), C_White, 0), r);
        t.set_entry(OmTableEntry(rows[r].first, OmId(r, 0, -1), C_White, 0), 0, r);
        // Only the hours cells are red, so a background read from the wrong column shows up in the
        // test of the roles.
        t.set_entry(OmTableEntry(rows[r].second, OmId(r, 1, -1), OmColour(100, 0, 0, 100), 0), 1,
                    r);
    }
    return t;
}

// Reads one column from top to bottom as the view shows it, so the result follows the current sort
// and not the order of the table.
std::vector<std::string> column(const OmTableViewQt& view, int c)
{
    std::vector<std::string> texts;
    for (int r = 0; r < view.rowCount(); ++r) {
        texts.push_back(view.get_value(r, c));
    }
    return texts;
}

// The window is a plain member and the view its child, so the view outlives the tables that are
// local to a test body. TearDown therefore has to part the view from its table before the window
// goes.
class TableViewTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        auto* layout = new QVBoxLayout(&m_window);
        m_view = new OmTableViewQt(&m_window);
        m_view->setSortingEnabled(true);
        layout->addWidget(m_view);
        m_window.resize(400, 300);
    }
    // The tables of the tests die first.
    void TearDown() override
    {
        // Cells are read from the table on demand, so a late repaint would reach into a destroyed
        // table if the view still held on to it. Afterwards the view has to report no rows at all.
        m_view->forget_table();
        EXPECT_EQ(m_view->rowCount(), 0);
        GuiFixture::TearDown();
    }
    QWidget m_window;
    OmTableViewQt* m_view = nullptr;
};

TEST_F(TableViewTest, CellsHeadersAndFlagsComeFromTheTable)
{
    const OmTable table = make_view_table({{"Plan", "5"}, {"Build", "30"}});
    // The last two arguments are read-only and selectable: true, true gives cells that can be
    // selected but not edited, as the flags below show.
    ASSERT_EQ(m_view->populate(table, OmIdList(), true, true), OmErrC_ok);
    const QAbstractItemModel& model = *m_view->model();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Build");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Hours");
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "r1");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    // The id travels through the UserRole as a QLine, and from_qline turns it back into an OmId.
    EXPECT_EQ(OmId::from_qline(model.data(model.index(1, 1), Qt::UserRole).toLine()),
              OmId(1, 1, -1));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(m_view->get_id(1, 0), OmId(1, 0, -1));
    // A position outside the table gives the empty id, and an empty text from get_value, instead
    // of failing.
    EXPECT_EQ(m_view->get_id(9, 9), OmId(-1, -1, -1));
    EXPECT_EQ(m_view->get_value(9, 0), "");

    // This view is declared after the table and so is destroyed before it, which is why it needs
    // no forget_table.
    OmTableViewQt fixed;
    fixed.populate(table, OmIdList(), false, false);
    // The whole flag set is compared, so a cell that is neither read-only nor selectable may be
    // editable and nothing else.
    EXPECT_EQ(fixed.model()->flags(fixed.model()->index(0, 0)), Qt::ItemFlags(Qt::ItemIsEditable));
}

TEST_F(TableViewTest, FirstFillKeepsTheTableOrderAndSortsAreStableByBytes)
{
    // The hours number the rows from 1 in table order, so reading column 1 after a sort spells out
    // which row went where.
    const OmTable table =
        make_view_table({{"b", "1"}, {"a", "2"}, {"B", "3"}, {"a", "4"}, {"\xc3\xa9", "5"}});
    m_view->populate(table, OmIdList(), true, true);
    // Sorting is switched on in the fixture, yet a first fill must not sort anything by itself.
    EXPECT_EQ(column(*m_view, 1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // Descending is not ascending read backwards. Backwards, 3 2 4 1 5 would be 5 1 4 2 3, but the
    // two rows named "a" (2 and 4) keep their table order, which gives 5 1 2 4 3.
    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<std::string> hours;
    } cases[] = {
        // Equal names keep their order both ways; bytes put "B" before "a"
        // and the accented letter last.
        {0, Qt::AscendingOrder, {"3", "2", "4", "1", "5"}},
        {0, Qt::DescendingOrder, {"5", "1", "2", "4", "3"}},
        {-1, Qt::AscendingOrder, {"1", "2", "3", "4", "5"}},
    };
    // The cases run on one view in turn, so the last one, column -1, has to bring back the table's
    // order from a descending sort.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.order);
        m_view->table_model()->sort(c.column, c.order);
        EXPECT_EQ(column(*m_view, 1), c.hours);
        for (int r = 0; r < m_view->rowCount(); ++r) {
            // table_row and view_row must undo each other. After the ascending sort view row 0
            // shows table row 2, so view_row(2) is 0 and the id of the cell still names row 2.
            const int row = m_view->table_model()->table_row(r);
            EXPECT_EQ(m_view->table_model()->view_row(row), r);
            EXPECT_EQ(m_view->get_id(r, 0).m_id, row);
        }
    }
}

TEST_F(TableViewTest, SortByHeaderKeepsTheSelectionAndSurvivesRefill)
{
    // The click further down needs a header that has been laid out, hence the shown window.
    m_window.show();
    const OmTable table = make_view_table({{"Plan", "5"}, {"Build", "30"}, {"Test", "12"}});
    m_view->populate(table, OmIdList(), true, true);
    // The spy starts after the fill, so it counts only the selection made by the next call.
    QSignalSpy changed(m_view, &OmTableViewQt::itemSelectionChanged);
    m_view->select_cell(0, 1, true);
    EXPECT_EQ(changed.count(), 1);
    const QPoint hours(m_view->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(m_view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      hours);
    // The test does not fix which way the first click sorts; it takes the direction from the
    // indicator and picks the expected order by it.
    const Qt::SortOrder order = m_view->horizontalHeader()->sortIndicatorOrder();
    // Hours are text: "12" < "30" < "5" ascending.
    const std::vector<std::string> sorted = order == Qt::AscendingOrder
                                                ? std::vector<std::string>{"Test", "Build", "Plan"}
                                                : std::vector<std::string>{"Plan", "Build", "Test"};
    EXPECT_EQ(column(*m_view, 0), sorted);
    // The selected cell moved with its row.
    ASSERT_EQ(m_view->selected_ids().size(), 1U);
    // The id names the table row and not the view row, so it stays (0, 1) wherever the sort has
    // put "Plan".
    EXPECT_EQ(m_view->selected_ids()[0], OmId(0, 1, -1));

    // A refill keeps the sort and shows the caller's selection, silently.
    changed.clear();
    OmIdList selected;
    // A column of -1 stands for the whole row, so this one id selects both cells of "Test" and
    // selected_ids returns two entries.
    selected.add(OmId(2, -1, -1));
    m_view->populate(table, selected, true, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_view->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(column(*m_view, 0), sorted);
    const int testRow = m_view->table_model()->view_row(2);
    EXPECT_TRUE(m_view->selectionModel()->isSelected(m_view->model()->index(testRow, 0)));
    EXPECT_TRUE(m_view->selectionModel()->isSelected(m_view->model()->index(testRow, 1)));
    EXPECT_EQ(m_view->selected_ids().size(), 2U);
    guitest::save_screenshot(m_window, "tableview");
}

TEST_F(TableViewTest, SelectionByIdAndColumn)
{
    const OmTable table = make_view_table({{"Plan", "5"}, {"Build", "30"}, {"Test", "12"}});
    OmIdList selected;
    selected.add(OmId(1, 1, -1));
    // No row has this id; it is passed over and only the cell (1, 1) ends up selected.
    selected.add(OmId(7, -1, -1));
    m_view->populate(table, selected, true, true);
    const std::vector<OmId> ids = m_view->selected_ids();
    ASSERT_EQ(ids.size(), 1U);
    EXPECT_EQ(ids[0], OmId(1, 1, -1));
    // Not selectable: nothing is selected.
    m_view->populate(table, selected, true, false);
    EXPECT_TRUE(m_view->selected_ids().empty());
}

TEST_F(TableViewTest, ATableThatShrankReadsAsItsFirstCellUntilShownAgain)
{
    m_window.show();
    OmTable table = make_view_table({{"Plan", "5"}, {"Build", "30"}, {"Test", "12"}});
    m_view->populate(table, OmIdList(), true, true);
    // The view is not told of this change and still counts three rows when it next paints.
    table.clear();
    // repaint() paints at once, where update() would only queue it, so the reads of the vanished
    // rows take place before the next check.
    m_view->viewport()->repaint();
    EXPECT_EQ(m_view->get_value(2, 0), table.get_entry(0, 0).get_text());
    m_view->populate(table, OmIdList(), true, true);
    // The count is compared with the table's own, so the test does not depend on the size that
    // clear() leaves behind.
    EXPECT_EQ(m_view->rowCount(), table.get_rows());
}

} // namespace
