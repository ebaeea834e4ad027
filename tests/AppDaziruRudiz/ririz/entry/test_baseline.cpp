// The baseline part: the budget and schedule judgements with their exact
// texts, the progress target, the automatic baseline types and the type
// names, and the stored fields written only away from their defaults.
#include "AppDaziruRudiz/ririz/plannertest.h"

namespace
{

class BaselineTest : public PlannerFixture
{
};

TEST_F(BaselineTest, BudgetStatesAndTexts)
{
    struct Case {
        const char* name;
        double stored, spent, remaining;
        bool complete;
        int state;
        double margin;
        std::string text;
    };
    const std::string one = hours(1).to_string(false);
    const Case cases[] = {
        {"under", 10, 4, 5, false, 1, 1, "Good. " + one + " under budget."},
        {"exact", 10, 4, 6, false, 1, 0, "Good. On budget."},
        {"over, open", 10, 4, 7, false, 3, -1, "Marginal. Predicted " + one + " over budget."},
        {"over, complete", 10, 4, 7, true, 3, -1, "Marginal. " + one + " over budget."},
        {"spent beyond", 10, 11, 0, false, 4, -1, "Poor. Predicted " + one + " over budget."},
        {"no baseline", 0, 11, 0, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry entry;
        entry.set_entrytype('T');
        if (c.complete) {
            entry.edit_due().set_completion_orig(100.0);
        }
        EntryBaseline& b = entry.edit_baseline();
        b.set_duration(hours(c.stored));
        b.update_calcs(hours(c.spent), hours(c.remaining), OmDate(), OmDuration(), OmDateSlot());
        EXPECT_EQ(b.get_state(), c.state);
        EXPECT_EQ(b.get_under_budget(), hours(c.margin));
        EXPECT_EQ(b.get_text(), c.text);
    }
}

TEST_F(BaselineTest, ProgressiveTargetGrowsWithTime)
{
    // Monday to Friday, 40 h; on Wednesday half of it should be spent.
    set_now(pdate(2027, 1, 6));
    RirizEntry entry;
    EntryBaseline& b = entry.edit_baseline();
    b.set_duration(hours(40));
    b.set_startend(OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 8)));
    b.set_progressive(true);
    b.update_calcs(hours(21), hours(10), OmDate(), OmDuration(), OmDateSlot());
    EXPECT_EQ(b.get_progress_target(), hours(20));
    EXPECT_EQ(b.get_state(), 2);
    EXPECT_EQ(b.get_text().rfind("Over Progress. ", 0), 0u) << b.get_text();
    EXPECT_EQ(b.get_prog_text(), "Progress Target " + hours(20).to_string(false));

    set_now(pdate(2027, 1, 1));
    b.update_calcs(hours(0), hours(10), OmDate(), OmDuration(), OmDateSlot());
    EXPECT_EQ(b.get_progress_target(), OmDuration()) << "nothing is due before the start";
    EXPECT_EQ(b.get_state(), 1);
    set_now(pdate(2027, 2, 1));
    b.update_calcs(hours(0), hours(10), OmDate(), OmDuration(), OmDateSlot());
    EXPECT_EQ(b.get_progress_target(), hours(40)) << "after the end the whole of it";
}

