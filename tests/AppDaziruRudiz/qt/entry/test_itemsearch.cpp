// The entry picker: the picked id arrives through its own signal, Cancel
// and an empty OK give -1, excluded entries are refused, Show toggles the
// details pane.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QTextBrowser>

#include <algorithm>

namespace
{

using entrydlgtest::EntryDlgFixture;

// Runs the entry picker with a prepared answer and checks the id it hands to the recorder's picked
// slot, which is separate from the code that start returns. The selection is written straight into
// the picker's tree, and this has to happen in the callback, ahead of the OK or Cancel that
// answer_dialog was given. Other tests call the show and expand slots directly and look at the
// panes and rows that result.
class ItemSearchTest : public EntryDlgFixture
{
protected:
    // The return value does not tell whether an entry was picked: it is OmErrC_ok for a cancelled
    // picker too. The id comes only through the recorder.
    int run(const OmItemSearchConstraints& c)
    {
        return ItemSearchQt::start(*m_project, RirizQtData::instance(), *m_display, c,
                                   OmSlotQt(&m_recorder, "1picked(int)"), nullptr);
    }
    // Replaces the selection with one entry; a negative id just clears it, which is how the tests
    // ask for no selected row.
    static void select(ItemSearchQt& d, int id)
    {
        d.itemList->m_selected.clear();
        if (id >= 0) {
            d.itemList->m_selected.add(id, -1, -1);
        }
    }
};

TEST_F(ItemSearchTest, PickedIdsTravelInTheirOwnResult)
{
    RirizEntry* a = add_entry(nullptr, 'T', "Alpha");
    RirizEntry* b = add_entry(nullptr, 'T', "Beta");
    OmItemSearchConstraints c;
    c.m_excludeIds = {a->get_id()};
    c.m_entryId = a->get_id();
    struct Case {
        int select;
        int result;
        int expected;
    };
    // Beta with OK gives Beta's id; no selection with OK gives -1; Beta with Cancel gives -1 as
    // well, so a selection alone does not count as a pick.
    const Case cases[] = {{b->get_id(), OmErrC_ok, b->get_id()},
                          {-1, OmErrC_ok, -1},
                          {b->get_id(), OmErrC_okCancel, -1}};
    for (const Case& k : cases) {
        // The check below compares the whole list, so an id left from the round before, or one
        // delivered twice, would fail it.
        m_recorder.m_ids.clear();
        answer_dialog<ItemSearchQt>(k.result, [&](ItemSearchQt& d) { select(d, k.select); });
        EXPECT_EQ(run(c), OmErrC_ok);
        EXPECT_EQ(m_recorder.m_ids, std::vector<int>{k.expected});
    }
    // An excluded entry: the message, and the picker stays open.
    QPointer<ItemSearchQt> open;
    m_recorder.m_ids.clear();
    answer_dialog<ItemSearchQt>(OmErrC_ok, [&](ItemSearchQt& d) {
        // A QPointer turns null when its object is deleted, so the check after run can tell
        // whether the picker is still there before using it.
        open = &d;
        select(d, a->get_id());
        shoot(d, "item_search");
    });
    run(c);
    EXPECT_EQ(messages().back(), "That entry is not available");
    EXPECT_TRUE(m_recorder.m_ids.empty());
    ASSERT_FALSE(open.isNull());
    // Ends the picker that the refusal left open. The recorder was empty until now, so the -1
    // comes from this Cancel.
    open->cancel_pressed();
    EXPECT_EQ(m_recorder.m_ids, std::vector<int>{-1});
}

TEST_F(ItemSearchTest, ShowSwitchesBetweenTreeAndDetails)
{
    RirizEntry* a = add_entry(nullptr, 'T', "Alpha");
    answer_dialog<ItemSearchQt>(OmErrC_okCancel, [&](ItemSearchQt& d) {
        EXPECT_TRUE(d.itemDetails->isHidden());
        select(d, a->get_id());
        // select only writes the selection, so the slot is called by hand before the details are
        // shown.
        d.item_selected();
        d.show_pressed();
        EXPECT_FALSE(d.itemDetails->isHidden());
        EXPECT_TRUE(d.itemList->isHidden());
        EXPECT_NE(d.itemDetails->toPlainText().toStdString().find("Alpha"), std::string::npos);
        shoot(d, "item_search_details");
        d.show_pressed();
        EXPECT_TRUE(d.itemDetails->isHidden());
    });
    run(OmItemSearchConstraints());
}

} // namespace

namespace
{

// Expand opens the selected entry's whole subtree and nothing else; with
// no row selected it opens nothing.
TEST_F(ItemSearchTest, ExpandOpensTheSelectedSubtree)
{
    // Two branches: Top holds Mid, which holds Leaf, and Other holds one child. The second branch
    // is there to show that Expand leaves the rest of the tree closed.
    RirizEntry* top = add_entry(nullptr, 'O', "Top");
    RirizEntry* mid = add_entry(top, 'O', "Mid");
    RirizEntry* leaf = add_entry(mid, 'T', "Leaf");
    RirizEntry* other = add_entry(nullptr, 'O', "Other");
    add_entry(other, 'T', "Other child");
    std::vector<int> none;
    std::vector<int> opened;
    answer_dialog<ItemSearchQt>(OmErrC_okCancel, [&](ItemSearchQt& d) {
        // No row first, while nothing has been expanded yet; afterwards the list could no longer
        // be expected to be empty.
        select(d, -1);
        d.expand_pressed();
        for (int i = 0; i < d.itemList->get_system_expanded().size(); ++i) {
            none.push_back(d.itemList->get_system_expanded()[i].m_id);
        }
        select(d, top->get_id());
        d.expand_pressed();
        for (int i = 0; i < d.itemList->get_system_expanded().size(); ++i) {
            opened.push_back(d.itemList->get_system_expanded()[i].m_id);
        }
        // Every row below Top is in the tree now, open.
        for (const RirizEntry* e : {top, mid}) {
            // Top and Mid are checked for being open; Leaf has no children to show, so below it
            // only has to have a row.
            QTreeWidgetItem* row = d.itemList->get_item(OmId(e->get_id(), -1, -1));
            // A fatal check inside the callback leaves only the callback; the test goes on after
            // run.
            ASSERT_NE(row, nullptr) << e->get_summary();
            EXPECT_TRUE(row->isExpanded()) << e->get_summary();
        }
        EXPECT_NE(d.itemList->get_item(OmId(leaf->get_id(), -1, -1)), nullptr);
        QTreeWidgetItem* closed = d.itemList->get_item(OmId(other->get_id(), -1, -1));
        ASSERT_NE(closed, nullptr);
        EXPECT_FALSE(closed->isExpanded());
    });
    run(OmItemSearchConstraints());
    EXPECT_TRUE(none.empty());
    // The order of expansion does not matter, so both lists are sorted. Leaf's id is expected too,
    // although it has no children, and an id listed twice would still fail.
    std::sort(opened.begin(), opened.end());
    std::vector<int> subtree = {top->get_id(), mid->get_id(), leaf->get_id()};
    std::sort(subtree.begin(), subtree.end());
    EXPECT_EQ(opened, subtree);
}

} // namespace
