/*
 * Feeds sets of entries to TaskListQt and checks the rows, totals, selection and signals that
 * follow. The fixture makes a new list for each test, nested() supplies a set with two subsets,
 * and fill() passes a set to the list for ann. For the broadest check, add_one_by_one() builds a
 * reference tree from the same set in a plain tree widget, and describe() writes both trees as
 * text for comparison. The tests that watch signals connect after their first fill.
 */
#include "AppDaziruRudiz/qt/viewsfixture.h"
#include "common/omuserevents.h"

#include "AppDaziruRudiz/qt/pages/tasklistqt.h"
#include "AppDaziruRudiz/ririz/display/entryset.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <sstream>
#include <string>
#include <vector>

namespace
{

class TaskListTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        build_project();
        m_list = std::make_unique<TaskListQt>();
        m_list->resize(640, 360);
        m_list->initialise("Today");
    }
    // "Work" (16 pt) holding Beta, and below it "Alpha work" (14 pt)
    // holding A1 and A2 with their total, and "Nothing" with a total of zero.
    EntrySet nested() const
    {
        EntrySet inner;
        inner.set_title("Alpha work");
        inner.add(m_a1, OmDateSlot(), OmDuration(), true);
        inner.add(m_a2, OmDateSlot(), OmDuration(), true);
        EntrySet nothing;
        nothing.set_title("Nothing");
        EntrySet outer;
        outer.set_title("Work");
        outer.add(m_beta, OmDateSlot(), OmDuration(), false);
        // This is subset 0 from here on; inner_total() and the child positions in the tests depend
        // on the order of the two add_set() calls.
        outer.add_set(inner, OmDuration(-1), false);
        outer.add_set(nothing, OmDuration(-1), false);
        return outer;
    }
    // Asks the set itself for the total of A1 and A2, so the tests need no fixed number.
    OmDuration inner_total() const { return nested().get_subset(0).get_duration(); }
    int fill(const EntrySet& set, bool durations)
    {
        return m_list->update(*m_project, RirizQtData::instance(), set, OmDateSlot(),
                              m_ann->get_id(), durations);
    }
    // Ask for the tree again after m_list is replaced, since an earlier reference belongs to the
    // old list.
    OmTreeWidgetQt& tree() { return *m_list->get_tree(); }
    std::unique_ptr<TaskListQt> m_list;
};

// The list as it was once filled: each row joins the tree and then gets its
// texts, colours and icon one by one.
void paint_one(QTreeWidgetItem& row, int column, const OmColour& colour)
{
    const QColor back = OmQtUtils::to_qcolor(colour);
    // An invalid colour leaves both brushes unset, so the column keeps the widget's defaults. The
    // text colour is chosen from the background, so the two are set together.
    if (back.isValid()) {
        row.setBackground(column, QBrush(back));
        row.setForeground(column, QBrush(OmQtUtils::get_foreground(back)));
    }
}

void add_one_by_one(OmTreeWidgetQt& tree, const EntrySet& set, QTreeWidgetItem* parent)
{
    // Without a title there is no header row, and the lines go directly under parent, or to the
    // top level when that is null.
    QTreeWidgetItem* target = parent;
    if (!set.get_title().empty()) {
        const std::vector<std::string> texts{set.get_title(), "", "", "", ""};
        target = parent == nullptr ? tree.add(OmId(-1, -1, -1), false, texts)
                                   : tree.add(parent, OmId(-1, -1, -1), false, texts);
        QFont font = target->font(0);
        // The size depends on the parent row, not on how deep the set is: a titled set inside an
        // untitled one at the top still gets 16.
        font.setPointSize(parent == nullptr ? 16 : 14);
        target->setFont(0, font);
        target->setFlags(target->flags() & ~Qt::ItemIsSelectable);
    }
    for (int i = 0; i < set.size(); ++i) {
        const EntrySetLine& line = set.get_line(i);
        const RirizEntry* entry = line.m_ririzEntry;
        const std::vector<std::string> texts{entry->get_summary(), line.m_entryDate.to_string("%C"),
                                             RirizDisplay::get_priority_column(*entry),
                                             line.m_entryDuration.to_string(true), ""};
        // The selection is read while the row is made, so m_selected has to be filled before this
        // function runs.
        const bool on = tree.m_selected.is_marked(entry->get_id(), -1, -1);
        QTreeWidgetItem* row = target == nullptr ? tree.add(entry->get_ids(-1), on, texts)
                                                 : tree.add(target, entry->get_ids(-1), on, texts);
        // Columns 0 to 2 share the row's colour, column 3 has its own for the duration, and column
        // 4 is left alone.
        for (int c = 0; c < 3; ++c) {
            paint_one(*row, c, line.m_rowColour);
        }
        paint_one(*row, 3, line.m_entryDurColour);
        const RirizQtData& data = RirizQtData::instance();
        row->setIcon(0, data.get_icon(*entry, true, false, !line.m_isActive, data.get_user()));
    }
    for (int i = 0; i < set.get_nsubsets(); ++i) {
        // An untitled subset keeps this set's row as its target, so its total lands there too.
        // This set's own total is written afterwards and replaces it unless it is negative.
        add_one_by_one(tree, set.get_subset(i), target);
    }
    if (target != nullptr) {
        target->setExpanded(true);
        // A negative duration means no total: -1 s leaves the cell as it is, while 0 is not less
        // than zero and is written.
        if (!(set.get_duration() < OmDuration())) {
            target->setText(3, QString::fromStdString(set.get_duration().to_string(true)));
            paint_one(*target, 3, set.get_durcolour());
        }
    }
}

