// The rows of the calorie window's four lists: a click makes the list the
// one the edit commands act on, a double click opens the row's editor, a
// right click the list's commands, and rows that name nothing (a category,
// an empty spot) do nothing.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"
#include "tests/common/omuserevents.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace caltest
{
namespace
{

class CalListRows : public CalMainFixture
{
protected:
    struct List {
        const char* name;
        int tab;
        OmTreeWidgetQt* tree;
        OmIdList* ids;
    };
    std::vector<List> lists()
    {
        Ui_OmCalMainQt& ui = m_window->form();
        OmCalMainQtImpl& p = m_window->get_impl();
        return {{"my foods", 2, ui.foodList, &p.m_foodIds},
                {"food table", 3, ui.foodDBList, &p.m_foodDBIds},
                {"my exercise", 4, ui.exerciseList, &p.m_exerciseIds},
                {"measurements", 1, ui.measurementList, &p.m_measurementIds}};
    }
    void show_tab(int tab)
    {
        m_window->form().tabWidget->setCurrentIndex(tab);
        ASSERT_EQ(m_window->update_display(), OmErrC_ok) << last_error();
        QApplication::processEvents();
    }
    // The first row of the list that names an item (ids of 0 or more).
    static QTreeWidgetItem* first_item(const OmTreeWidgetQt& tree)
    {
        for (QTreeWidgetItem* row : tree.get_all_items()) {
            if (tree.get_item_id(row).m_id >= 0) {
                return row;
            }
        }
        return nullptr;
    }
    static QTreeWidgetItem* first_group(const OmTreeWidgetQt& tree)
    {
        for (QTreeWidgetItem* row : tree.get_all_items()) {
            if (tree.get_item_id(row).m_id < 0) {
                return row;
            }
        }
        return nullptr;
    }
    // The texts of the menu a right click at pos opens (separators as
    // "-"); empty when none opens.
    static std::vector<std::string> menu_at(OmTreeWidgetQt& tree, const QPoint& pos)
    {
        for (int n = 0; n < 10 && QApplication::activePopupWidget() != nullptr; ++n) {
            QApplication::activePopupWidget()->close();
        }
        std::vector<std::string> shown;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* a : menu->actions()) {
                    shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
                }
                poll.stop();
                menu->close();
            } else if (waited.elapsed() > omtest::C_EventWaitMs) {
                poll.stop();
            }
        });
        poll.start();
        omtest::right_click(&tree, pos);
        poll.stop();
        return shown;
    }
    static QPoint centre(const OmTreeWidgetQt& tree, QTreeWidgetItem* row)
    {
        return tree.visualItemRect(row).center();
    }
};

