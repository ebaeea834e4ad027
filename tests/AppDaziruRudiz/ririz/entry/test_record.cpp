// The stored record of a project entry: the exact form of a new entry, the
// order and byte-exact round trip of every part's fields, the legacy files
// of versions 9, 10 and 14 read and written in the current form, copies and
// comparison, and the class registration.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/journalcheck.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "common/omtestutil.h"

#include <fstream>
#include <sstream>

namespace
{

class RecordTest : public PlannerFixture
{
protected:
    static std::string fixture(const std::string& name)
    {
        std::ifstream in(omtest::data_path("planner").toStdString() + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every part away from its defaults.
    static void fill(RirizEntry& e)
    {
        e.set_entrytype('T');
        e.set_summary("Write the report");
        e.set_text("Line one\nLine two");
        e.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
        e.edit_props().set_report(true);
        e.edit_props().set_resource_orig(4);
        e.edit_props().set_timetype_orig(7);
        e.edit_due().set_startafter_orig(pdate(2027, 5, 3, 9));
        e.edit_due().set_due_orig(pdate(2027, 5, 10, 17));
        e.edit_due().set_duration_orig(hours(8));
        e.edit_due().set_completion_orig(25.0);
        e.edit_due().set_autoprogress(EntryDue::E_TimeSpent);
        e.edit_baseline().set_duration(hours(10));
        e.edit_baseline().set_startend(OmDateSlot(pdate(2027, 5, 3), pdate(2027, 5, 8)));
        e.edit_baseline().set_progressive(true);
        e.edit_baseline().set_autobaseline(EntryBaseline::E_FollowHours);
        e.edit_priority().set_priority(42.5);
        e.edit_spent().edit_session().add(OmDateSlot(pdate(2027, 5, 3, 9), pdate(2027, 5, 3, 11)),
                                          4);
        e.edit_spent().set_closed(pdate(2027, 5, 1));
        e.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 5, 4, 9), pdate(2027, 5, 4, 10)));
        e.edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 5, 5, 9), pdate(2027, 5, 5, 12)),
                                         4);
        e.edit_depend().add_depend(5);
        e.edit_depend().add_title("Design [PARTIAL]");
        e.edit_depend().set_preventothers(true);
        e.edit_depend().set_preventdepend(true);
        e.edit_command().set_command("Docs,https://example.org/docs;@AUTOEND;reminder:Tell Ann");
        e.edit_command().set_exec_command("0;");
    }
};

TEST_F(RecordTest, NewEntryWritesItsTypeAlone)
{
    RirizEntry entry;
    EXPECT_EQ(text_of(entry, 15), "{RirizEntry\n!et!O\n}\n");
    // The rule stays blank for every type, so no "Re" is written; an
    // appointment's time type becomes blocking as entered.
    for (char type : {'T', 'A', 'J', 'P', 'L', 'D'}) {
        SCOPED_TRACE(type);
        RirizEntry typed;
        typed.set_entrytype(type);
        const std::string text = text_of(typed, 15);
        EXPECT_EQ(text.rfind(std::string("{RirizEntry\n!et!") + type + "\n", 0), 0u) << text;
        EXPECT_EQ(text.find("!Re!"), std::string::npos) << text;
        EXPECT_EQ(text.find("!D+Y!-4\n") != std::string::npos, type == 'A') << text;
    }
}

TEST_F(RecordTest, EveryPartRoundTripsByteExactInItsOrder)
{
    RirizEntry entry;
    fill(entry);
    const std::string first = text_of(entry, 15);
    // The parts' fields in the order the entry stores them, the base last.
    const char* const order[] = {"!et!T\n",
                                 "!Re!",
                                 "!rz!1\n",
                                 "!ap!1\n",
                                 "!bd!",
                                 "!st!",
                                 "!pg!1\n",
                                 "!ab!3\n",
                                 "@se\n",
                                 "!cl!",
                                 "@pl\n",
                                 "!dp!5\n",
                                 "!dt!Design [PARTIAL]\n",
                                 "!dpo!1\n",
                                 "!dpd!1\n",
                                 "!cd!Docs,",
                                 "!ex!0;\n",
                                 "!D+s!Write the report\n"};
    std::size_t at = 0;
    for (const char* field : order) {
        const std::size_t found = first.find(field, at);
        ASSERT_NE(found, std::string::npos) << field << " after " << at << " in\n" << first;
        at = found;
    }
    // Fields older files kept in the parts are not written any more.
    for (const char* old : {"!sa!", "!du!", "!dr!", "!re!", "!tt!", "!Jd!", "!pr!", "!rp!"}) {
        EXPECT_EQ(first.find(old), std::string::npos) << old;
    }
    auto back = read_as<RirizEntry>(first, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text_of(*back, 15), first);
    EXPECT_TRUE(back->get_repeat().is_repeating());
    EXPECT_EQ(back->get_plan().get_planned().size(), 1);
    EXPECT_EQ(back->get_spent().get_session().duration(), hours(2));
    EXPECT_EQ(back->get_command().get_commands().size(), 2u) << "rebuilt after reading";
    EXPECT_EQ(back->get_due().get_due_orig(), pdate(2027, 5, 10, 17));
    EXPECT_EQ(back->get_props().get_resource_orig(), 4);
}

