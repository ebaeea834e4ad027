// The calorie preferences page: what it shows of the calorie settings and
// the targets' home flags, what it stores, and the graph's main target.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omdcalsettingsqt.h"

#include <QCheckBox>

namespace caltest
{
namespace
{

// Works on the preferences page directly, with no dialog loop around it. update_display fills the
// fields and both target lists and has to come first, because a tick needs its row. Edits then
// reach the calorie data in two ways: read_form stores the whole page, and a tick in the graph
// list does so at once. The checks look at the stored settings, and at a second page or the
// starred row for what is shown.
class CalSettings : public CalMainFixture
{
protected:
    // Ticks or unticks a row as a click in the tick column does.
    static void click_tick(OmTreeWidgetQt& list, int id)
    {
        // Rows are found by target id, so the order of the list does not matter. A missing row
        // ends only this helper; the test is marked as failed but runs on.
        QTreeWidgetItem* row = list.get_item(OmId(id, -1, -1));
        ASSERT_NE(row, nullptr);
        list.item_clicked(row, 0);
    }
    // The main target's row begins with "*". The star stays in the returned text, so callers
    // compare with "*" plus the name.
    static std::vector<std::string> starred(const OmTreeWidgetQt& list)
    {
        std::vector<std::string> out;
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            const std::string text = list.topLevelItem(r)->text(0).toStdString();
            if (!text.empty() && text[0] == '*') {
                out.push_back(text);
            }
        }
        return out;
    }
};

TEST_F(CalSettings, NewFileShowsTheDefaults)
{
    OmDCalSettingsQt page(*m_ririz, nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.ui.daysField->text().toStdString(), "7");
    EXPECT_EQ(page.ui.suggestField->text().toStdString(), "1");
    EXPECT_TRUE(page.ui.goalCheck->isChecked());
    EXPECT_TRUE(starred(*page.ui.graphList).empty());
    EXPECT_EQ(page.ui.targetList->topLevelItemCount(), cal().get_ntargets());
    EXPECT_EQ(page.ui.graphList->topLevelItemCount(), cal().get_ntargets());
}

TEST_F(CalSettings, ReadFormStoresFlagsAndNumbers)
{
    OmDCalSettingsQt page(*m_ririz, nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    click_tick(*page.ui.targetList, m_energy->get_id());
    page.ui.daysField->setText("30");
    // Text that is no whole number is stored as 0, and read_form still succeeds.
    page.ui.suggestField->setText("three");
    page.ui.goalCheck->setChecked(false);
    ASSERT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_TRUE(m_energy->get_showhome());
    EXPECT_EQ(cal().get_homedays(), 30);
    EXPECT_EQ(cal().get_suggectcount(), 0) << "not a whole number";
    EXPECT_FALSE(cal().get_targetgoals());
    // A second page reads back what the first stored.
    OmDCalSettingsQt again(*m_ririz, nullptr);
    ASSERT_EQ(again.update_display(), OmErrC_ok);
    EXPECT_EQ(again.ui.daysField->text().toStdString(), "30");
    EXPECT_EQ(again.ui.suggestField->text().toStdString(), "0");
    EXPECT_FALSE(again.ui.goalCheck->isChecked());
    EXPECT_TRUE(again.ui.targetList->m_ticked.is_marked(m_energy->get_id(), -1, -1));
}

TEST_F(CalSettings, GraphTicksStoreAtOnceAndMoveTheMainTarget)
{
    OmDCalTarget* weight = cal().get_target_value(100);
    ASSERT_NE(weight, nullptr);
    OmDCalSettingsQt page(*m_ririz, nullptr);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    // No read_form follows this edit; the click on the graph list below is what stores the 14.
    page.ui.daysField->setText("14");
    click_tick(*page.ui.graphList, m_energy->get_id());
    EXPECT_EQ(cal().get_mainhome(), m_energy->get_id());
    EXPECT_TRUE(m_energy->get_showgraph());
    EXPECT_EQ(cal().get_homedays(), 14) << "the whole page is stored with a tick";
    // The target ticked last becomes the main one, while energy keeps its own tick. The next step
    // depends on that.
    click_tick(*page.ui.graphList, weight->get_id());
    EXPECT_EQ(cal().get_mainhome(), weight->get_id());
    EXPECT_EQ(starred(*page.ui.graphList), std::vector<std::string>{"*" + weight->get_name()});
    // Unticking the main target hands the role to one that is still ticked, here energy.
    click_tick(*page.ui.graphList, weight->get_id());
    EXPECT_FALSE(weight->get_showgraph());
    EXPECT_EQ(cal().get_mainhome(), m_energy->get_id()) << "the first ticked is main again";
    EXPECT_EQ(starred(*page.ui.graphList), std::vector<std::string>{"*" + m_energy->get_name()});
    // With no tick left there is no main target, which is stored as -1, and no row has a star.
    click_tick(*page.ui.graphList, m_energy->get_id());
    EXPECT_EQ(cal().get_mainhome(), -1);
    EXPECT_TRUE(starred(*page.ui.graphList).empty());
}

TEST_F(CalSettings, ScreensGrab)
{
    // The flags are set before the page is filled, so the picture shows ticked rows and a starred
    // one.
    m_energy->set_showgraph(true);
    m_energy->set_showhome(true);
    cal().set_mainhome(m_energy->get_id());
    OmDCalSettingsQt page(*m_ririz, nullptr);
    page.show();
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    grab(page, "settings_page");
}

} // namespace
} // namespace caltest
