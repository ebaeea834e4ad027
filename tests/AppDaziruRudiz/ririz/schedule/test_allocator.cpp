// Whole runs of the scheduler on small projects worked by hand: the start
// time, dependencies across resources, appointments, cycles, a project
// without resources, and the same digest on every run; and on random
// dependency graphs, requests linked to the nearest entries waited for plan
// as requests linked to every entry waited for.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/randomlinks.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "AppDaziruRudiz/ririz/schedule/timerequest.h"
#include "AppDaziruRudiz/ririz/schedule/timerequestset.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "calendartest.h"

#include <map>
#include <random>

namespace
{
class AllocatorTest : public CalendarFixture
{
protected:
    Resource* person(const std::string& name)
    {
        Resource* r = add_resource(*project, name);
        EXPECT_EQ(r->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
        return r;
    }
    RirizEntry* task(const std::string& title, double work_hours, Resource* who,
                     const OmDate& due = OmDate::C_Blank)
    {
        RirizEntry* e = add_entry(*project, nullptr, 'T', title);
        e->edit_due().set_duration_orig(hours(work_hours));
        e->edit_due().recalculate_duration(true);
        if (due.is_ok()) {
            e->edit_due().set_due_calc(due);
        }
        set_owner(*e, who);
        return e;
    }
    void set_owner(RirizEntry& e, Resource* who)
    {
        e.edit_props().set_resource_orig(who != nullptr ? who->get_id()
                                                        : Resource::C_UnassignedResourceId);
        e.timetype_pair().orig = work->get_id();
        e.timetype_pair().calc = work->get_id();
    }
    static void depends(RirizEntry& e, const RirizEntry& on)
    {
        e.edit_depend().edit_full_depends().push_back(on.get_id());
    }
    int run(TimeAllocatorStats* stats = nullptr)
    {
        return TimeAllocator::run(*project, &defaults, {}, stats);
    }
    static std::vector<OmDateSlot> predicted(const RirizEntry& e)
    {
        return slots_of(&e.get_plan().get_predicted());
    }
};

TEST_F(AllocatorTest, StartTimeIsTheMinuteNinetySecondsAhead)
{
    const std::pair<OmDate, OmDate> cases[] = {
        {pdate(2027, 1, 4, 10) + OmDuration(29), pdate(2027, 1, 4, 10, 1)},
        {pdate(2027, 1, 4, 10) + OmDuration(30), pdate(2027, 1, 4, 10, 2)},
    };
    for (const auto& c : cases) {
        set_now(c.first);
        TimeAllocator allocator;
        allocator.set_default_calendar(&defaults);
        ASSERT_EQ(allocator.start(*project), OmErrC_ok);
        EXPECT_EQ(allocator.get_start_time(), c.second);
    }
}

TEST_F(AllocatorTest, DependencyAcrossResources)
{
    // Monday 4 January, 09:00: work may start at 09:01.
    Resource* ann = person("Ann");
    Resource* bob = person("Bob");
    RirizEntry* a = task("Design", 8, ann, pdate(2027, 1, 8, 17));
    RirizEntry* b = task("Build", 4, bob, pdate(2027, 1, 8, 17));
    depends(*b, *a);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(predicted(*a),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 9, 1), pdate(2027, 1, 4, 17)),
                                       OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 9, 1))}));
    // Build may start once Design can be done: Tuesday 09:01.
    EXPECT_EQ(predicted(*b), (std::vector<OmDateSlot>{
                                 OmDateSlot(pdate(2027, 1, 5, 9, 1), pdate(2027, 1, 5, 13, 1))}));
    EXPECT_EQ(b->get_plan().get_predstart().orig, pdate(2027, 1, 5, 9, 1));
    EXPECT_EQ(b->get_plan().get_predstart().id, a->get_id());
    // Design must be done when Build must start: Friday 13:00.
    EXPECT_EQ(a->get_plan().get_preddue().orig, pdate(2027, 1, 8, 13));
    EXPECT_EQ(a->get_plan().get_preddue().id, b->get_id());
    EXPECT_EQ(a->get_plan().get_muststart(), pdate(2027, 1, 7, 13));
}

