// The tree widget: refills keep the user's selection, expansion, scroll
// position and sort order; column sizing; stored column widths; CSV export
// against golden files that read back to the same cells.
//
// Golden files are in tests/data/gui/tree_*.csv. To regenerate them after a
// deliberate format change, run this test program with OM_REGENERATE_GOLDEN=1
// set, and check the differences before committing them.
#include "LibGui/qt/guifixture.h"

#include "LibCore/param/omparam.h"
#include "LibCore/textstr/format.h"
#include "LibGui/qt/modaldriver.h"
#include "LibGui/qt/widgets/omhtmldelegateqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "tests/common/omtestutil.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

using guitest::GuiFixture;

namespace
{

using Cells = std::vector<std::vector<std::string>>;

std::string read_tree_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Cells read_cells(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Cells cells;
    while (in) {
        std::vector<std::string> fields = om_read_csv(in);
        if (fields.empty()) {
            continue;
        }
        // Every line ends with a comma: its empty last field is not a cell.
        if (!fields.empty() && fields.back().empty()) {
            fields.pop_back();
        }
        cells.push_back(fields);
    }
    return cells;
}

class TreeTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_window.setObjectName("MainWindow");
        auto* layout = new QVBoxLayout(&m_window);
        m_tree = new OmTreeWidgetQt(&m_window);
        m_tree->setObjectName("taskList");
        m_tree->setColumnCount(3);
        m_tree->setHeaderLabels({"Name", "Start", "Notes"});
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        layout->addWidget(m_tree);
        m_window.resize(500, 300);
    }

    // Parents 1..n, each with two children 1000+2i and 1001+2i.
    void fill(int n)
    {
        m_tree->start_refill();
        for (int i = 1; i <= n; ++i) {
            QTreeWidgetItem* p =
                m_tree->add(OmId(i), {"Task " + std::to_string(i), std::to_string(100 - i), ""});
            m_tree->add(p, OmId(1000 + 2 * i), {"Sub a" + std::to_string(i), "", ""});
            m_tree->add(p, OmId(1001 + 2 * i), {"Sub b" + std::to_string(i), "", ""});
        }
        ASSERT_EQ(m_tree->complete_refill(), OmErrC_ok);
    }

    std::vector<int> selected_ids() const
    {
        std::vector<int> ids;
        for (QTreeWidgetItem* row : m_tree->get_all_items()) {
            if (row->isSelected()) {
                ids.push_back(m_tree->get_item_id(row).m_id);
            }
        }
        return ids;
    }

    void check_golden(const std::string& name, const Cells& cells)
    {
        const std::string out = temp_path(name);
        ASSERT_EQ(m_tree->write_csv(out), OmErrC_ok);
        const std::string golden = omtest::data_path("gui").toStdString() + "/" + name;
        if (std::getenv("OM_REGENERATE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << read_tree_file(out);
        }
        EXPECT_EQ(read_tree_file(out), read_tree_file(golden)) << name;
        EXPECT_EQ(read_cells(out), cells) << name << " reads back to the same cells";
    }

    QWidget m_window;
    OmTreeWidgetQt* m_tree = nullptr;
};

