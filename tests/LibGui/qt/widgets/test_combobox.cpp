// The combo box: loading from id tables and texts selects without notice;
// the user's choice is heard as an id.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibCore/omidstring.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"

#include <QAbstractItemView>
#include <QTest>

using guitest::GuiFixture;

namespace
{

// Each id the box announces through idSelected is stored in m_heard, so an empty list proves
// silence and its last entry is the newest choice. The connection is made before a test fills the
// box, which is why the first entry added is heard too. One test loads and selects by program, the
// other clears the list after filling and then uses the arrow keys.
class ComboTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        QObject::connect(&m_box, &OmComboBoxQt::idSelected,
                         [this](const OmId& id) { m_heard.push_back(id); });
    }
    OmComboBoxQt m_box;
    std::vector<OmId> m_heard;
};

TEST_F(ComboTest, LoadValues)
{
    OmIdString table;
    table.add(OmId(10, 1, 2), "Ten");
    table.add(OmId(20, 1, 2), "Twenty");
    table.add(OmId(30, 1, 2), "Thirty");
    struct Case {
        OmId select;
        int index;
    };
    // The whole id must match: (20, 5, 2) differs from (20, 1, 2) in its second part, so it falls
    // back to index 0 just like the unknown 99.
    for (const Case& c :
         std::vector<Case>{{OmId(20, 1, 2), 1}, {OmId(99), 0}, {OmId(20, 5, 2), 0}}) {
        ASSERT_EQ(m_box.load(table, c.select), OmErrC_ok);
        EXPECT_EQ(m_box.currentIndex(), c.index);
    }
    m_box.load(table, OmId(30, 1, 2));
    EXPECT_EQ(m_box.get_current_id(), OmId(30, 1, 2));
    EXPECT_EQ(m_box.get_text(), "Thirty");
    m_box.set_current_id(OmId(10, 9, 2));
    EXPECT_EQ(m_box.get_text(), "Thirty") << "sequence differs: nothing found";
    m_box.set_current_id(OmId(10, 1, 2));
    EXPECT_EQ(m_box.get_text(), "Ten");
    EXPECT_TRUE(m_heard.empty()) << "loading and setting by id give no notice";

    m_box.load(OmIdString(), OmId(1));
    EXPECT_EQ(m_box.count(), 0);
    EXPECT_EQ(m_box.get_current_id(), OmId(0, 0, 0));

    m_box.load(std::vector<std::string>{"a", "b", "c"}, "b");
    // Plain texts get their position as id with -1 in the other parts, so "b" is (1, -1, -1).
    EXPECT_EQ(m_box.get_current_id(), OmId(1, -1, -1));
    m_box.load(std::vector<std::string>{"a", "b", "c"}, "z");
    EXPECT_EQ(m_box.get_current_id(), OmId(0, -1, -1));
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(ComboTest, UserChoiceIsHeardAsAnId)
{
    m_box.add(OmId(5), "Five");
    ASSERT_EQ(m_heard.size(), 1u) << "the first entry becomes current";
    m_box.add(OmId(6), "Six");
    m_box.add(OmId(7), "Seven");
    m_heard.clear();
    m_box.show();
    m_box.setFocus();
    // The current entry is Five, so two presses announce Six and then Seven.
    QTest::keyClick(&m_box, Qt::Key_Down);
    QTest::keyClick(&m_box, Qt::Key_Down);
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard.back(), OmId(7));
    QTest::keyClick(&m_box, Qt::Key_Down);
    EXPECT_EQ(m_heard.size(), 2u) << "already the last: nothing new";
    guitest::save_screenshot(m_box, "combobox");
}

} // namespace