TEST_F(AllocatorTest, AppointmentsBlockTimeAndBoundTheirDependants)
{
    Resource* ann = person("Ann");
    RirizEntry* meeting = add_entry(*project, nullptr, 'A', "Meeting");
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 12)));
    meeting->edit_etime().recalculate_date();
    set_owner(*meeting, ann);
    meeting->timetype_pair().calc = TimeType::C_BlockingTimeTypeId;
    RirizEntry* notes = task("Write up", 2, ann, pdate(2027, 1, 8, 17));
    depends(*notes, *meeting);
    RirizEntry* prep = task("Prepare", 0.5, ann, pdate(2027, 1, 8, 17));
    depends(*meeting, *prep);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    // Prepare is due by the meeting's start; the write-up starts after its end.
    EXPECT_EQ(prep->get_plan().get_preddue().orig, pdate(2027, 1, 4, 10));
    EXPECT_EQ(predicted(*prep), (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 9, 1),
                                                                    pdate(2027, 1, 4, 9, 31))}));
    EXPECT_EQ(predicted(*notes),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 12), pdate(2027, 1, 4, 14))}));
}

TEST_F(AllocatorTest, ACycleIsReportedAndEndsThePass)
{
    Resource* ann = person("Ann");
    RirizEntry* a = task("Egg", 2, ann, pdate(2027, 1, 8, 17));
    RirizEntry* b = task("Hen", 2, ann, pdate(2027, 1, 8, 17));
    depends(*a, *b);
    depends(*b, *a);
    const int r = run();
    EXPECT_TRUE(isomwarn(r));
    EXPECT_NE(last_raised().text.find("circle"), std::string::npos) << last_raised().text;
    EXPECT_NE(last_raised().text.find("Egg"), std::string::npos);
    EXPECT_EQ(a->get_plan().get_predicted().size(), 0);
}

TEST_F(AllocatorTest, WithoutResourcesNothingIsPlaced)
{
    // A new project comes with its "Default" resource.
    while (project->get_nresources() > 0) {
        ASSERT_EQ(project->delete_resource(project->get_resource_by_index(0)->get_id()), OmErrC_ok)
            << last_raised().text;
    }
    RirizEntry* parent = add_entry(*project, nullptr, 'T', "Parent");
    RirizEntry* child = add_entry(*project, parent, 'T', "Child");
    child->edit_due().set_duration_orig(hours(3));
    child->edit_due().recalculate_duration(true);
    add_entry(*project, nullptr, 'J', "Note");
    TimeAllocator allocator;
    allocator.set_default_calendar(&defaults);
    ASSERT_EQ(allocator.start(*project), OmErrC_ok);
    ASSERT_EQ(allocator.get_nrequests(), 1) << "the child only";
    EXPECT_EQ(allocator.get_nsets(), 0);
    ASSERT_EQ(allocator.allocate(*project), OmErrC_ok);
    ASSERT_EQ(allocator.complete(*project), OmErrC_ok);
    EXPECT_EQ(child->get_plan().get_predicted().size(), 0);
    // Its must-start is measured in no time: the due date itself.
    EXPECT_EQ(allocator.get_request(0)->get_must_start(), allocator.get_request(0)->get_due());
}