TEST_F(BaselineTest, ScheduleStatesAndTexts)
{
    set_now(pdate(2027, 1, 4, 9));
    const OmDate friday = pdate(2027, 1, 8, 17);
    struct Case {
        const char* name;
        OmDateSlot stored;
        OmDate predicted;
        OmDateSlot children;
        int state;
        double margin;
        std::string text;
    };
    const std::string two = hours(2).to_string(false);
    const Case cases[] = {
        {"ahead", OmDateSlot(pdate(2027, 1, 4), friday), pdate(2027, 1, 8, 15), OmDateSlot(), 1, 2,
         "Good. " + two + " ahead of schedule."},
        {"on time", OmDateSlot(pdate(2027, 1, 4), friday), friday, OmDateSlot(), 1, 0,
         "Good. On schedule."},
        {"behind", OmDateSlot(pdate(2027, 1, 4), friday), pdate(2027, 1, 8, 19), OmDateSlot(), 3,
         -2, "Marginal. Predicted " + two + " behind schedule."},
        {"end passed", OmDateSlot(pdate(2027, 1, 1), pdate(2027, 1, 4, 7)), pdate(2027, 1, 4, 5),
         OmDateSlot(), 4, 2, "Poor. Predicted " + hours(-2).to_string(false) + " behind schedule."},
        {"children's slot", OmDateSlot::C_Blank, pdate(2027, 1, 8, 15),
         OmDateSlot(pdate(2027, 1, 4), friday), 1, 2, "Good. " + two + " ahead of schedule."},
        {"no dates", OmDateSlot::C_Blank, pdate(2027, 1, 8, 15), OmDateSlot::C_Blank, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RirizEntry entry;
        EntryBaseline& b = entry.edit_baseline();
        b.set_startend(c.stored);
        b.update_calcs(OmDuration(), OmDuration(), c.predicted, OmDuration(), c.children);
        EXPECT_EQ(b.get_time_state(), c.state);
        EXPECT_EQ(b.get_ahead_schedule(), hours(c.margin));
        EXPECT_EQ(b.get_time_text(), c.text);
    }
}

TEST_F(BaselineTest, AutomaticTypesAndNames)
{
    const OmDateSlot slot(pdate(2027, 1, 4, 9), pdate(2027, 1, 6, 17));
    struct Case {
        int type;
        double first, later;
        bool dates;
    };
    // Hours are taken once or follow; dates are taken while none are stored.
    const Case cases[] = {
        {EntryBaseline::E_None, 0, 0, false},
        {EntryBaseline::E_Hours, 8, 8, false},
        {EntryBaseline::E_HoursDate, 8, 8, true},
        {EntryBaseline::E_FollowHours, 8, 12, false},
        {EntryBaseline::E_FollowHoursDate, 8, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RirizEntry entry;
        EntryBaseline& b = entry.edit_baseline();
        b.set_autobaseline(c.type);
        const int first = b.auto_save(hours(8), slot);
        EXPECT_EQ(first, c.type == 0 ? OmErrC_ok : OmErrC_okHandled);
        EXPECT_EQ(b.get_orig_duration(), hours(c.first));
        EXPECT_EQ(b.get_orig_startend() == slot, c.dates);
        b.auto_save(hours(12), slot);
        EXPECT_EQ(b.get_orig_duration(), hours(c.later));
        EXPECT_EQ(b.auto_save(hours(12), slot), OmErrC_ok) << "nothing more to take";
    }

    // New hours under "FollowHoursDate" take the entry's dates again; a
    // zero date would have held the old ones for good.
    RirizEntry entry;
    EntryBaseline& b = entry.edit_baseline();
    b.set_autobaseline(EntryBaseline::E_FollowHoursDate);
    b.auto_save(hours(8), slot);
    const OmDateSlot moved(pdate(2027, 2, 1, 9), pdate(2027, 2, 3, 17));
    EXPECT_EQ(b.auto_save(hours(10), moved), OmErrC_okHandled);
    EXPECT_EQ(b.get_orig_startend(), moved);
    b.update_calcs(OmDuration(), OmDuration(), OmDate(), OmDuration(), OmDateSlot());
    EXPECT_EQ(b.get_time_state(), 1) << "the schedule is judged against the new dates";

    EXPECT_EQ(EntryBaseline::string_to_btype("FollowHours"), 3);
    EXPECT_EQ(EntryBaseline::string_to_btype("2"), 2);
    EXPECT_EQ(EntryBaseline::string_to_btype("none"), 0);
    EXPECT_EQ(EntryBaseline::string_to_btype("7"), 7);
    EXPECT_EQ(EntryBaseline::btype_to_string(9), "None");
    EXPECT_EQ(EntryBaseline::btype_to_string(4), "FollowHoursDate");
}

TEST_F(BaselineTest, EditsMarkTheEntryAndDefaultsAreNotWritten)
{
    RirizEntry entry;
    long before = stamp_of(entry);
    entry.edit_baseline().set_duration(hours(3));
    EXPECT_NE(stamp_of(entry), before);
    before = stamp_of(entry);
    entry.edit_baseline().set_duration(hours(3));
    EXPECT_EQ(stamp_of(entry), before) << "the same value is no change";
    entry.edit_baseline().set_duration(OmDuration());
    const std::string text = text_of(entry, 15);
    for (const char* tag : {"!bd!", "!st!", "!pg!", "!ab!"}) {
        EXPECT_EQ(text.find(tag), std::string::npos) << tag;
    }
}

} // namespace

namespace
{

// A pass hands a parent its children's baselines: the sum of their hours
// (none when any child has none) and the span of their dates (none when any
// child has no start).
TEST_F(BaselineTest, AParentTakesItsChildrensBaselinesInAPass)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    RirizEntry* a = add_entry(*project, parent, 'T', "A");
    RirizEntry* b = add_entry(*project, parent, 'T', "B");
    a->edit_baseline().set_duration(hours(6));
    a->edit_baseline().set_startend(OmDateSlot(pdate(2027, 3, 1, 9), pdate(2027, 3, 3, 17)));
    b->edit_baseline().set_duration(hours(4));
    b->edit_baseline().set_startend(OmDateSlot(pdate(2027, 3, 2, 9), pdate(2027, 3, 8, 17)));
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(parent->get_baseline().get_calc_duration(), hours(10));
    EXPECT_EQ(parent->get_baseline().get_calc_startend(),
              OmDateSlot(pdate(2027, 3, 1, 9), pdate(2027, 3, 8, 17)));

    b->edit_baseline().set_duration(OmDuration());
    b->edit_baseline().set_startend(OmDateSlot::C_Blank);
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(parent->get_baseline().get_calc_duration(), OmDuration());
    EXPECT_TRUE(parent->get_baseline().get_calc_startend().m_start.is_blank());
    EXPECT_EQ(parent->get_baseline().get_time_state(), 0);

    // A stored slot with one blank end is used as it is.
    RirizEntry entry;
    EntryBaseline& half = entry.edit_baseline();
    half.set_startend(OmDateSlot(pdate(2027, 3, 1), OmDate::C_Blank, false));
    half.update_calcs(OmDuration(), OmDuration(), OmDate(), OmDuration(),
                      OmDateSlot(pdate(2027, 2, 1), pdate(2027, 2, 2)));
    EXPECT_EQ(half.get_calc_startend().m_start, pdate(2027, 3, 1));
    EXPECT_TRUE(half.get_calc_startend().m_end.is_blank());
}

} // namespace
