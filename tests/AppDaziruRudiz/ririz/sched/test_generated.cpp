// Properties of whole runs on a generated project: nothing overlaps within
// a resource, work lies in available time and ahead of the start, no
// request holds more than its work, and the digest repeats.
#include "AppDaziruRudiz/ririz/timeallocator.h"
#include "AppDaziruRudiz/ririz/timerequest.h"
#include "AppDaziruRudiz/ririz/timerequestset.h"
#include "bench/projectgenerator.h"
#include "calendartest.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using GeneratedTest = PlannerFixture;

// Takes the allocator through start, allocate and complete by hand, because the sets and their
// requests have to be read between the steps; the one-call run() at the end must then reach the
// same plan.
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
        // Overlap shows as a gap between the joined set and the plain sum: 9-11 and 10-12 sum to
        // four hours but cover only three.
        OmDateSet all;
        OmDuration total;
        for (const TimeRequest* r : set.get_requests()) {
            const OmDateSet& held = r->get_allocated();
            // At most, not equal: work that finds no room in the window stays partly or wholly
            // unplaced.
            EXPECT_LE(held.duration(), r->get_duration());
            all.add(held);
            total += held.duration();
            for (int i = 0; i < held.size(); ++i) {
                // The available time inside the slot must be as long as the slot itself, so a slot
                // even partly outside it fails.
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
    // Built afresh from the same shape, since the first project already carries a plan; equal
    // digests therefore also need the generator to repeat itself.
    GeneratedProject again = ProjectGenerator(shape).build();
    ASSERT_EQ(TimeAllocator::run(*again.project, &again.calendar), OmErrC_ok);
    EXPECT_EQ(TimeAllocator::digest(*again.project), first);
}

TEST_F(GeneratedTest, AStopTakesEffectWithinFiftyMilliseconds)
{
    ProjectShape shape = ProjectShape::named("M");
    shape.resources = 1;
    shape.load = 1.5;
    shape.overdue_share = 0.2;
    GeneratedProject g = ProjectGenerator(shape).build();
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::chrono::steady_clock::time_point asked;
    // Not atomic: the runner writes it and this thread reads it only after join(), which orders
    // the two.
    std::chrono::steady_clock::time_point ended;
    std::thread runner([&] {
        TimeAllocator::run(*g.project, &g.calendar, [&stop] { return stop.load(); });
        ended = std::chrono::steady_clock::now();
        finished = true;
    });
    // Ask once the run is well under way, or at once if it is quick.
    for (int i = 0; i < 200 && !finished; ++i) {
        std::this_thread::yield();
    }
    // Read before the flag is set, so the measured delay can't come out too short.
    asked = std::chrono::steady_clock::now();
    stop = true;
    runner.join();
    // A run that ended before the request has no delay to measure.
    if (ended > asked) {
        EXPECT_LT(std::chrono::duration<double>(ended - asked).count(), 0.05);
    }
}
} // namespace
