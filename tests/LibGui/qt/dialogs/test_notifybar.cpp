// The notification bar: hidden while its list is empty, one row high, all
// rows (up to half the window) when expanded; a snoozed notification leaves
// the bar and comes back when the snooze ends on the settable clock.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/qt/dialogs/omnotifybarqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

using guitest::GuiFixture;

namespace
{

// Drives the bar as its window would: pass() fills the notification list, copies what the list
// lets through into the bar's tree and asks the bar to update. The cases then read the bar's
// visibility and the tree's height limit. Time comes from m_now through a replaced clock, so a
// snooze can end without waiting.
const std::int64_t C_BarStart = 1798761600LL * 1000000; // 2027-01-01 00:00 UTC

class NotifyBarTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_now = C_BarStart;
        // The lambda reads m_now through this fixture, so moving that field moves the time for all
        // code that asks OmDateUtils.
        OmDateUtils::set_clock([this] { return m_now; });
        auto* layout = new QVBoxLayout(&m_window);
        m_bar = new OmNotifyBarQt(&m_window);
        layout->addWidget(m_bar);
        // Takes up the spare height, so the bar is not stretched to fill the window.
        layout->addStretch();
        m_window.resize(600, 400);
        m_window.show();
    }
    void TearDown() override
    {
        // The clock refers to this fixture and must be gone before the fixture is destroyed.
        OmDateUtils::set_clock(OmDateUtils::Clock());
        GuiFixture::TearDown();
    }
    // What the window's notification list controller does on each pass.
    void pass(const std::vector<std::string>& messages)
    {
        // Clears the items but not the snoozes, which have to last from one pass to the next.
        m_list.reset();
        for (const std::string& m : messages) {
            m_list.add(OmNotifyItem(m, OmId(1), 0, 1.0, OmDate()));
        }
        m_list.update();
        OmTreeWidgetQt* tree = m_bar->get_tree();
        tree->start_refill();
        for (int i = 0; i < m_list.get_nnotifications(); ++i) {
            tree->add(OmId(i), {m_list.get_notification(i)->get_message()});
        }
        tree->complete_refill();
        m_bar->update_display();
    }
    // The bar sets the list's height through its maximum, which can be read before the layout has
    // run.
    int list_height() const { return m_bar->get_tree()->maximumHeight(); }

    std::int64_t m_now = 0;
    QWidget m_window;
    OmNotifyBarQt* m_bar = nullptr;
    OmNotifyList m_list;
};

TEST_F(NotifyBarTest, ShowsHidesAndExpands)
{
    pass({});
    EXPECT_FALSE(m_bar->isVisible());
    pass({"Backup overdue"});
    EXPECT_TRUE(m_bar->isVisible());
    const int row = list_height();
    EXPECT_GT(row, 0);
    EXPECT_FALSE(m_bar->expandButton->isVisible()) << "one row: nothing to expand";

    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back("Message " + std::to_string(i));
    }
    pass(many);
    EXPECT_TRUE(m_bar->expandButton->isVisible());
    EXPECT_EQ(list_height(), row);
    m_bar->expandButton->click();
    EXPECT_TRUE(m_bar->is_expanded());
    // Forty rows would need more, so the limit applies: half of 400 is 200 pixels.
    EXPECT_EQ(list_height(), m_window.height() / 2) << "never more than half the window";
    pass({"A", "B"});
    EXPECT_GT(list_height(), row) << "expanded survives a refill";
    EXPECT_LT(list_height(), m_window.height() / 2);
    QCoreApplication::processEvents();
    EXPECT_GE(m_bar->height(), list_height());
    guitest::save_screenshot(*m_bar, "notifybar");
    m_bar->expandButton->click();
    EXPECT_EQ(list_height(), row);
}

TEST_F(NotifyBarTest, SnoozedNotificationReturnsWhenTheSnoozeEnds)
{
    pass({"Backup overdue"});
    ASSERT_TRUE(m_bar->isVisible());
    const OmDate until = OmDateUtils::now() + OmDuration(3600);
    m_list.snooze("Backup overdue", OmId(1), until);
    pass({"Backup overdue"});
    EXPECT_FALSE(m_bar->isVisible()) << "snoozed for an hour";
    // The clock counts microseconds: 30 minutes are 1800 seconds times 1000000. Half of the
    // 3600-second snooze has passed.
    m_now += 30LL * 60 * 1000000;
    pass({"Backup overdue"});
    EXPECT_FALSE(m_bar->isVisible());
    // Brings the total to 61 minutes, one past the end of the snooze.
    m_now += 31LL * 60 * 1000000;
    pass({"Backup overdue"});
    EXPECT_TRUE(m_bar->isVisible()) << "the snooze has ended";
}

} // namespace