// Everything a user sees of each row, in order.
std::string describe(const OmTreeWidgetQt& tree)
{
    std::ostringstream out;
    for (QTreeWidgetItem* row : tree.get_all_items()) {
        // The depth stops at 2: 0 for a top-level row, 1 for its children and 2 for anything below
        // them.
        out << tree.get_item_id(row).m_id << " flags " << row->flags() << " selected "
            << row->isSelected() << " expanded " << row->isExpanded() << " current "
            << (tree.currentItem() == row) << " depth "
            << (row->parent() == nullptr             ? 0
                : row->parent()->parent() == nullptr ? 1
                                                     : 2);
        // The brush style goes along with the colour, because a brush that was never set also
        // reports black; its style, Qt::NoBrush, tells the two apart.
        for (int c = 0; c < 5; ++c) {
            out << " | " << row->text(c).toStdString() << " "
                << row->background(c).color().name(QColor::HexArgb).toStdString() << "/"
                << row->background(c).style() << " "
                << row->foreground(c).color().name(QColor::HexArgb).toStdString() << "/"
                << row->foreground(c).style() << " " << row->font(c).pointSize();
        }
        // An icon cannot be printed, so its pixels are hashed: equal pictures give equal numbers
        // within one run.
        const QImage icon = row->icon(0).pixmap(16, 16).toImage();
        out << " icon " << icon.isNull() << " "
            << qHash(QByteArray(reinterpret_cast<const char*>(icon.bits()),
                                static_cast<int>(icon.sizeInBytes())))
            << "\n";
    }
    return out.str();
}

TEST_F(TaskListTest, RowsAreThoseOfAListFilledOneRowAtATime)
{
    EntrySet late;
    late.set_title("Late");
    // Beta comes twice, so two rows for one entry are covered too. Each line lasts half an hour
    // (1800 s).
    for (RirizEntry* e : {m_beta, m_a1, m_a2, m_beta}) {
        late.add(e, OmDateSlot(), OmDuration(1800), true);
    }
    EntrySet all = nested();
    all.add_set(late, OmDuration(-1), true);
    // An untitled set with two lines of its own and the titled set after them, so plain rows and a
    // header share the top level.
    EntrySet flat;
    flat.add(m_a2, OmDateSlot(), OmDuration(), false);
    flat.add(m_beta, OmDateSlot(), OmDuration(), false);
    flat.add_set(all, OmDuration(-1), false);
    OmIdList picked;
    picked.add(m_a2->get_id(), -1, -1);
    picked.add(m_beta->get_id(), -1, -1);
    for (const EntrySet* set : {&all, &flat}) {
        for (const bool with_selection : {false, true}) {
            // A new list each round keeps the rows and the selection of the round before out of
            // the comparison.
            m_list = std::make_unique<TaskListQt>();
            m_list->initialise("Today");
            // Set before the fill, just as the reference tree gets its m_selected before its rows.
            m_list->set_selected(with_selection ? picked : OmIdList());
            ASSERT_EQ(fill(*set, true), OmErrC_ok);
            OmTreeWidgetQt expected;
            expected.setColumnCount(5);
            expected.m_selected = with_selection ? picked : OmIdList();
            add_one_by_one(expected, *set, nullptr);
            EXPECT_EQ(describe(tree()), describe(expected)) << with_selection;
            EXPECT_EQ(tree().get_all_items().size(), expected.get_all_items().size());
        }
    }
}

TEST_F(TaskListTest, RowsFollowTheSetsWithHeadersAndTotals)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    ASSERT_EQ(tree().topLevelItemCount(), 1);
    QTreeWidgetItem* work = tree().topLevelItem(0);
    EXPECT_EQ(work->text(0), "Work");
    EXPECT_EQ(work->font(0).pointSize(), 16);
    EXPECT_TRUE(work->isExpanded());
    EXPECT_EQ(tree().get_item_id(work).m_id, -1);
    EXPECT_FALSE(work->flags() & Qt::ItemIsSelectable);
    ASSERT_EQ(work->childCount(), 3);
    EXPECT_EQ(work->child(0)->text(0), "Beta");
    EXPECT_EQ(work->child(0)->text(2),
              QString::fromStdString(RirizDisplay::get_priority_column(*m_beta)));
    EXPECT_FALSE(work->child(0)->icon(0).isNull());
    QTreeWidgetItem* alpha = work->child(1);
    EXPECT_EQ(alpha->text(0), "Alpha work");
    EXPECT_EQ(alpha->font(0).pointSize(), 14);
    EXPECT_TRUE(alpha->isExpanded());
    ASSERT_EQ(alpha->childCount(), 2);
    EXPECT_EQ(alpha->child(0)->text(0), "A1 <b>draft</b>");
    EXPECT_EQ(tree().get_item_id(alpha->child(1)).m_id, m_a2->get_id());
    EXPECT_EQ(alpha->text(3), QString::fromStdString(inner_total().to_string(true)));
    // A total of exactly zero shows; the outer set's total is none (-1 s).
    EXPECT_EQ(work->child(2)->text(3), QString::fromStdString(OmDuration(0).to_string(true)));
    EXPECT_TRUE(work->text(3).isEmpty());
    EXPECT_EQ(tree().headerItem()->text(0), "Today");
    EXPECT_EQ(tree().headerItem()->text(1), "Due");
    EXPECT_EQ(tree().headerItem()->text(3), "Duration");
    EXPECT_FALSE(tree().isColumnHidden(3));
    shoot(*m_list, "tasklist");

    ASSERT_EQ(fill(nested(), false), OmErrC_ok);
    EXPECT_TRUE(tree().isColumnHidden(3));
}

