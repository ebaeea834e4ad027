// The manual plan dialog's help: its button opens the screen's tour, which
// starts with the dialog's introduction, and the manual page it names.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "LibGui/qt/framework/ompageintroqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QLabel>

namespace
{

using entrydlgtest::EntryDlgFixture;

// Opens the manual plan dialog on one task, clicks its help button and reads the tour that comes
// up as a child of the dialog. The text and the page name are copied out in the callback and
// compared after start_edit returns.
class ManualPlanHelpTest : public EntryDlgFixture
{
protected:
    void TearDown() override
    {
        // Static state outlives a test, so it is reset here, before the base takes down the
        // fixture.
        PlanQt::reset_statics();
        EntryDlgFixture::TearDown();
    }
};

TEST_F(ManualPlanHelpTest, HelpIntroducesTheDialog)
{
    RirizEntry* t = add_entry(nullptr, 'T', "Plan me");
    t->edit_due().set_duration_orig(OmDuration(3600));
    m_project->complete_operation("Add");
    std::string intro;
    std::string page;
    answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& d) {
        d.resize(363, 349);
        d.show();
        OmButtonQt* help = d.buttonBox->get_help();
        // If this fails, the callback ends early and intro and page stay empty, so the comparisons
        // at the end fail as well.
        ASSERT_NE(help, nullptr);
        help->click();
        // Looked up only after the click, which is what brings the tour up.
        auto* tour = d.findChild<OmPageIntroQt*>();
        ASSERT_NE(tour, nullptr);
        intro = tour->tourLabel->text().toStdString();
        page = d.get_manual();
        shoot(d, "manual_plan_help");
        tour->close();
    });
    EXPECT_EQ(
        PlanQt::start_edit(*m_project, {t->get_id()}, m_ann->get_id(), OmDateUtils::now(), nullptr),
        OmErrC_ok);
    EXPECT_EQ(intro, "This dialog lets you set manual plans for a task, and override the "
                     "automatic planning.");
    EXPECT_EQ(page, "ririz_manualplanning.html");
}

} // namespace