TEST_F(TreeTest, RefillKeepsSelectionExpansionAndScroll)
{
    m_window.show();
    fill(60);
    // The user selects two rows and expands one, by mouse and keyboard.
    QTreeWidgetItem* r3 = m_tree->get_item(OmId(3));
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_tree->visualItemRect(r3).center());
    QTest::keyClick(m_tree, Qt::Key_Right);
    EXPECT_TRUE(r3->isExpanded());
    QTreeWidgetItem* r5 = m_tree->get_item(OmId(5));
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      m_tree->visualItemRect(r5).center());
    EXPECT_EQ(selected_ids(), (std::vector<int>{3, 5}));
    m_tree->verticalScrollBar()->setValue(10);
    const int scroll = m_tree->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    fill(60);
    EXPECT_EQ(selected_ids(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(m_tree->get_item(OmId(3))->isExpanded());
    EXPECT_FALSE(m_tree->get_item(OmId(4))->isExpanded());
    EXPECT_EQ(m_tree->verticalScrollBar()->value(), scroll);
    EXPECT_NE(m_tree->currentItem(), nullptr);

    // Collapsing is remembered too; a vanished row leaves the selection as is.
    QTest::keyClick(m_tree, Qt::Key_Left);
    fill(4);
    EXPECT_EQ(selected_ids(), (std::vector<int>{3}));
}

// A refill may hand its old rows to the screen instead of deleting them:
// they leave the tree unselected with their children, without a signal,
// and the scroll position is still the one before the refill.
TEST_F(TreeTest, ARefillCanHandItsRowsOver)
{
    m_window.show();
    fill(60);
    QTreeWidgetItem* r3 = m_tree->get_item(OmId(3));
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_tree->visualItemRect(r3).center());
    ASSERT_TRUE(r3->isSelected());
    m_tree->verticalScrollBar()->setValue(10);
    const int scroll = m_tree->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    QSignalSpy changed(m_tree, &QTreeWidget::itemSelectionChanged);

    QList<QTreeWidgetItem*> taken;
    ASSERT_EQ(m_tree->start_refill(taken), OmErrC_ok);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    ASSERT_EQ(taken.size(), 60);
    EXPECT_EQ(taken[2], r3);
    for (QTreeWidgetItem* row : taken) {
        EXPECT_EQ(row->treeWidget(), nullptr);
        EXPECT_FALSE(row->isSelected());
        EXPECT_EQ(row->childCount(), 2);
    }
    m_tree->addTopLevelItems(taken);
    ASSERT_EQ(m_tree->complete_refill(), OmErrC_ok);
    EXPECT_EQ(m_tree->topLevelItemCount(), 60);
    EXPECT_EQ(m_tree->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(changed.count(), 0);
}

// Rows of their own heights: sizing notes the heights of the rows on show
// before the toolkit measures, which measures the same rows then (every
// column's contents width as on a tree that was not asked first).
TEST_F(TreeTest, NotingRowHeightsFirstMeasuresTheSameRows)
{
    const auto make = [](QWidget& window, OmTreeWidgetQt& tree) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&tree);
        tree.setColumnCount(3);
        tree.setItemDelegateForColumn(2, new OmHtmlDelegateQt(&tree));
        tree.setUniformRowHeights(false);
        for (int i = 0; i < 1500; ++i) {
            auto* row = new QTreeWidgetItem();
            // Rows further down are wider; some rows wrap over lines.
            row->setText(0, QString("Row %1 ").arg(i) + QString("x").repeated(i / 50));
            row->setText(1, QString::number(i * 7));
            row->setText(2, i % 5 == 0 ? QString("<b>Many</b> ") + QString("words ").repeated(30)
                                       : QString("<i>one</i>"));
            tree.addTopLevelItem(row);
        }
        window.resize(500, 300);
        window.show();
        QCoreApplication::processEvents();
        tree.verticalScrollBar()->setValue(600);
        QCoreApplication::processEvents();
    };
    QWidget asked_window;
    OmTreeWidgetQt asked;
    make(asked_window, asked);
    QWidget plain_window;
    OmTreeWidgetQt plain;
    make(plain_window, plain);
    asked.indexAt(QPoint(0, asked.viewport()->height()));
    // The toolkit's own measuring, as sizing calls it.
    const QAbstractItemView& a = asked;
    const QAbstractItemView& p = plain;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(a.sizeHintForColumn(c), p.sizeHintForColumn(c)) << "column " << c;
    }
}

TEST_F(TreeTest, RefillKeepsSortOrder)
{
    m_tree->setSortingEnabled(true);
    m_tree->sortItems(1, Qt::AscendingOrder);
    fill(5);
    EXPECT_EQ(m_tree->topLevelItem(0)->text(0).toStdString(), "Task 5");
    m_tree->sortItems(0, Qt::DescendingOrder);
    fill(5);
    EXPECT_EQ(m_tree->topLevelItem(0)->text(0).toStdString(), "Task 5");
    EXPECT_EQ(m_tree->topLevelItem(4)->text(0).toStdString(), "Task 1");
    EXPECT_TRUE(m_tree->isSortingEnabled());
}

