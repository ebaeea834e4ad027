// Properties and alerts: resource and time-type inheritance, the alert
// state from priority and sessions, and the eight notifications with
// their exact texts, schemes and priorities.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"

#include <memory>
#include <vector>

namespace
{

struct Note {
    std::string text;
    int scheme;
    double priority;
};

class AlertTest : public PlannerFixture
{
protected:
    static std::vector<Note> notes_of(const RirizEntry& e)
    {
        OmNotifyList list;
        e.get_notify(list);
        list.update();
        std::vector<Note> out;
        while (OmNotifyItem* raw = list.pop_new()) {
            std::unique_ptr<OmNotifyItem> item(raw);
            out.push_back({item->get_message(), item->get_scheme(), item->get_priority()});
        }
        return out;
    }
};

TEST_F(AlertTest, ResourcesAndTimeTypesInherit)
{
    RirizEntry task;
    task.set_entrytype('T');
    EXPECT_EQ(task.edit_props().upgrade_resource(7), 7) << "the parent's by default";
    task.edit_props().set_resource_orig(4);
    EXPECT_EQ(task.edit_props().upgrade_resource(7), 4);

    task.edit_props().set_timetype_orig(TimeType::C_BlockingTimeTypeId);
    const long before = stamp_of(task);
    EXPECT_EQ(task.edit_props().upgrade_time_type(9), 9);
    EXPECT_EQ(task.get_props().get_timetype_orig(), TimeType::C_ParentTimeTypeId);
    EXPECT_NE(stamp_of(task), before) << "the correction is a change";
    const long after = stamp_of(task);
    EXPECT_EQ(task.edit_props().upgrade_time_type(9), 9);
    EXPECT_EQ(stamp_of(task), after) << "and only once";

    RirizEntry meeting;
    meeting.set_entrytype('A');
    meeting.edit_props().set_timetype_orig(TimeType::C_ParentTimeTypeId);
    EXPECT_EQ(meeting.edit_props().upgrade_time_type(9), TimeType::C_BlockingTimeTypeId);
    meeting.edit_props().set_timetype_orig(12);
    EXPECT_EQ(meeting.edit_props().upgrade_time_type(9), 12);
}

TEST_F(AlertTest, NotificationsAndStates)
{
    auto project = open_project();
    project->edit_settings().set_remindertime(15);
    const OmDate now = pdate(2027, 1, 4, 9);
    struct Case {
        const char* name;
        std::function<void(RirizEntry&)> setup;
        char type;
        int state;
        std::vector<Note> notes;
    };
    const Case cases[] = {
        {"nothing wrong", [](RirizEntry&) {}, 'T', 0, {}},
        {"due priority", [](RirizEntry& e) { e.priority_pair().calc = 400; }, 'T', 4, {}},
        {"urgent priority", [](RirizEntry& e) { e.priority_pair().calc = 300; }, 'T', 3, {}},
        {"overdue, also late to start",
         [now](RirizEntry& e) {
             e.edit_due().set_due_orig(now - hours(1));
             e.edit_plan().set_muststart(now - hours(2));
             e.edit_plan().recalculate_isplanned(true);
         },
         'T',
         0,
         {{"OVERDUE: Entry", Zizev::C_NotifyOverdue, 0}}},
        {"must start passed",
         [now](RirizEntry& e) {
             e.edit_due().set_duration_orig(hours(2));
             e.edit_due().recalculate_duration(true);
             e.edit_plan().set_muststart(now - hours(2));
             e.edit_plan().recalculate_isplanned(true);
         },
         'T',
         0,
         {{"Urgent: Entry", Zizev::C_NotifyUrgent, 0}}},
        {"appointment in ten minutes",
         [now](RirizEntry& e) {
             e.time_pair().calc = OmDateSlot(now + OmDuration(600), now + hours(1));
         },
         'A',
         0,
         {{"Reminder: Entry at " + (now + OmDuration(600)).to_string("%t"), Zizev::C_NotifyReminder,
           0}}},
        {"appointment in twenty minutes",
         [now](RirizEntry& e) {
             e.time_pair().calc = OmDateSlot(now + OmDuration(1200), now + hours(1));
         },
         'A',
         0,
         {}},
        {"appointment started",
         [now](RirizEntry& e) {
             e.time_pair().calc = OmDateSlot(now - OmDuration(300), now + hours(1));
         },
         'A',
         0,
         {{"OVERDUE: Entry", Zizev::C_NotifyOverdue, 0}}},
        {"late against its due date",
         [](RirizEntry& e) {
             e.edit_due().set_due_orig(pdate(2027, 1, 10));
             e.edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 8), pdate(2027, 1, 11)));
             e.edit_plan().recalculate_overruns();
         },
         'T',
         2,
         {{"Delayed: Entry", Zizev::C_NotifyDelayed, 0}}},
        {"planned now",
         [](RirizEntry& e) {
             e.edit_plan().edit_planned().add(
                 OmDateSlot(pdate(2027, 1, 4, 6), pdate(2027, 1, 4, 12)), 1);
         },
         'T',
         0,
         {{"Should start: Entry", Zizev::C_NotifyShouldStart, 0}}},
        {"clash",
         [](RirizEntry& e) { e.edit_plan().add_clashing("Other entry"); },
         'T',
         0,
         {{"Time Clash with: Other entry", Zizev::C_NotifyClash, 300.0}}},
        {"over spent",
         [now](RirizEntry& e) {
             e.edit_due().set_duration_orig(hours(2));
             e.edit_due().recalculate_duration(true);
             e.edit_spent().edit_session().add(OmDateSlot(now - hours(5), now - hours(3)), -1);
             e.edit_spent().start_session(-1);
             e.edit_spent().edit_session().add(OmDateSlot(now - OmDuration(1800), now), -1);
             e.edit_spent().recalculate_spent(true);
         },
         'T',
         3,
         {{"Over Spent: Entry", Zizev::C_NotifyOverSpend, 100.0}}},
        {"may over spend",
         [now](RirizEntry& e) {
             // An hour before this session, an hour and five minutes left.
             e.edit_due().set_duration_orig(hours(2));
             e.edit_due().set_completion_orig(55.0 / 120.0 * 100.0);
             e.edit_due().recalculate_duration(true);
             e.edit_spent().edit_session().add(OmDateSlot(now - hours(5), now - hours(4)), -1);
             e.edit_spent().start_session(-1);
             e.edit_spent().edit_session().add(OmDateSlot(now - OmDuration(1800), now), -1);
             e.edit_spent().recalculate_spent(true);
         },
         'T',
         2,
         {{"May Over Spend: Entry", Zizev::C_NotifyMayOverSpend, 50.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_now(now);
        RirizEntry* e = add_entry(*project, nullptr, c.type, "Entry");
        c.setup(*e);
        ASSERT_EQ(e->edit_props().update_alerts(), OmErrC_ok);
        EXPECT_GE(e->get_alert_state(), c.state);
        const std::vector<Note> got = notes_of(*e);
        ASSERT_EQ(got.size(), c.notes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.notes[i].text);
            EXPECT_EQ(got[i].scheme, c.notes[i].scheme);
            EXPECT_DOUBLE_EQ(got[i].priority, c.notes[i].priority);
        }
    }
}

TEST_F(AlertTest, ChildrenRaiseTheirParentAndAPartAloneRefuses)
{
    auto project = open_project();
    RirizEntry* parent = add_entry(*project, nullptr, 'O', "Parent");
    RirizEntry* child = add_entry(*project, parent, 'T', "Child");
    child->priority_pair().calc = 300;
    child->edit_props().update_alerts();
    parent->edit_props().update_alerts();
    EXPECT_GE(parent->get_alert_state(), 3);

    EntryProperties alone;
    EXPECT_TRUE(isomwarn(alone.update_alerts()));
    EXPECT_EQ(last_raised().text, "Assertion Failed: get_parent() != nullptr");
}

} // namespace