TEST_F(AllocatorTest, RepeatingTaskGetsARequestPerOccurrence)
{
    project->edit_settings().set_lookahead("4 weeks");
    Resource* ann = person("Ann");
    RirizEntry* report = task("Status report", 2, ann);
    report->edit_due().set_completion_orig(50);
    report->edit_due().set_startafter_calc(pdate(2027, 1, 4, 9));
    report->edit_due().set_due_calc(pdate(2027, 1, 4, 17));
    OmDateRepeat& rule = report->edit_repeat();
    rule.set_type(OmDateRepeat::Repeat_Days);
    rule.set_interval(7);
    TimeAllocator allocator;
    allocator.set_default_calendar(&defaults);
    ASSERT_EQ(allocator.start(*project), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(allocator.allocate(*project), OmErrC_ok) << last_raised().text;
    ASSERT_GE(allocator.get_nrequests(), 4);
    for (int i = 0; i < allocator.get_nrequests(); ++i) {
        const TimeRequest* r = allocator.get_request_by_id(i);
        EXPECT_EQ(r->get_index(), i);
        EXPECT_TRUE(r->get_repeating());
        // Only the first occurrence takes the remaining work.
        EXPECT_EQ(r->get_duration(), i == 0 ? report->get_due().get_remaining_orig() : hours(2))
            << i;
        // Each occurrence is worked within its own window, in order.
        EXPECT_GE(r->get_allocated().start(), r->get_start()) << i;
        EXPECT_LE(r->get_allocated().end(), r->get_due()) << i;
        if (i > 0) {
            EXPECT_GT(r->get_due(), allocator.get_request_by_id(i - 1)->get_due()) << i;
        }
    }
    EXPECT_NE(report->get_due().get_remaining_orig(), hours(2));
}

TEST_F(AllocatorTest, OverdueWorkStartsNowAndRecordsItsOverrun)
{
    Resource* ann = person("Ann");
    RirizEntry* late = task("Late", 4, ann, pdate(2027, 1, 1, 17));
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(predicted(*late), (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 9, 1),
                                                                    pdate(2027, 1, 4, 13, 1))}));
    EXPECT_EQ(late->get_plan().get_pretime(), hours(4)) << "all of it after the due date";
}

// A due date before the start-after date, its own or handed back along a
// link: the work still waits for its start-after date, and the due is
// shown as missed.
TEST_F(AllocatorTest, WorkNeverStartsBeforeItsStartAfterDate)
{
    Resource* ann = person("Ann");
    Resource* bob = person("Bob");
    // Start-after Wednesday 13 January, due Friday 8 January.
    RirizEntry* own = task("Own due first", 8, ann, pdate(2027, 1, 8, 17));
    own->edit_due().set_startafter_calc(pdate(2027, 1, 13, 9));
    // Due Friday 22nd itself, but Review waits for it and must start by
    // Wednesday 13th, 14:00, to be done by Thursday 10:00.
    RirizEntry* handed = task("Handed due first", 4, bob, pdate(2027, 1, 22, 17));
    handed->edit_due().set_startafter_calc(pdate(2027, 1, 14, 9));
    RirizEntry* review = task("Review", 4, ann, pdate(2027, 1, 14, 10));
    depends(*review, *handed);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(predicted(*own),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 13, 9), pdate(2027, 1, 13, 17))}));
    EXPECT_FALSE(own->get_plan().get_problem_dates().empty()) << "the due is shown as missed";
    EXPECT_EQ(handed->get_plan().get_preddue().orig, pdate(2027, 1, 13, 14));
    EXPECT_EQ(predicted(*handed),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 14, 9), pdate(2027, 1, 14, 13))}));
    EXPECT_FALSE(handed->get_plan().get_problem_dates().empty());
    EXPECT_EQ(predicted(*review), (std::vector<OmDateSlot>{
                                      OmDateSlot(pdate(2027, 1, 14, 13), pdate(2027, 1, 14, 17))}));
}

