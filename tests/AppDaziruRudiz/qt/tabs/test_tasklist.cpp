/*
 * Fills a task list from entry sets built by hand and checks the tree that results. nested() gives
 * a titled set with two sets inside it, and fill() hands a set to the list's update(), which turns
 * titles into header rows and entries into rows under them. The tests cover the layout and totals,
 * the hiding of an empty list, a selection that outlasts a refill, and the order of the signals.
 * Each test starts from a list that has been initialised but not yet filled.
 */
#include "../viewsfixture.h"

#include "AppDaziruRudiz/qt/tasklistqt.h"
#include "AppDaziruRudiz/ririz/entryset.h"
#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QSignalSpy>
#include <QTreeWidgetItem>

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
        // The project comes before the list, as the sets refer to its entries m_beta, m_a1 and
        // m_a2.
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
        // The -1 marks a set without a total of its own to show, unlike a total of zero, which
        // does show.
        outer.add_set(inner, OmDuration(-1), false);
        outer.add_set(nothing, OmDuration(-1), false);
        return outer;
    }
    // The set is built again for the expected value. The first subset is "Alpha work", because
    // Beta is an entry and does not count as one; the duration is copied out before the temporary
    // set goes.
    OmDuration inner_total() const { return nested().get_subset(0).get_duration(); }
    int fill(const EntrySet& set, bool durations)
    {
        return m_list->update(*m_project, RirizQtData::instance(), set, OmDateSlot(),
                              m_ann->get_id(), durations);
    }
    OmTreeWidgetQt& tree() { return *m_list->get_tree(); }
    std::unique_ptr<TaskListQt> m_list;
};

TEST_F(TaskListTest, RowsFollowTheSetsWithHeadersAndTotals)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    ASSERT_EQ(tree().topLevelItemCount(), 1);
    QTreeWidgetItem* work = tree().topLevelItem(0);
    EXPECT_EQ(work->text(0), "Work");
    EXPECT_EQ(work->font(0).pointSize(), 16);
    EXPECT_TRUE(work->isExpanded());
    // A header stands for no entry: it has no id and cannot be selected.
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
    // The tags in the title appear as plain characters.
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
    // isVisible() is false for a widget never shown, so the list must be shown for the checks to
    // mean anything.
    m_list->show();
    ASSERT_EQ(fill(flat, false), OmErrC_ok);
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), "Beta");
    EXPECT_TRUE(m_list->isVisible());

    ASSERT_EQ(fill(EntrySet(), false), OmErrC_ok);
    EXPECT_FALSE(m_list->isVisible());
    // The empty set hides the list and leaves the two earlier rows in the tree.
    EXPECT_EQ(tree().topLevelItemCount(), 2);
    ASSERT_EQ(fill(flat, false), OmErrC_ok);
    EXPECT_TRUE(m_list->isVisible());
}

TEST_F(TaskListTest, SelectionReachesRowsUnderHeadersAndSurvivesRefills)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    QSignalSpy spy(m_list.get(), &TaskListQt::selected);
    OmIdList ids;
    ids.add(m_a2->get_id(), -1, -1);
    m_list->set_selected(ids);
    QTreeWidgetItem* a2 = tree().get_item(m_a2->get_ids(-1));
    ASSERT_NE(a2, nullptr);
    EXPECT_TRUE(a2->isSelected());
    EXPECT_FALSE(tree().topLevelItem(0)->isSelected());
    // A selection set by the program is not reported as one made by the user.
    EXPECT_EQ(spy.count(), 0);

    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    // The item is fetched again, since a refill may have replaced the one found before.
    a2 = tree().get_item(m_a2->get_ids(-1));
    ASSERT_NE(a2, nullptr);
    EXPECT_TRUE(a2->isSelected());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TaskListTest, ActivationSelectsThenEditsAndMenuNamesTheFirstId)
{
    ASSERT_EQ(fill(nested(), true), OmErrC_ok);
    std::vector<std::string> order;
    int edited = 0;
    QObject::connect(m_list.get(), &TaskListQt::selected, [&](const OmIdList& ids) {
        order.push_back("selected " + std::to_string(ids.size()));
    });
    QObject::connect(m_list.get(), &TaskListQt::edit, [&](int id) {
        order.push_back("edit");
        edited = id;
    });
    // Starts at 0 so that the -1 below proves the signal came, with no entry selected.
    int menu = 0;
    QObject::connect(m_list.get(), &TaskListQt::context_menu,
                     [&](int id, const QPoint&, QWidget*) { menu = id; });
    m_list->context_requested(QPoint(1, 1));
    EXPECT_EQ(menu, -1);

    Q_EMIT tree().idActivated(m_beta->get_ids(-1));
    EXPECT_EQ(order, (std::vector<std::string>{"selected 1", "edit"}));
    EXPECT_EQ(edited, m_beta->get_id());
    // The same point now gives Beta: the id comes from the selection and not from the position.
    m_list->context_requested(QPoint(1, 1));
    EXPECT_EQ(menu, m_beta->get_id());
}

} // namespace