TEST_F(TaskListTest, UntitledSetPutsRowsAtTheTopAndEmptySetHidesTheList)
{
    EntrySet flat;
    flat.add(m_beta, OmDateSlot(), OmDuration(), false);
    flat.add(m_a1, OmDateSlot(), OmDuration(), false);
    // isVisible() stays false in Qt until the widget is shown, so the checks below need this.
    m_list->show();
    ASSERT_EQ(fill(flat, false), OmErrC_ok);
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), "Beta");
    EXPECT_TRUE(m_list->isVisible());

    ASSERT_EQ(fill(EntrySet(), false), OmErrC_ok);
    EXPECT_FALSE(m_list->isVisible());
    // An empty set hides the list but leaves the old rows in place.
    EXPECT_EQ(tree().topLevelItemCount(), 2);
    ASSERT_EQ(fill(flat, false), OmErrC_ok);
    EXPECT_TRUE(m_list->isVisible());
}

TEST_F(TaskListTest, SelectionReachesRowsUnderHeadersAndSurvivesRefills)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    // Connected after the fill, so the spy sees just what set_selected() and the refill send. Both
    // have to stay silent, as neither is a choice made by the user.
    QSignalSpy spy(m_list.get(), &TaskListQt::selected);
    OmIdList ids;
    ids.add(m_a2->get_id(), -1, -1);
    m_list->set_selected(ids);
    QTreeWidgetItem* a2 = tree().get_item(m_a2->get_ids(-1));
    ASSERT_NE(a2, nullptr);
    EXPECT_TRUE(a2->isSelected());
    EXPECT_FALSE(tree().topLevelItem(0)->isSelected());
    EXPECT_EQ(spy.count(), 0);

    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    // Looked up again, because the refill may have replaced the row and left the old pointer
    // dangling.
    a2 = tree().get_item(m_a2->get_ids(-1));
    ASSERT_NE(a2, nullptr);
    EXPECT_TRUE(a2->isSelected());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TaskListTest, ActivationSelectsThenEditsAndMenuNamesTheFirstId)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    // Row rectangles and mouse events need a window on screen.
    m_list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_list.get(), omtest::C_EventWaitMs));
    std::vector<std::string> order;
    int edited = 0;
    QObject::connect(m_list.get(), &TaskListQt::selected, [&](const OmIdList& ids) {
        order.push_back("selected " + std::to_string(ids.size()));
    });
    QObject::connect(m_list.get(), &TaskListQt::edit, [&](int id) {
        order.push_back("edit");
        edited = id;
    });
    // Starts at 0, so the -1 expected after the first click has to come from the signal.
    int menu = 0;
    QObject::connect(m_list.get(), &TaskListQt::context_menu,
                     [&](int id, const QPoint&, QWidget*) { menu = id; });
    // A right click below the rows: a menu for no entry.
    const QRect last = tree().visualItemRect(tree().get_all_items().back());
    // A point 20 pixels under the last row hits no item; the rows have to leave that much room in
    // the list.
    omtest::right_click(&tree(), QPoint(5, last.bottom() + 20));
    EXPECT_EQ(menu, -1);

    QTreeWidgetItem* beta = tree().get_item(m_beta->get_ids(-1));
    ASSERT_NE(beta, nullptr);
    order.clear();
    omtest::double_click(&tree(), tree().visualItemRect(beta).center());
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "edit");
    // The last two notes must be the selection and then the edit. Earlier ones are allowed, as a
    // double click begins with a press of its own.
    EXPECT_EQ(order[order.size() - 2], "selected 1");
    EXPECT_EQ(edited, m_beta->get_id());
    // A right click on another row names that row, which the press selected.
    QTreeWidgetItem* a1 = tree().get_item(m_a1->get_ids(-1));
    ASSERT_NE(a1, nullptr);
    omtest::right_click(&tree(), tree().visualItemRect(a1).center());
    EXPECT_EQ(menu, m_a1->get_id());
}

} // namespace