// The planned start is the ideal one, where the work would start placed
// back from its due date, the window's end standing in for a missing one;
// the work itself starts at once.
TEST_F(AllocatorTest, PlannedStartIsTheIdealOneFromTheDueDate)
{
    project->edit_settings().set_lookahead("4 weeks");
    Resource* ann = person("Ann");
    Resource* bob = person("Bob");
    RirizEntry* dated = task("Dated", 4, ann, pdate(2027, 1, 8, 17));
    RirizEntry* open = task("Open", 4, bob);
    RirizEntry* after = task("After", 2, ann);
    depends(*after, *open);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    struct Case {
        const RirizEntry* task;
        OmDate starts;
        OmDate planned;
    } const cases[] = {
        {dated, pdate(2027, 1, 4, 9, 1), pdate(2027, 1, 8, 13)},
        // The window ends at the midnight after Monday 1 February; Open
        // must end by 15:00 for After to end by then.
        {open, pdate(2027, 1, 4, 9, 1), pdate(2027, 2, 1, 11)},
        {after, pdate(2027, 1, 4, 13, 1), pdate(2027, 2, 1, 15)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(predicted(*c.task).empty()) << c.task->get_summary();
        EXPECT_EQ(predicted(*c.task).front().m_start, c.starts) << c.task->get_summary();
        EXPECT_EQ(c.task->get_plan().get_plannedstart(), c.planned) << c.task->get_summary();
    }
}

// Two time types of one name share the resource's time of that name: the
// work goes into one set, placed once. Placed by both, the second set's
// loop started from the first one's plan and lost the ideal start.
TEST_F(AllocatorTest, TypesOfOneNamePlaceEachRequestOnce)
{
    ASSERT_NE(project->get_timetype_by_name(work->get_name()), work);
    Resource* ann = person("Ann");
    RirizEntry* filler = task("Filler", 8, ann, pdate(2027, 1, 6, 17));
    filler->edit_priority().set_priority(50);
    RirizEntry* late = task("Late", 20, ann, pdate(2027, 1, 6, 17));
    late->edit_priority().set_priority(10);
    late->edit_due().set_startafter_calc(pdate(2027, 1, 5, 9));
    {
        TimeAllocator allocator;
        allocator.set_default_calendar(&defaults);
        ASSERT_EQ(allocator.start(*project), OmErrC_ok) << last_raised().text;
        std::map<const TimeRequest*, int> sets_of;
        for (int i = 0; i < allocator.get_nsets(); ++i) {
            for (const TimeRequest* r : allocator.get_set(i)->get_requests()) {
                ++sets_of[r];
            }
        }
        ASSERT_EQ(sets_of.size(), 2U);
        for (const auto& s : sets_of) {
            EXPECT_EQ(s.second, 1) << "request of entry " << s.first->get_entry_id();
        }
    }
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    // Filler runs Monday, before Late may start; it is on time, so its
    // planned start is where its work begins.
    ASSERT_FALSE(predicted(*filler).empty());
    EXPECT_EQ(predicted(*filler).front().m_start, pdate(2027, 1, 4, 9, 1));
    EXPECT_EQ(filler->get_plan().get_plannedstart(), pdate(2027, 1, 4, 9, 1));
}

// Work whose predecessor does not finish in the window is left unplanned
// and says what it waits for; once the predecessor fits, the note goes.
TEST_F(AllocatorTest, WorkWaitingBeyondTheWindowIsReported)
{
    project->edit_settings().set_lookahead("2 weeks");
    Resource* ann = person("Ann");
    Resource* bob = person("Bob");
    RirizEntry* big = task("Big", 120, ann);
    RirizEntry* next = task("Next", 4, bob);
    RirizEntry* last = task("Last", 2, ann);
    depends(*next, *big);
    depends(*last, *next);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(predicted(*next).empty());
    EXPECT_TRUE(predicted(*last).empty());
    EXPECT_TRUE(project->get_checker().has_error(next->get_id()));
    EXPECT_TRUE(project->get_checker().has_error(last->get_id()));
    EXPECT_FALSE(project->get_checker().has_error(big->get_id()));

    big->edit_due().set_duration_orig(hours(20));
    big->edit_due().recalculate_duration(true);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(predicted(*last).empty());
    EXPECT_FALSE(project->get_checker().has_error(next->get_id()));
    EXPECT_FALSE(project->get_checker().has_error(last->get_id()));
}

TEST_F(AllocatorTest, RunsAreRepeatable)
{
    Resource* ann = person("Ann");
    Resource* bob = person("Bob");
    for (int i = 0; i < 30; ++i) {
        RirizEntry* e = task("T" + std::to_string(i), 1 + i % 9, i % 3 == 0 ? bob : ann,
                             pdate(2027, 1, 4 + i % 20, 17));
        if (i > 5 && i % 4 == 0) {
            depends(*e, *project->get_entry_index(i - 5));
        }
    }
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    const std::uint64_t first = TimeAllocator::digest(*project);
    ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(TimeAllocator::digest(*project), first);
    // No two tasks of one resource share time, and all work lies ahead.
    for (Resource* who : {ann, bob}) {
        OmDateSet all;
        OmDuration total;
        for (int i = 0; i < project->get_nentries(); ++i) {
            const RirizEntry* e = project->get_entry_index(i);
            if (e->get_props().get_resource_calc() == who->get_id()) {
                all.add(e->get_plan().get_predicted());
                total += e->get_plan().get_predicted().duration();
            }
        }
        EXPECT_EQ(all.duration(), total) << who->get_username();
        EXPECT_GE(all.start(), pdate(2027, 1, 4, 9, 1));
    }
}

// Random projects: chains both ways, diamonds, fans and loose links (some
// closing circles, which the dependency calculation leaves out) over tasks
// with and without due and start dates, complete and weekly tasks,
// summaries and appointments (some weekly), on two resources. Starts and due dates are drawn apart,
// so that many a predecessor comes after what waits for it and starts after its due date: a request
// is not linked to such a one, and the entries behind it must then still be reached.
class NearestLinksTest : public AllocatorTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(NearestLinksTest, PlanAsLinksToEveryEntryWaitedFor)
{
    project->edit_settings().set_lookahead("6 weeks");
    std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + 17u);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    Resource* who[] = {person("Ann"), person("Bob")};
    const int n = 8 + pick(30);
    std::vector<RirizEntry*> entries;
    RirizEntry* summary = nullptr;
    for (int i = 0; i < n; ++i) {
        const std::string title = "E" + std::to_string(i);
        Resource* owner = who[pick(2)];
        const int kind = pick(10);
        if (kind == 0) {
            RirizEntry* a = add_entry(*project, nullptr, 'A', title);
            const OmDate at = pdate(2027, 1, 4 + pick(20), 10 + pick(6));
            a->edit_etime().set_orig_date(OmDateSlot(at, at + hours(1)));
            a->edit_etime().recalculate_date();
            set_owner(*a, owner);
            a->timetype_pair().calc = TimeType::C_BlockingTimeTypeId;
            if (pick(3) == 0) {
                // A request per week: which one a link takes depends on
                // where the request that waits lies.
                a->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
                a->edit_repeat().set_interval(7);
            }
            entries.push_back(a);
            continue;
        }
        if (kind == 1 && summary == nullptr) {
            summary = add_entry(*project, nullptr, 'T', title);
            set_owner(*summary, owner);
            entries.push_back(summary);
            continue;
        }
        RirizEntry* t = summary != nullptr && pick(3) == 0
                            ? add_entry(*project, summary, 'T', title)
                            : add_entry(*project, nullptr, 'T', title);
        t->edit_due().set_duration_orig(hours(1 + pick(12)));
        t->edit_due().recalculate_duration(true);
        if (pick(10) < 7) {
            t->edit_due().set_due_calc(pdate(2027, 1, 5 + pick(25), 17));
        }
        if (pick(10) < 3) {
            t->edit_due().set_startafter_calc(pdate(2027, 1, 4 + pick(10), 9 + pick(8)));
        }
        if (pick(8) == 0) {
            t->edit_due().set_completion_orig(100);
        } else if (pick(8) == 0) {
            t->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
            t->edit_repeat().set_interval(7);
        }
        set_owner(*t, owner);
        entries.push_back(t);
    }
    static const LinkShape C_Shapes[] = {E_LinkChain,  E_LinkChainForward, E_LinkTree,
                                         E_LinkFanOut, E_LinkFanIn,        E_LinkScattered};
    link_in_shape(entries, C_Shapes[GetParam() % 6], pick, true);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);

    struct Plan {
        std::vector<OmDateSlot> predicted;
        OmDate planned;
        OmDate must;
        bool operator==(const Plan& o) const
        {
            return predicted == o.predicted && planned == o.planned && must == o.must;
        }
    };
    const auto plans = [&] {
        std::vector<Plan> out;
        for (const RirizEntry* e : entries) {
            out.push_back(
                {predicted(*e), e->get_plan().get_plannedstart(), e->get_plan().get_muststart()});
        }
        return out;
    };
    const int nearest = run();
    const std::vector<Plan> byNearest = plans();
    const std::uint64_t digest = TimeAllocator::digest(*project);

    // The same lists given as they are: each request is then linked to the
    // requests of every entry its entry waits for, directly or not.
    give_whole_lists(entries);
    const int whole = run();
    EXPECT_EQ(isomwarn(nearest), isomwarn(whole));
    const std::vector<Plan> byWhole = plans();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(byNearest[i] == byWhole[i]) << entries[i]->get_summary();
    }
    EXPECT_EQ(TimeAllocator::digest(*project), digest);
}

