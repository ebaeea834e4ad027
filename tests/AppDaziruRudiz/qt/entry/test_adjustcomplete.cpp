// Adjust completion: the four linked values as the user types, OK and
// "Adjust Total" as one "Adjust Completion" step, zero totals that never
// divide by zero, Cancel leaving the project as it was, and the refusals.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/adjustcompleteqt.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <cmath>

namespace
{

using entrydlgtest::EntryDlgFixture;

// Each test builds its tasks with task(), queues what the user does and calls run(), which comes
// back once the dialog has ended or been refused.
class AdjustCompleteTest : public EntryDlgFixture
{
protected:
    RirizEntry* task(double spentHours, double durationHours)
    {
        RirizEntry* t = add_entry(nullptr, 'T', "Work");
        // With zero hours no session is added at all. Three hours become one session of 3 * 3600 =
        // 10800 seconds, booked to ann.
        if (spentHours > 0) {
            const OmDate s = local(2027, 3, 10, 8, 0, 0);
            t->edit_spent().edit_session().add(
                OmDateSlot(s, s + OmDuration(static_cast<std::int64_t>(spentHours * 3600))),
                m_ann->get_id());
        }
        t->edit_due().set_duration_orig(
            OmDuration(static_cast<std::int64_t>(durationHours * 3600)));
        // Closes the step, so the task starts out unedited and a later undo name can only come
        // from the dialog.
        m_project->complete_operation("Add");
        return t;
    }
    int run(RirizEntry* t, bool quiet = false)
    {
        // The leading 1 is what Qt's SLOT() macro puts before a signature; without it the slot
        // would not be recognised.
        return AdjustCompleteQt::start_edit(*m_project, *t, quiet,
                                            OmSlotQt(&m_recorder, "1finished(int)"), nullptr);
    }
    static std::vector<std::string> shown(const AdjustCompleteQt& d)
    {
        // The order must match the expected lists: spent, remaining, total, percentage.
        return {d.timeSpentField->text().toStdString(), d.timeRemainingField->text().toStdString(),
                d.totalDurationField->text().toStdString(),
                d.percentageField->text().toStdString()};
    }
    // The user's keys: the field's text selected and typed over.
    static void type(OmLineEditQt* field, const char* text)
    {
        // Sends real key events, so the field reacts as it does to typing; Backspace clears the
        // selection before the new text arrives.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

TEST_F(AdjustCompleteTest, FieldsFollowEachOther)
{
    struct Case {
        const char* what;
        double spent;
        double duration;
        int field; // 0 none, 1 remaining, 2 total, 3 percent
        const char* text;
        std::vector<std::string> expected;
    };
    // Every row fits percentage = (total - remaining) / total. Typing 50 with a total of 4 hours
    // gives 2 hours remaining, whatever was spent. A total of 6 with 3 spent leaves 3, so 50.
    // Remaining 5 exceeds the total of 4 and lifts it to 5, giving 0. With nothing at all the
    // total counts as one second, giving 100.
    const Case cases[] = {
        {"opening", 3, 4, 0, "", {"03:00:00", "01:00:00", "04:00:00", "75"}},
        {"percentage", 3, 4, 3, "50", {"03:00:00", "02:00:00", "04:00:00", "50"}},
        {"total first", 3, 4, 2, "06:00:00", {"03:00:00", "03:00:00", "06:00:00", "50"}},
        {"remaining over total", 3, 4, 1, "05:00:00", {"03:00:00", "05:00:00", "05:00:00", "0"}},
        {"nothing at all", 0, 0, 0, "", {"00:00:00", "00:00:00", "00:00:01", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RirizEntry* t = task(c.spent, c.duration);
        std::vector<std::string> seen;
        answer_dialog<AdjustCompleteQt>(OmErrC_okCancel, [&](AdjustCompleteQt& d) {
            // The null fills index 0, so the case's field number can be used directly; the check
            // below keeps it from being typed into.
            OmLineEditQt* fields[] = {nullptr, d.timeRemainingField, d.totalDurationField,
                                      d.percentageField};
            if (c.field > 0) {
                type(fields[c.field], c.text);
            }
            seen = shown(d);
            // Picks the opening row only, since the last row also types nothing but has no time
            // spent.
            if (c.field == 0 && c.spent == 3) {
                shoot(d, "adjust_completion");
            }
        });
        // The queued action runs within this call, so seen is filled afterwards. A cancelled
        // dialog still returns ok here; its own result goes to the recorder.
        EXPECT_EQ(run(t), OmErrC_ok);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(t->is_edited());
    }
}

TEST_F(AdjustCompleteTest, OkStoresPercentageAndTotalAsOneStep)
{
    RirizEntry* t = task(3, 4);
    answer_dialog<AdjustCompleteQt>(OmErrC_ok,
                                    [&](AdjustCompleteQt& d) { type(d.percentageField, "50"); });
    EXPECT_EQ(run(t), OmErrC_ok);
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    EXPECT_DOUBLE_EQ(t->get_due().get_completion_orig(), 50);
    // Typing a percentage moves the remaining time, not the total, so the 4 hours stay.
    EXPECT_EQ(t->get_due().get_duration_orig(), OmDuration(4 * 3600));
    EXPECT_EQ(m_project->get_undo_operation(), "Adjust Completion");
    EXPECT_FALSE(t->is_edited());
}

TEST_F(AdjustCompleteTest, ZeroTotalsNeverDivideByZero)
{
    // OK with a typed zero total and "Adjust Total" with nothing spent or
    // remaining: both count the total as one second.
    for (const bool adjustTotal : {false, true}) {
        SCOPED_TRACE(adjustTotal);
        RirizEntry* t = task(0, 0);
        answer_dialog<AdjustCompleteQt>(OmErrC_okCancel, [&](AdjustCompleteQt& d) {
            d.totalDurationField->setText("00:00:00");
            d.timeRemainingField->setText("00:00:00");
            // The button handlers are called from inside the dialog, so the storing comes from
            // them and not from the queued cancel result.
            if (adjustTotal) {
                d.adjust_total_pressed();
            } else {
                d.ok_pressed();
            }
        });
        run(t);
        EXPECT_FALSE(std::isnan(t->get_due().get_completion_orig()));
        // The zero total becomes one second with nothing remaining: (1 - 0) / 1 is 100 percent.
        EXPECT_DOUBLE_EQ(t->get_due().get_completion_orig(), 100);
        EXPECT_EQ(t->get_due().get_duration_orig(), OmDuration(1));
        EXPECT_EQ(m_project->get_undo_operation(), "Adjust Completion");
    }
}

TEST_F(AdjustCompleteTest, CancelLeavesTheProjectAsItWas)
{
    RirizEntry* t = task(3, 4);
    // Taken after task() has closed its step, so only the dialog could make the texts differ.
    const std::string before = project_text();
    answer_dialog<AdjustCompleteQt>(OmErrC_okCancel,
                                    [&](AdjustCompleteQt& d) { type(d.percentageField, "10"); });
    run(t);
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_EQ(project_text(), before);
}

TEST_F(AdjustCompleteTest, RefusedForAutomaticProgressAndForParents)
{
    RirizEntry* automatic = task(1, 2);
    automatic->edit_due().set_autoprogress(1);
    RirizEntry* parent = task(0, 2);
    add_entry(parent, 'T', "Child");
    // Closes the progress switch and the new child before the text is taken, so neither counts as
    // a change made by the refusals.
    m_project->complete_operation("Add");
    const std::string before = project_text();
    EXPECT_EQ(run(automatic), OmErrC_ok);
    EXPECT_EQ(run(parent), OmErrC_ok);
    // The quiet run is refused without a message: three runs, yet two messages below.
    EXPECT_EQ(run(parent, true), OmErrC_ok);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Progress is recorded automatically for this task.   To change "
                              "this value, you will need to switch to manual recording of "
                              "progress. ",
                              "The completion time depends on the children of this task"}));
    // A refusal returns ok just as a finished dialog does; the empty recorder shows that no dialog
    // reported a result.
    EXPECT_TRUE(m_recorder.m_results.empty());
    EXPECT_FALSE(parent->is_edited());
    EXPECT_EQ(project_text(), before);
}

} // namespace