TEST_F(TreeTest, ColumnSizingFitsContentsWithinTheWindow)
{
    m_tree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    m_window.show();
    m_tree->start_refill();
    m_tree->add(OmId(1), {"A rather long task name that needs room", "12", "x"});
    ASSERT_EQ(m_tree->complete_refill(), OmErrC_ok);
    QFontMetrics fm(m_tree->font());
    EXPECT_GE(m_tree->columnWidth(0), fm.horizontalAdvance("A rather long task name"));
    EXPECT_LE(m_tree->maximumWidth(), m_window.width());
    // No columns: nothing to size, and no error.
    OmTreeWidgetQt empty(&m_window);
    empty.setColumnCount(0);
    EXPECT_EQ(empty.resize_columns(), OmErrC_ok);
    EXPECT_FALSE(get_omerror()->is_error());
}

// The height of the rows counts each row that is not hidden and whose
// parents are all expanded, whatever the tree's shape: hidden and collapsed
// rows at every depth, hidden parents of expanded rows, with and without
// the header.
TEST_F(TreeTest, ContentsHeightCountsTheRowsOnShow)
{
    m_window.show();
    std::mt19937 random(53);
    const auto chance = [&random](int percent) {
        return static_cast<int>(random() % 100) < percent;
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        m_tree->start_refill();
        int id = 1;
        std::vector<QTreeWidgetItem*> rows;
        const int top = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < top; ++i) {
            rows.push_back(m_tree->add(OmId(id++), {"Top " + std::to_string(i), "", ""}));
        }
        for (std::size_t r = 0; r < rows.size() && rows.size() < 80; ++r) {
            const int children = chance(40) ? static_cast<int>(random() % 4) : 0;
            for (int c = 0; c < children; ++c) {
                rows.push_back(m_tree->add(rows[r], OmId(id++), {"Row", "", ""}));
            }
        }
        m_tree->complete_refill();
        for (QTreeWidgetItem* row : rows) {
            row->setExpanded(chance(60));
            row->setHidden(chance(round % 3 == 0 ? 0 : 20));
        }
        m_tree->header()->setHidden(round % 2 == 1);
        // The count as a walk over every row that asks each for its parents.
        int shown = 0;
        for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::NotHidden); *it != nullptr;
             ++it) {
            bool visible = true;
            for (const QTreeWidgetItem* p = (*it)->parent(); p != nullptr && visible;
                 p = p->parent()) {
                visible = p->isExpanded();
            }
            shown += visible ? 1 : 0;
        }
        const int measured = m_tree->visualItemRect(m_tree->topLevelItem(0)).height();
        const int row = std::max(1, measured > 0 ? measured : m_tree->sizeHintForRow(0));
        const int header = m_tree->header()->isHidden() ? 0 : row;
        EXPECT_EQ(m_tree->contents_height(), 5 + shown * row + header);
    }
    m_tree->header()->setHidden(false);
}

TEST_F(TreeTest, StoredColumnWidths)
{
    EXPECT_EQ(m_tree->columns_tag(), "MainWindow.taskList.columns");
    const int before = m_tree->columnWidth(0);
    ASSERT_EQ(m_tree->restore_columns(), OmErrC_ok);
    EXPECT_EQ(m_tree->columnWidth(0), before) << "nothing stored: nothing changes";
    ASSERT_EQ(omparam()->set_system_value(m_tree->columns_tag(), "120,,200,300,"), OmErrC_ok);
    ASSERT_EQ(m_tree->restore_columns(), OmErrC_ok);
    EXPECT_EQ(m_tree->columnWidth(0), 120);
    // An empty piece asks for 0; the header keeps its smallest section size.
    EXPECT_EQ(m_tree->columnWidth(1), m_tree->header()->minimumSectionSize());
    m_tree->setColumnWidth(1, 80);
    ASSERT_EQ(m_tree->store_columns(), OmErrC_ok);
    EXPECT_EQ(omparam()->get_system_value(m_tree->columns_tag()).rfind("120,80,", 0), 0u);
}

