// The entry picker: the picked id arrives through its own signal, Cancel
// and an empty OK give -1, excluded entries are refused, Show toggles the
// details pane.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/itemsearchqt.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QTextBrowser>

namespace
{

using entrydlgtest::EntryDlgFixture;

class ItemSearchTest : public EntryDlgFixture
{
protected:
    int run(const OmItemSearchConstraints& c)
    {
        return ItemSearchQt::start(*m_project, RirizQtData::instance(), *m_display, c,
                                   OmSlotQt(&m_recorder, "1picked(int)"), nullptr);
    }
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
    const Case cases[] = {{b->get_id(), OmErrC_ok, b->get_id()},
                          {-1, OmErrC_ok, -1},
                          {b->get_id(), OmErrC_okCancel, -1}};
    for (const Case& k : cases) {
        m_recorder.m_ids.clear();
        answer_dialog<ItemSearchQt>(k.result, [&](ItemSearchQt& d) { select(d, k.select); });
        EXPECT_EQ(run(c), OmErrC_ok);
        EXPECT_EQ(m_recorder.m_ids, std::vector<int>{k.expected});
    }
    // An excluded entry: the message, and the picker stays open.
    QPointer<ItemSearchQt> open;
    m_recorder.m_ids.clear();
    answer_dialog<ItemSearchQt>(OmErrC_ok, [&](ItemSearchQt& d) {
        open = &d;
        select(d, a->get_id());
        shoot(d, "item_search");
    });
    run(c);
    EXPECT_EQ(messages().back(), "That entry is not available");
    EXPECT_TRUE(m_recorder.m_ids.empty());
    ASSERT_FALSE(open.isNull());
    open->cancel_pressed();
    EXPECT_EQ(m_recorder.m_ids, std::vector<int>{-1});
}

TEST_F(ItemSearchTest, ShowSwitchesBetweenTreeAndDetails)
{
    RirizEntry* a = add_entry(nullptr, 'T', "Alpha");
    answer_dialog<ItemSearchQt>(OmErrC_okCancel, [&](ItemSearchQt& d) {
        EXPECT_TRUE(d.itemDetails->isHidden());
        select(d, a->get_id());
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