INSTANTIATE_TEST_SUITE_P(RandomGraphs, NearestLinksTest, ::testing::Range(0, 48));

// Small random projects whose dates often conflict: a due before the
// start-after date, its own or handed back from a task waiting for it. No
// work lies before its task's start-after date, and a task planned past its
// due shows the due as missed.
TEST_F(AllocatorTest, RandomConflictingDatesKeepEveryStartAfterDate)
{
    int conflicts = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        project = open_project();
        work = add_timetype(*project, "Work");
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        Resource* who[] = {person("Ann"), person("Bob")};
        std::vector<RirizEntry*> tasks;
        for (int i = 0; i < 4 + pick(6); ++i) {
            RirizEntry* t = task("T" + std::to_string(i), 2 + pick(14), who[pick(2)],
                                 pdate(2027, 1, 5 + pick(15), 17));
            if (pick(2) == 0) {
                t->edit_due().set_startafter_calc(pdate(2027, 1, 4 + pick(15), 9));
            }
            if (!tasks.empty() && pick(3) > 0) {
                depends(*t, *tasks[static_cast<std::size_t>(pick(static_cast<int>(tasks.size())))]);
            }
            tasks.push_back(t);
        }
        ASSERT_EQ(run(), OmErrC_ok) << last_raised().text;
        for (const RirizEntry* t : tasks) {
            const OmDate& after = t->get_due().get_startafter_calc();
            const std::vector<OmDateSlot> pieces = predicted(*t);
            for (const OmDateSlot& s : pieces) {
                EXPECT_FALSE(after.is_ok() && s.m_start < after)
                    << t->get_summary() << " planned " << s.m_start << " before " << after;
            }
            const OmDate& due = t->get_plan().get_preddue().orig;
            if (!pieces.empty() && due.is_ok() && pieces.back().m_end > due) {
                EXPECT_FALSE(t->get_plan().get_problem_dates().empty()) << t->get_summary();
            }
            conflicts += after.is_ok() && due.is_ok() && due < after ? 1 : 0;
        }
    }
    EXPECT_GT(conflicts, 20) << "the projects hold dates that conflict";
}
} // namespace