TEST_F(TreeTest, CsvGoldenFiles)
{
    m_tree->start_refill();
    m_tree->complete_refill();
    check_golden("tree_empty.csv", {{"Name", "Start", "Notes"}});

    m_tree->start_refill();
    m_tree->add(OmId(1), {"Plain", "1", ""});
    m_tree->add(OmId(2), {"Say \"hi\", then go", "2", "line one\nline two"});
    m_tree->add(OmId(3), {"=SUM(A1)", "3", "é ü"});
    m_tree->complete_refill();
    check_golden("tree_flat.csv", {{"Name", "Start", "Notes"},
                                   {"Plain", "1", ""},
                                   {"Say \"hi\", then go", "2", "line one\nline two"},
                                   {"=SUM(A1)", "3", "é ü"}});

    m_tree->start_refill();
    QTreeWidgetItem* a = m_tree->add(OmId(1), {"A", "", ""});
    QTreeWidgetItem* a1 = m_tree->add(a, OmId(2), {"a1", "5", "n"});
    m_tree->add(a1, OmId(3), {"a1x", "6", ""});
    m_tree->add(a, OmId(4), {"a2", "7", ""});
    m_tree->add(OmId(5), {"B", "8", ""});
    m_tree->complete_refill();
    check_golden("tree_nested.csv", {{"Name", "Name", "Name", "Start", "Notes"},
                                     {"A", "a1", "a1x", "6", ""},
                                     {"A", "a2", "7", ""},
                                     {"B", "8", ""}});
}

TEST_F(TreeTest, FailedCsvWriteIsAnError)
{
    fill(3);
    struct Case {
        std::string file;
        const char* note;
    };
    // A full disk: a link in the temporary folder to the full device, which
    // is written through and never renamed over.
    const std::string full = temp_path("tree_full.csv");
    QFile::remove(QString::fromStdString(full));
    ASSERT_TRUE(QFile::link("/dev/full", QString::fromStdString(full)));
    const std::vector<Case> cases = {{temp_path("nonexistent-dir/out.csv"), "cannot open"},
                                     {full, "disk full"}};
    for (const Case& c : cases) {
        get_omerror()->clear_all();
        const int v = m_tree->write_csv(c.file);
        EXPECT_TRUE(isomwarn(v)) << c.note;
        EXPECT_EQ(OmErrDetails::compute_code(v), OmErrC_FileCreate) << c.note;
        EXPECT_NE(last_error().find(c.file), std::string::npos) << c.note;
    }
    // The slot reports it to the user instead of returning it.
    get_omerror()->clear_all();
    OmErrorQt::clear_reports();
    m_tree->confirm_export_csv(full);
    EXPECT_EQ(OmErrorQt::reports().size(), 1u);
    get_omerror()->clear_all();
}

TEST_F(TreeTest, Screenshot)
{
    m_tree->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    m_window.show();
    fill(8);
    m_tree->get_item(OmId(2))->setExpanded(true);
    m_tree->get_item(OmId(3))->setSelected(true);
    // Sized to the contents, as the screens set it: no name is cut.
    const QFontMetrics fm(m_tree->font());
    EXPECT_GE(m_tree->columnWidth(0), m_tree->indentation() + fm.horizontalAdvance("Task 8"));
    // Rows of a branch opened later are measured as well.
    EXPECT_GE(m_tree->columnWidth(0), 2 * m_tree->indentation() + fm.horizontalAdvance("Sub a2"));
    guitest::save_screenshot(m_window, "treewidget");
}

