// Manual plan: the linked start, end and duration fields, OK adding the
// slot to the task's fixed plans (one undoable step outside the editor),
// and OK refusing a blank slot or one of no length.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/planqt.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QLabel>

namespace
{

using entrydlgtest::EntryDlgFixture;

class ManualPlanTest : public EntryDlgFixture
{
protected:
    void TearDown() override
    {
        PlanQt::reset_statics();
        EntryDlgFixture::TearDown();
    }
    RirizEntry* task(double hours)
    {
        RirizEntry* t = add_entry(nullptr, 'T', "Plan me");
        t->edit_due().set_duration_orig(OmDuration(static_cast<std::int64_t>(hours * 3600)));
        m_project->complete_operation("Add");
        return t;
    }
    int run(std::vector<int> ids)
    {
        return PlanQt::start_edit(*m_project, ids, m_ann->get_id(), OmDateUtils::now(), nullptr);
    }
    // The user's keys: the field's text selected and typed over.
    static void type(OmLineEditQt* field, const std::string& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromStdString(text));
    }
};

TEST_F(ManualPlanTest, FieldsFollowEachOther)
{
    RirizEntry* t = task(2);
    const OmDate at = local(2027, 3, 16, 14, 0, 0);
    std::string end;
    std::string start;
    answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& d) {
        type(d.startField, at.to_string("%C"));
        end = d.endField->text().toStdString();
        type(d.endField, local(2027, 3, 16, 17, 0, 0).to_string("%C"));
        type(d.durationField, "01:00:00");
        start = d.startField->text().toStdString();
        shoot(d, "manual_plan");
    });
    EXPECT_EQ(run({t->get_id()}), OmErrC_ok);
    EXPECT_EQ(end, local(2027, 3, 16, 16, 0, 0).to_string("%C"));
    EXPECT_EQ(start, local(2027, 3, 16, 16, 0, 0).to_string("%C"));
    EXPECT_EQ(t->get_plan().get_planned().size(), 0);
}

// A plan typed across the spring change in Berlin: 01:30 and an hour is
// stored as an hour, and the End field shows 03:30, the time the clocks
// show then (02:30 does not happen that night).
TEST_F(ManualPlanTest, AcrossTheSpringChangeTheEndShowsTheWallClock)
{
    omdatetest::TzScope berlin("Europe/Berlin");
    freeze(omdatetest::local_clock(2027, 3, 27, 12, 0) / 1000000);
    RirizEntry* t = task(1);
    const OmDate start = local(2027, 3, 28, 1, 30, 0);
    std::string end;
    answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& d) {
        type(d.startField, start.to_string("%C"));
        end = d.endField->text().toStdString();
        d.ok_pressed();
    });
    EXPECT_EQ(run({t->get_id()}), OmErrC_ok);
    EXPECT_NE(end.find("03:30"), std::string::npos) << end;
    EXPECT_EQ(end.find("02:30"), std::string::npos) << end;
    const OmDateSet& plans = t->get_plan().get_planned();
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].m_date.m_start, start);
    EXPECT_EQ(plans[0].m_date.m_end - plans[0].m_date.m_start, OmDuration(3600));
    EXPECT_EQ(plans[0].m_date.m_end.get_time_t(), start.get_time_t() + 3600);
}

TEST_F(ManualPlanTest, OkAddsTheSlotAsOneStep)
{
    RirizEntry* t = task(2);
    const OmDate at = local(2027, 3, 16, 14, 0, 0);
    answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& d) {
        type(d.startField, at.to_string("%C"));
        d.ok_pressed();
    });
    EXPECT_EQ(run({t->get_id()}), OmErrC_ok);
    const OmDateSet& plans = t->get_plan().get_planned();
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].m_date.m_start, at);
    EXPECT_EQ(plans[0].m_date.m_end, at + OmDuration(7200));
    EXPECT_EQ(m_project->get_undo_operation(), "Plan Time");
}

TEST_F(ManualPlanTest, OkRefusesBlankAndEmptySlots)
{
    RirizEntry* t = task(2);
    const std::string before = project_text();
    const OmDate at = local(2027, 3, 16, 14, 0, 0);
    bool stayed = false;
    answer_dialog<PlanQt>(OmErrC_okCancel, [&](PlanQt& d) {
        type(d.startField, "");
        d.ok_pressed();
        type(d.startField, at.to_string("%C"));
        type(d.durationField, "00:00:00");
        d.ok_pressed();
        stayed = !d.is_closing();
    });
    run({t->get_id()});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(t->get_plan().get_planned().size(), 0);
    EXPECT_EQ(project_text(), before);
}

} // namespace