TEST(DateOrderKey, OrdersAsTheEndComparison)
{
    // Ascending ranks; equal ranks are the same instant. The keys order as
    // the end comparison and as the dates themselves.
    const struct {
        OmDate date;
        int rank;
    } ordered[] = {
        {OmDate(0, 0, 0, 0, 0), 0},       {OmDate(2026, 364, 86399, 999999, 0), 1},
        {OmDate(2027, 0, 0, 0, 0), 2},    {OmDate(2027, 0, 0, 0, 3600), 2},
        {OmDate(2027, 0, 0, 1, 0), 3},    {OmDate(2027, 0, 1, 0, 0), 4},
        {OmDate(2027, 1, 0, 0, 0), 5},    {OmDate(2027, 365, 0, 0, 0), 6},
        {OmDate(9999, 1, 0, 0, 0), 7}, // the blank year, but a real date
        {OmDate(99999, 0, 0, 0, 0), 8},   {OmDate::C_Blank, 9},
        {OmDate(OmDate::E_InitBlank), 9},
    };
    for (const auto& a : ordered) {
        for (const auto& b : ordered) {
            std::uint64_t ka = 0;
            std::uint64_t kb = 0;
            ASSERT_TRUE(TimeAllocator::date_order_key(a.date, ka));
            ASSERT_TRUE(TimeAllocator::date_order_key(b.date, kb));
            EXPECT_EQ(ka < kb, a.rank < b.rank) << a.date << " " << b.date;
            EXPECT_EQ(ka < kb, TimeRequest::compare_date_keys(b.date, a.date) != 0)
                << a.date << " " << b.date;
            EXPECT_EQ(ka < kb, a.date < b.date) << a.date << " " << b.date;
        }
    }
    for (const OmDate& none : {OmDate::C_Invalid, OmDate(100000, 0, 0, 0, 0),
                               OmDate(-1, 0, 0, 0, 0), OmDate(2027, -1, 0, 0, 0)}) {
        std::uint64_t key = 0;
        EXPECT_FALSE(TimeAllocator::date_order_key(none, key)) << none;
    }
}