TEST_F(RecordTest, LegacyVersionsReadIntoTheCurrentForm)
{
    struct Case {
        const char* file;
        int version;
        char type;
        const char* title;
        int id;
    };
    const Case cases[] = {
        {"entry_v9.txt", 9, 'T', "Write the report", 12},
        {"entry_v10.txt", 10, 'A', "Review meeting", 13},
        {"entry_v14.txt", 14, 'T', "Weekly status", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string old = fixture(c.file);
        ASSERT_FALSE(old.empty());
        auto entry = read_as<RirizEntry>(old, c.version);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_entrytype(), c.type);
        EXPECT_EQ(entry->get_summary(), c.title);
        EXPECT_EQ(entry->get_id(), c.id);
        EXPECT_EQ(entry->get_container_tag(), "e");
        const std::string current = text_of(*entry, 15);
        // Written now, nothing of the old fields is left.
        for (const char* gone : {"!t!", "!e!", "!c!", "!m!", "!sr!", "!sa!", "!du!", "!dr!", "!re!",
                                 "!tt!", "!pr!", "!Jd!", "!rp!", "!rs!", "!rd!", "!rr!"}) {
            EXPECT_EQ(current.find(gone), std::string::npos) << gone << " in\n" << current;
        }
        auto again = read_as<RirizEntry>(current, 15);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(text_of(*again, 15), current) << "the current form reads back exactly";
    }

    auto v9 = read_as<RirizEntry>(fixture("entry_v9.txt"), 9);
    ASSERT_NE(v9, nullptr);
    EXPECT_EQ(v9->get_text(), "First draft\nthen review");
    EXPECT_TRUE(v9->get_bookmark());
    EXPECT_TRUE(v9->get_preserve());
    EXPECT_EQ(v9->get_props().get_resource_orig(), 3);
    EXPECT_EQ(v9->get_props().get_timetype_orig(), 5);
    EXPECT_EQ(v9->get_due().get_startafter_orig(), pdate(2027, 5, 5, 9));
    EXPECT_EQ(v9->get_due().get_due_calc(), pdate(2027, 5, 10, 17)) << "calculated as read";
    EXPECT_EQ(v9->get_due().get_duration_orig(), hours(8));
    EXPECT_DOUBLE_EQ(v9->get_due().get_completion_orig(), 25.0);
    EXPECT_DOUBLE_EQ(v9->get_priority().get_priority(), 7.5);
    EXPECT_EQ(v9->get_etime().get_orig_date(),
              OmDateSlot(pdate(2027, 5, 3, 10), pdate(2027, 5, 3, 12)));
    // A task's "rd" is the rule's due side (its main expression).
    EXPECT_EQ(v9->get_repeat().get_exp(), "+1 Week 5PM");
    EXPECT_EQ(v9->get_repeat().get_offset_exp(), "-2 Days");
    EXPECT_EQ(v9->get_repeat().get_range_start(), pdate(2027, 1, 1));
    EXPECT_EQ(v9->get_depend().get_depend_ids(), std::vector<int>{4});
    const std::string v9now = text_of(*v9, 15);
    for (const char* kept : {"!D+t!First draft\\nthen review\n", "!D+bm!1\n", "!D+ps!1\n",
                             "!D+P!3\n", "!D+Y!5\n", "!D+p!7.5\n", "!Re!", "!d+C!e\n"}) {
        EXPECT_NE(v9now.find(kept), std::string::npos) << kept << " in\n" << v9now;
    }

    auto v10 = read_as<RirizEntry>(fixture("entry_v10.txt"), 10);
    ASSERT_NE(v10, nullptr);
    EXPECT_EQ(v10->get_props().get_timetype_orig(), TimeType::C_BlockingTimeTypeId);
    EXPECT_TRUE(v10->get_props().get_report());
    EXPECT_EQ(v10->get_due().get_duration_orig(), hours(2));
    EXPECT_DOUBLE_EQ(v10->get_priority().get_priority(), 12.0);
    EXPECT_FALSE(v10->get_repeat().is_repeating());

    auto v14 = read_as<RirizEntry>(fixture("entry_v14.txt"), 14);
    ASSERT_NE(v14, nullptr);
    EXPECT_TRUE(v14->get_repeat().is_repeating());
    EXPECT_EQ(v14->get_sysvalue(OmDEntry::C_SysDueRepeat, ""), "+1 Week 5PM");
    EXPECT_EQ(v14->get_sysvalue(OmDEntry::C_SysStartRepeat, ""), "-2 Days");
    EXPECT_EQ(v14->get_due().get_autoprogress(), EntryDue::E_TimeRange);
    EXPECT_EQ(v14->get_baseline().get_orig_duration(), hours(10));
    ASSERT_EQ(v14->get_command().get_commands().size(), 1u);
    EXPECT_EQ(v14->get_command().get_commands()[0].get_command(), "https://example.org/docs");
}