// Under the HTML delegate a rich row that wraps is as tall as its wrapped
// text at the column's width, and follows the width when the window
// changes; trees without such a delegate keep rows of one height.
TEST_F(TreeTest, RichRowsTakeTheHeightTheirTextNeeds)
{
    m_tree->setItemDelegateForColumn(2, new OmHtmlDelegateQt(m_tree));
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, omtest::C_EventWaitMs));
    const QString rich = "<b>Review</b> " + QString("the plan with the team ").repeated(8);
    m_tree->start_refill();
    m_tree->add(OmId(1), {"09:00", "1", "<b>Standup</b>"});
    m_tree->add(OmId(2), {"10:00", "2", rich.toStdString()});
    m_tree->add(OmId(3), {"11:00", "3", "plain"});
    ASSERT_EQ(m_tree->complete_refill(), OmErrC_ok);
    QCoreApplication::processEvents();

    const auto needed = [&] {
        QTextDocument doc;
        doc.setHtml(rich);
        doc.setTextWidth(m_tree->columnWidth(2));
        return static_cast<int>(doc.size().height());
    };
    const int one = m_tree->visualItemRect(m_tree->get_item(OmId(1))).height();
    const int wrapped = m_tree->visualItemRect(m_tree->get_item(OmId(2))).height();
    EXPECT_GT(wrapped, 2 * one);
    EXPECT_GE(wrapped, needed());
    EXPECT_LT(m_tree->visualItemRect(m_tree->get_item(OmId(3))).height(), wrapped);
    guitest::save_screenshot(m_window, "tree_rich_rows");

    // Wider: fewer lines, a lower row.
    m_window.resize(900, 300);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_tree->visualItemRect(m_tree->get_item(OmId(2))).height() < wrapped; },
        omtest::C_EventWaitMs));
    EXPECT_GE(m_tree->visualItemRect(m_tree->get_item(OmId(2))).height(), needed());

    OmTreeWidgetQt plain;
    EXPECT_TRUE(plain.uniformRowHeights()) << "no delegate asks: one height for all rows";
    EXPECT_FALSE(m_tree->uniformRowHeights());
}

// However the tree was filled (a refill, rows added one by one, the
// delegate set after the rows), a wrapped rich row is as tall as its text
// at the column's width, while a one-line row stays low.
TEST_F(TreeTest, RichRowsTakeTheirHeightHoweverTheTreeWasFilled)
{
    const QString rich = "<b>Review</b> " + QString("the plan with the team ").repeated(8);
    enum Way { E_Refill, E_Added, E_DelegateLater, E_AddedShown };
    const struct {
        const char* note;
        Way way;
    } cases[] = {
        {"refilled", E_Refill},
        {"rows added one by one", E_Added},
        {"delegate set after the rows", E_DelegateLater},
        {"rows added while shown", E_AddedShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tree = new OmTreeWidgetQt(&window);
        tree->setColumnCount(3);
        layout->addWidget(tree);
        window.resize(500, 300);
        const auto add_rows = [&] {
            tree->add(OmId(1), {"09:00", "1", "<b>Standup</b>"});
            tree->add(OmId(2), {"10:00", "2", rich.toStdString()});
        };
        if (c.way != E_DelegateLater) {
            tree->setItemDelegateForColumn(2, new OmHtmlDelegateQt(tree));
        }
        if (c.way == E_AddedShown) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
        }
        if (c.way == E_Refill) {
            tree->start_refill();
            add_rows();
            ASSERT_EQ(tree->complete_refill(), OmErrC_ok);
        } else {
            add_rows();
        }
        if (c.way == E_DelegateLater) {
            tree->setItemDelegateForColumn(2, new OmHtmlDelegateQt(tree));
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
        QCoreApplication::processEvents();

        QTextDocument doc;
        doc.setHtml(rich);
        doc.setTextWidth(tree->columnWidth(2));
        const int needed = static_cast<int>(doc.size().height());
        const int line = QFontMetrics(tree->font()).lineSpacing();
        ASSERT_GT(needed, 3 * line) << "the text must wrap for the test to mean anything";
        const int one = tree->visualItemRect(tree->get_item(OmId(1))).height();
        const int wrapped = tree->visualItemRect(tree->get_item(OmId(2))).height();
        EXPECT_GE(wrapped, needed);
        EXPECT_LT(one, 2 * line);
    }
}

} // namespace
