// Properties of whole runs on a generated project: nothing overlaps within
// a resource, work lies in available time and ahead of the start, no
// request holds more than its work, and the digest repeats.
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "AppDaziruRudiz/ririz/schedule/timerequest.h"
#include "AppDaziruRudiz/ririz/schedule/timerequestset.h"
#include "bench/projectgenerator.h"
#include "calendartest.h"

#include <time.h>

#include <algorithm>
#include <vector>

namespace
{
using GeneratedTest = PlannerFixture;

TEST_F(GeneratedTest, SmallProjectKeepsTheRules)
{
    ProjectShape shape = ProjectShape::named("S");
    shape.open_tasks = 200;
    shape.overdue_share = 0.15;
    GeneratedProject g = ProjectGenerator(shape).build();
    TimeAllocator allocator;
    allocator.set_default_calendar(&g.calendar);
    ASSERT_EQ(allocator.start(*g.project), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(allocator.allocate(*g.project), OmErrC_ok) << last_raised().text;
    ASSERT_GT(allocator.get_nrequests(), shape.open_tasks);
    for (int s = 0; s < allocator.get_nsets(); ++s) {
        const TimeRequestSet& set = *allocator.get_set(s);
        OmDateSet all;
        OmDuration total;
        for (const TimeRequest* r : set.get_requests()) {
            const OmDateSet& held = r->get_allocated();
            EXPECT_LE(held.duration(), r->get_duration());
            all.add(held);
            total += held.duration();
            for (int i = 0; i < held.size(); ++i) {
                EXPECT_EQ(set.get_current_time().query_range(held[i].m_date, -1),
                          held[i].m_date.m_end - held[i].m_date.m_start)
                    << "allocated time is available time";
            }
        }
        EXPECT_EQ(all.duration(), total) << "no overlap in set " << s;
        if (all.size() > 0) {
            EXPECT_GE(all.start(), allocator.get_start_time());
        }
    }
    ASSERT_EQ(allocator.complete(*g.project), OmErrC_ok);
    const std::uint64_t first = TimeAllocator::digest(*g.project);
    GeneratedProject again = ProjectGenerator(shape).build();
    ASSERT_EQ(TimeAllocator::run(*again.project, &again.calendar), OmErrC_ok);
    EXPECT_EQ(TimeAllocator::digest(*again.project), first);
}

TEST_F(GeneratedTest, AStopTakesEffectWithinFiftyMilliseconds)
{
    // The stop test is asked often enough that no stretch of work between
    // two questions takes 50 ms: measured in the run's own processor time,
    // so that a busy machine does not make it fail.
    ProjectShape shape = ProjectShape::named("M");
    shape.resources = 1;
    shape.load = 1.5;
    shape.overdue_share = 0.2;
    GeneratedProject g = ProjectGenerator(shape).build();
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
    };
    double last = cpu();
    double widest = 0;
    int asked = 0;
    ASSERT_EQ(TimeAllocator::run(*g.project, &g.calendar,
                                 [&] {
                                     const double now = cpu();
                                     widest = std::max(widest, now - last);
                                     last = now;
                                     ++asked;
                                     return false;
                                 }),
              OmErrC_ok);
    EXPECT_GT(asked, 100);
    EXPECT_LT(widest, 0.05);

    // Told to stop, a run ends without writing plans.
    GeneratedProject h = ProjectGenerator(shape).build();
    ASSERT_EQ(TimeAllocator::run(*h.project, &h.calendar, [] { return true; }), OmErrC_ok);
    EXPECT_EQ(TimeAllocator::digest(*h.project),
              TimeAllocator::digest(*ProjectGenerator(shape).build().project));
}
TEST_F(GeneratedTest, HolidaysAndLeaveTakeTimeOutOfAFullRun)
{
    // The generated calendars' exceptions reach the run: each person's
    // working time ahead is shorter by the holidays and their leave, and
    // the requests carry the spread of entered priorities.
    ProjectShape shape = ProjectShape::named("S");
    shape.open_tasks = 100;
    shape.fixed_plan_share = 0; // fixed plans would take time out too
    ProjectShape plain = shape;
    plain.holidays = 0;
    plain.leave_blocks = 0;
    const auto work_hours = [](const ProjectShape& s, std::vector<double>& priorities) {
        GeneratedProject g = ProjectGenerator(s).build();
        TimeAllocator allocator;
        allocator.set_default_calendar(&g.calendar);
        EXPECT_EQ(allocator.start(*g.project), OmErrC_ok) << last_raised().text;
        std::vector<double> hours;
        for (int r = 0; r < g.project->get_nresources(); ++r) {
            const OmDateSet* work =
                g.project->get_resource_by_index(r)->get_avail_time().get_dateset(TimeType::C_Work);
            hours.push_back(work != nullptr ? work->duration().get_as_seconds() / 3600.0 : 0.0);
        }
        for (int i = 0; i < allocator.get_nrequests(); ++i) {
            priorities.push_back(allocator.get_request(i)->get_priority());
        }
        return hours;
    };
    std::vector<double> priorities;
    std::vector<double> ignored;
    const std::vector<double> with = work_hours(shape, priorities);
    const std::vector<double> without = work_hours(plain, ignored);
    ASSERT_EQ(with.size(), without.size());
    int compared = 0;
    for (std::size_t r = 0; r < with.size(); ++r) {
        SCOPED_TRACE(r);
        if (without[r] > 0) {
            EXPECT_LT(with[r], without[r]);
            ++compared;
        }
    }
    EXPECT_GE(compared, shape.resources);
    std::sort(priorities.begin(), priorities.end());
    priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
    EXPECT_GT(priorities.size(), 10u);
}
} // namespace