TEST_F(RecordTest, OlderVersionsRoundTripInTheirOwnForm)
{
    RirizEntry entry;
    fill(entry);
    for (int version : {9, 10, 11, 14}) {
        SCOPED_TRACE(version);
        const std::string text = text_of(entry, version);
        auto back = read_as<RirizEntry>(text, version);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text_of(*back, version), text);
        EXPECT_EQ(back->get_due().get_due_orig(), pdate(2027, 5, 10, 17));
        EXPECT_EQ(back->get_etime().get_orig_date(), entry.get_etime().get_orig_date());
    }
}

TEST_F(RecordTest, CopiesCarryEveryPartAndCompare)
{
    RirizEntry entry;
    fill(entry);
    RirizEntry copy(entry);
    EXPECT_TRUE(copy == entry);
    EXPECT_EQ(text_of(copy, 15), text_of(entry, 15));
    EXPECT_EQ(copy.get_plan().get_planned().size(), 1) << "a copy keeps the fixed plans";
    copy.reset_plan();
    EXPECT_FALSE(copy == entry) << "equality compares the plans";
    copy = entry;
    copy.edit_depend().add_title("Other");
    EXPECT_FALSE(copy == entry);

    OmObject* made = nullptr;
    EXPECT_EQ(RirizEntry::create_omobject(made, &entry), OmErrC_ok);
    std::unique_ptr<OmObject> owned(made);
    EXPECT_TRUE(*dynamic_cast<RirizEntry*>(made) == entry);
    TimeType other;
    made = nullptr;
    EXPECT_NE(RirizEntry::create_omobject(made, &other), OmErrC_ok);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().text, "Dynamic cast to RirizEntry failed.");
}

TEST_F(RecordTest, ACancelledEditKeepsTheFixedPlans)
{
    // The working copy of an edit is made with the class's copy; a copy
    // without the plans would restore an entry without them.
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Plan me");
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 12)),
                                         -1);
    ASSERT_EQ(project->edit_object(task->get_id(), false, -1), OmErrC_ok) << last_raised().text;
    task->set_summary("Renamed while editing");
    ASSERT_EQ(project->revert_object(task->get_id()), OmErrC_ok) << last_raised().text;
    RirizEntry* restored = project->get_entry_id(task->get_id());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->get_summary(), "Plan me");
    EXPECT_EQ(restored->get_plan().get_planned().size(), 1);
}

TEST_F(RecordTest, JournalChecksKeepTheirFourFields)
{
    JournalCheck check;
    EXPECT_EQ(text_of(check, 15), "{JournalCheck\n!n!\n!e!1\n!p!50\n!t!0\n}\n");
    check.set_name("Daily");
    check.set_enabled(false);
    check.set_priority(62.25);
    check.set_type(3);
    const std::string text = text_of(check, 15);
    auto back = read_as<JournalCheck>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == check);
    EXPECT_EQ(text_of(*back, 15), text);

    const long before = stamp_of(check);
    check.set_priority(62.25);
    EXPECT_EQ(stamp_of(check), before) << "the same value is no change";
    JournalCheck sixty;
    sixty.set_priority(60.0);
    JournalCheck fifty;
    EXPECT_TRUE(JournalCheck::compare_priority(fifty, fifty));
    EXPECT_TRUE(JournalCheck::compare_priority(sixty, fifty));
    EXPECT_FALSE(JournalCheck::compare_priority(fifty, sixty));
}

TEST_F(RecordTest, EveryPlannerClassIsRegistered)
{
    for (const char* name : {"RirizEntry", "JournalCheck", "Resource", "TimeType", "Zizev"}) {
        EXPECT_GE(OmObject::get_id_from_name(name), 0) << name;
    }
}

} // namespace