TEST_F(CalListRows, AClickedRowsListIsTheOneTheCommandsActOn)
{
    open_window();
    m_window->show();
    for (const List& l : lists()) {
        SCOPED_TRACE(l.name);
        show_tab(l.tab);
        QTreeWidgetItem* row = first_item(*l.tree);
        ASSERT_NE(row, nullptr);
        l.tree->scrollToItem(row);
        QTest::mouseClick(l.tree->viewport(), Qt::LeftButton, {}, centre(*l.tree, row));
        EXPECT_EQ(m_window->get_impl().m_lastList, l.tree);
        ASSERT_EQ(l.ids->size(), 1);
        EXPECT_EQ(l.ids->first_id(), l.tree->get_item_id(row).m_id);
    }
    // With the weighing clicked, Delete on the day tab asks about it and
    // not about the day's records.
    const std::size_t runs = OmWidgetMgrQt::test_log().size();
    omtest::answer_message(OmMessageBox::C_No);
    m_window->form().actionDelete->trigger();
    ASSERT_EQ(OmWidgetMgrQt::test_log().size(), runs + 1);
    const std::string asked_about = OmWidgetMgrQt::test_log().back();
    EXPECT_NE(asked_about.find("Remove Measurement"), std::string::npos) << asked_about;
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

TEST_F(CalListRows, ADoubleClickedRowOpensItsEditorAndTheFoodTableOpensNone)
{
    open_window();
    m_window->show();
    const int weighing = cal().query_measurements(OmDateSlot(), -1)[0]->get_id();
    // The row a user double clicks in each list, and the editor it opens
    // (an id of -1: a category row, which opens none; of -2: the first row
    // of the food table, whose rows open none).
    const std::vector<List> all = lists();
    const struct {
        const char* what;
        std::size_t list;
        int id;
        bool input;
    } cases[] = {
        {"a food", 0, m_toast->get_id(), true}, {"an exercise", 2, m_run->get_id(), true},
        {"a weighing", 3, weighing, false},     {"a category", 0, -1, true},
        {"a food table row", 1, -2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t runs = OmWidgetMgrQt::test_log().size();
        const bool opens = c.id >= 0;
        int opened = -1;
        if (opens && c.input) {
            answer_dialog<OmDInputEditQt>(
                OmErrC_okCancel, [&](OmDInputEditQt& d) { opened = d.get_input().get_id(); });
        } else if (opens) {
            answer_dialog<OmDEntryEditQt>(OmErrC_okCancel, [&](OmDEntryEditQt&) {
                opened = OmDEntryEditQt::get_last_entry();
            });
        }
        const List& l = all[c.list];
        show_tab(l.tab);
        QTreeWidgetItem* row = c.id == -2 ? first_item(*l.tree) : nullptr;
        for (QTreeWidgetItem* r : l.tree->get_all_items()) {
            const int id = l.tree->get_item_id(r).m_id;
            if (row == nullptr && (c.id >= 0 ? id == c.id : c.id == -1 && id < 0)) {
                row = r;
            }
        }
        ASSERT_NE(row, nullptr);
        l.tree->scrollToItem(row);
        omtest::double_click(l.tree, centre(*l.tree, row));
        EXPECT_EQ(opened, opens ? c.id : -1);
        EXPECT_EQ(OmWidgetMgrQt::test_log().size(), runs + (opens ? 1 : 0)) << omtest::asked();
        EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    }
    EXPECT_NE(cal().get_measurement_id(weighing), nullptr) << "cancelled: still there";
}

TEST_F(CalListRows, ARightClickOpensTheListsCommandsOnARowThatNamesAnItem)
{
    open_window();
    m_window->show();
    const std::vector<std::string> inputs = {"Add to Zizev", "-", "Copy", "Edit", "Delete"};
    const std::vector<std::string> table = {"Add to Zizev", "Add to My Foods"};
    const std::vector<std::string> measures = {"Edit", "Delete"};
    const std::vector<std::vector<std::string>> expected = {inputs, table, inputs, measures};
    const std::vector<List> all = lists();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const List& l = all[i];
        SCOPED_TRACE(l.name);
        show_tab(l.tab);
        m_window->get_impl().m_lastList = nullptr;
        QTreeWidgetItem* row = first_item(*l.tree);
        ASSERT_NE(row, nullptr);
        l.tree->scrollToItem(row);
        EXPECT_EQ(menu_at(*l.tree, centre(*l.tree, row)), expected[i]);
        EXPECT_EQ(m_window->get_impl().m_lastList, l.tree);

        // No menu on an empty spot or a category row, and nothing beyond
        // what a left press there does (the press may change the selection).
        const QRect last = l.tree->visualItemRect(l.tree->get_all_items().back());
        std::vector<QPoint> spots = {QPoint(5, last.bottom() + 40)};
        if (QTreeWidgetItem* group = first_group(*l.tree)) {
            spots.push_back(centre(*l.tree, group));
        }
        for (const QPoint& at : spots) {
            SCOPED_TRACE(at.y());
            l.tree->clearSelection();
            m_window->get_impl().m_lastList = nullptr;
            QTest::mouseClick(l.tree->viewport(), Qt::LeftButton, {}, at);
            const QWidget* pressed = m_window->get_impl().m_lastList;
            l.tree->clearSelection();
            m_window->get_impl().m_lastList = nullptr;
            EXPECT_TRUE(menu_at(*l.tree, at).empty());
            EXPECT_EQ(m_window->get_impl().m_lastList, pressed);
        }
    }
}

} // namespace
} // namespace caltest
