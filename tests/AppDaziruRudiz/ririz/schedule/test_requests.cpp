// Time requests and request sets on small hand-made date sets, and the
// request sort against the pointer array's insertion sort.
#include "AppDaziruRudiz/ririz/schedule/requestorder.h"
#include "AppDaziruRudiz/ririz/schedule/timerequest.h"
#include "AppDaziruRudiz/ririz/schedule/timerequestset.h"
#include "AppDaziruRudiz/ririz/schedule/worktimetotals.h"
#include "calendartest.h"

#include <random>

namespace
{
using RequestTest = CalendarFixture;

// Gives five slots of 8 hours, 40 in all, under the id 7 that the requests in these tests also
// pass to set_work. Callers get a fresh set by value, so one test can use up its free time without
// changing another's.
OmDateSet week_of_work()
{
    // Monday 4 to Friday 8 January 2027, 09:00 to 17:00.
    OmDateSet set;
    for (int d = 4; d <= 8; ++d) {
        set.add(OmDateSlot(pdate(2027, 1, d, 9), pdate(2027, 1, d, 17)), 7);
    }
    return set;
}

// Keeps the dates and drops the id stored with each slot, so expected results compare by time
// alone. The order is the set's own: a plan with the right slots in another order fails the
// comparison.
std::vector<OmDateSlot> slots_in(const OmDateSet& set)
{
    std::vector<OmDateSlot> out;
    for (int i = 0; i < set.size(); ++i) {
        out.push_back(set[i].m_date);
    }
    return out;
}

// Runs the same chain of sorts on three lists of the same pointers, first by priority and then by
// the ordering under test. Ties depend on the order before a sort, so the lists must get the same
// sorts in the same sequence to stay comparable.
TEST_F(RequestTest, SortGivesTheInsertionSortsOrder)
{
    // A fixed seed makes every run draw the same requests, so a failing round can be repeated.
    std::mt19937 random(4);
    using Test = int (*)(const TimeRequest&, const TimeRequest&);
    for (Test test : {Test(&TimeRequest::compare_priority), Test(&TimeRequest::compare_ideal),
                      Test(&TimeRequest::compare_end)}) {
        for (int round = 0; round < 60; ++round) {
            // Sizes run from 0 to 199, which lets empty and one-element lists occur.
            const int n = static_cast<int>(random() % 200);
            // Holds the requests alive for the round; the three lists below point to the same
            // objects. Their comparison is therefore by identity, and two requests with equal keys
            // in swapped places count as a difference.
            std::vector<std::unique_ptr<TimeRequest>> owned;
            OmPtrArray<TimeRequest> literal(false);
            std::vector<TimeRequest*> fast;
            std::vector<TimeRequest*> keyed;
            for (int i = 0; i < n; ++i) {
                auto r = std::make_unique<TimeRequest>(i);
                // Few distinct keys, so that ties and blanks are common.
                r->set_work(OmDuration(3600), static_cast<double>(random() % 5), 7, "Work", true);
                // One value in six is blank and the rest fall on 1 to 5 January, so up to 199
                // requests share six possible keys for each date.
                const auto pick = [&random]() -> OmDate {
                    const int k = static_cast<int>(random() % 6);
                    return k == 0 ? OmDate(OmDate::C_Blank) : pdate(2027, 1, k);
                };
                r->set_due(pick(), -1);
                r->set_start(pick(), -1);
                literal += r.get();
                fast.push_back(r.get());
                keyed.push_back(r.get());
                owned.push_back(std::move(r));
            }
            literal.sort(
                [](TimeRequest& a, TimeRequest& b) { return TimeRequest::compare_priority(a, b); });
            // The priority ordering has been applied already. Another pass would turn its ties
            // round once more, so it is left out here and for the fast list alike.
            if (test != Test(&TimeRequest::compare_priority)) {
                // The ordering test itself is what is compared; each has its own lambda.
                literal.sort(test == Test(&TimeRequest::compare_ideal)
                                 ? [](TimeRequest& a,
                                      TimeRequest& b) { return TimeRequest::compare_ideal(a, b); }
                                 : [](TimeRequest& a, TimeRequest& b) {
                                       return TimeRequest::compare_end(a, b);
                                   });
            }
            om_sort_as_ptrarray(fast, &TimeRequest::compare_priority);
            if (test != Test(&TimeRequest::compare_priority)) {
                om_sort_as_ptrarray(fast, test);
            }
            ASSERT_EQ(literal.elements(), fast) << "round " << round;
            // The same order from copies of the keys.
            om_sort_by_key(keyed, &TimeRequest::priority_key, &TimeRequest::compare_priority_keys);
            // Ideal and end keys are both dates and share one comparison; the function that reads
            // the key is what tells the two orderings apart.
            if (test == Test(&TimeRequest::compare_ideal)) {
                om_sort_by_key(keyed, &TimeRequest::ideal_key, &TimeRequest::compare_date_keys);
            } else if (test == Test(&TimeRequest::compare_end)) {
                om_sort_by_key(keyed, &TimeRequest::end_key, &TimeRequest::compare_date_keys);
            }
            ASSERT_EQ(literal.elements(), keyed) << "round " << round;
        }
    }
}

// Takes one request through placing, placing again with more work, and returning its time. The
// steps build on each other: the return at the end works on the slots left by the second
// placement.
TEST_F(RequestTest, AllocateReturnAndRecord)
{
    TimeRequest r(0);
    r.set_entry('T', 11, false, 0);
    r.set_work(OmDuration(6 * 3600), 0, 7, "Work", true);
    r.set_start(pdate(2027, 1, 5, 9), -1);
    r.set_due(pdate(2027, 1, 5, 17), -1);
    r.set_isallocated(false);

    // The window holds enough: the latest time within it.
    OmDateSet free = week_of_work();
    ASSERT_EQ(r.allocate(free, r.get_start(), r.get_due()), OmErrC_ok);
    // The window holds 8 hours and the work is 6, so the placement is counted back from 17:00 and
    // starts at 11:00, not at 09:00.
    EXPECT_EQ(slots_in(r.get_allocated()),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 5, 11), pdate(2027, 1, 5, 17))}));
    EXPECT_TRUE(r.get_isallocated());
    EXPECT_FALSE(r.is_overdue());
    r.record_planned_start(pdate(2026, 1, 1), false, false);
    EXPECT_EQ(r.get_planned_start(), pdate(2027, 1, 5, 11));

    // Too little: what fits in the window, the rest forward after it.
    r.set_work(OmDuration(10 * 3600), 0, 7, "Work", true);
    r.set_isallocated(false);
    // A full week again, so that the 6 hours placed first have no bearing on the second result.
    free = week_of_work();
    ASSERT_EQ(r.allocate(free, r.get_start(), r.get_due()), OmErrC_ok);
    // Of the 10 hours, 8 fill Tuesday's window and the other 2 go on Wednesday from 09:00 to
    // 11:00. That end lies after the due of Tuesday 17:00, which makes the request overdue.
    EXPECT_EQ(slots_in(r.get_allocated()),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 17)),
                                       OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 11))}));
    EXPECT_TRUE(r.is_overdue());
    r.record_pretime(pdate(2027, 2, 1), week_of_work(), pdate(2027, 1, 4, 23, 59));
    EXPECT_EQ(r.get_pretime(), OmDuration(2 * 3600)) << "the start-after lies within today's end";

    // Returning drops the part in the discarded slot and frees the rest.
    const OmDuration before = free.duration();
    ASSERT_EQ(r.return_time(free, OmDateSlot(pdate(2027, 1, 1), pdate(2027, 1, 5, 12))), OmErrC_ok);
    // The discarded slot ends at 12:00 on Tuesday, so 3 of the 10 booked hours are dropped. The 5
    // left on Tuesday and the 2 on Wednesday come back as free time.
    EXPECT_EQ(free.duration(), before + OmDuration(7 * 3600));
    // The whole 10 hours are to be placed again, including the 3 that did not come back as free
    // time.
    EXPECT_EQ(r.get_remaining(), r.get_duration());
    EXPECT_TRUE(r.get_isallocated()) << "the flag stays";

    // Appointments and requests without a due date get no planned start.
    TimeRequest a(1);
    // Due date and allocated flag are both set below, so the blank planned start cannot come from
    // a lacking due date.
    a.set_entry('A', 12, false, 0);
    a.set_due(pdate(2027, 1, 5), -1);
    a.set_isallocated(true);
    a.record_planned_start(pdate(2026, 1, 1), false, false);
    EXPECT_TRUE(a.get_planned_start().is_blank());

    // A non-mandatory occurrence whose window holds no working time loses its work.
    TimeRequest sat(2);
    sat.set_work(OmDuration(3600), 0, 7, "Work", false);
    sat.set_start(pdate(2027, 1, 9, 9), -1);
    sat.set_due(pdate(2027, 1, 9, 17), -1);
    sat.cull_mandatory(week_of_work());
    // 9 January is a Saturday and the week's last slot ends on Friday, so the window finds no time
    // at all and the 1 hour of work becomes 0.
    EXPECT_EQ(sat.get_duration(), OmDuration(0));
}

TEST_F(RequestTest, WorkTimeTotalsAnswerAsTheSetsWalk)
{
    // The set's own walk is the oracle, on every pair of moments around
    // and inside the slots: ordered sets with gaps, touching slots, an
    // empty one, and overlapping and unordered ones, which fall back.
    const auto day = [](int d, int h, int m = 0) { return pdate(2027, 1, d, h, m); };
    // The two slots meet at 12:00 with no gap, which tests that a moment on the shared edge is
    // counted once.
    OmDateSet touching;
    touching.add(OmDateSlot(day(4, 9), day(4, 12)), 7);
    touching.add(OmDateSlot(day(4, 12), day(4, 17)), 8);
    // The hours from 11:00 to 15:00 lie in both slots, so a moment there belongs to no single
    // slot.
    OmDateSet overlapping;
    overlapping.add(OmDateSlot(day(4, 9), day(4, 15)), 7);
    overlapping.add(OmDateSlot(day(4, 11), day(4, 17)), 8);
    // Wednesday is added before Monday to get a set whose slots are not in date order.
    OmDateSet unordered;
    unordered.add(OmDateSlot(day(6, 9), day(6, 17)), 7);
    unordered.add(OmDateSlot(day(4, 9), day(4, 17)), 7);
    const OmDateSet sets[] = {week_of_work(), touching, overlapping, unordered, OmDateSet()};
    std::vector<OmDate> moments{OmDate(OmDate::C_Blank)};
    // With the blank this makes 50 moments, or 2500 pairs for each set. The days reach one past
    // the working week on either side, and the hours fall on slot edges as well as between them.
    for (int d = 3; d <= 9; ++d) {
        for (const int h : {0, 9, 11, 12, 17, 23}) {
            moments.push_back(day(d, h));
        }
        moments.push_back(day(d, 10, 30));
    }
    for (std::size_t k = 0; k < std::size(sets); ++k) {
        const WorkTimeTotals totals(sets[k]);
        // Both loops run over the full list, so equal, reversed and blank ends are compared too,
        // not just proper ranges.
        for (const OmDate& from : moments) {
            for (const OmDate& to : moments) {
                EXPECT_EQ(totals.between(sets[k], from, to),
                          sets[k].query_range(OmDateSlot(from, to, true), -1))
                    << "set " << k << " from " << testing::PrintToString(from) << " to "
                    << testing::PrintToString(to);
            }
        }
    }
}

TEST_F(RequestTest, ComparatorsAndTies)
{
    TimeRequest a(0);
    TimeRequest b(1);
    EXPECT_EQ(TimeRequest::compare_ideal(a, b), 0) << "two blank keys";
    a.set_due(pdate(2027, 1, 5), -1);
    EXPECT_EQ(TimeRequest::compare_ideal(b, a), 1) << "blank after every date";
    // The answer is 0 and not -1 although a goes first: a result of 1 says that the first argument
    // belongs after the second, and 0 covers both "before" and "equal". Code that needs to know of
    // a tie must ask both ways round.
    EXPECT_EQ(TimeRequest::compare_ideal(a, b), 0);
    b.set_start(pdate(2027, 1, 4), -1);
    // a is read at its due of 5 January; b has no due and is read at its start-after of 4 January,
    // so a comes later.
    EXPECT_EQ(TimeRequest::compare_end(a, b), 1) << "due, else start-after";
    std::vector<TimeRequest*> list{&a, &b};
    a.set_work(OmDuration(1), 2.0, 7, "", true);
    b.set_work(OmDuration(1), 2.0, 7, "", true);
    om_sort_as_ptrarray(list, &TimeRequest::compare_priority);
    EXPECT_EQ(list, (std::vector<TimeRequest*>{&b, &a})) << "equal: reverse of earlier order";
}

// Collects requests through task() and plans them together through assign(). The tests keep the
// returned pointers and read the results from them afterwards.
class SetFixture : public RequestTest
{
protected:
    // Ann works the week of 4 January; the clock stands at Monday 09:00.
    void SetUp() override
    {
        RequestTest::SetUp();
        ann = add_resource(*project, "Ann");
        ann->edit_avail_time().set_defaults(true);
        // Skipping the weekend of 9 and 10 January leaves ten days of 8 hours, 80 in all, which
        // gives overloaded work room to run past its due date.
        for (int d = 4; d <= 15; ++d) {
            if (d != 9 && d != 10) {
                ann->edit_avail_time().add(OmDateSlot(pdate(2027, 1, d, 9), pdate(2027, 1, d, 17)),
                                           ann->get_id(), "Work", false);
            }
        }
    }
    TimeRequest* task(double priority, double work, const OmDate& start, const OmDate& due)
    {
        auto r = std::make_unique<TimeRequest>(static_cast<int>(owned.size()));
        r->set_entry('T', 100 + static_cast<int>(owned.size()), false, 0);
        r->set_work(hours(work), priority, ann->get_id(), "Work", true);
        r->set_start(start, -1);
        r->set_due(due, -1);
        r->set_isallocated(false);
        // The pointer is taken before the move below empties r. It stays valid when the vector of
        // owners grows, since growth moves the owners and not the requests.
        list.push_back(r.get());
        owned.push_back(std::move(r));
        return list.back();
    }
    int assign()
    {
        // Planning starts at 09:02, two minutes into Monday's slot, which is why expected times
        // end in :02. The range reaches a year to each side of 4 January 2027, so it cuts off none
        // of Ann's time.
        TimeRequestSet set(*ann, "Work", list, pdate(2027, 1, 4, 9, 2),
                           OmDateSlot(pdate(2026, 1, 4, 9), pdate(2028, 1, 4, 9)));
        return set.assign({});
    }
    Resource* ann = nullptr;
    std::vector<std::unique_ptr<TimeRequest>> owned;
    std::vector<TimeRequest*> list;
};

TEST_F(SetFixture, ALoneTaskIsPulledForwardAndKeepsItsIdealStart)
{
    TimeRequest* t = task(0, 4, pdate(2026, 12, 1), pdate(2027, 1, 8, 17));
    ASSERT_EQ(assign(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(
        slots_in(t->get_allocated()),
        (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 9, 2), pdate(2027, 1, 4, 13, 2))}));
    // Four hours counted back from the due of Friday 17:00 start at 13:00. The planned start keeps
    // that time while the booked slot moves to Monday, so the two must not be taken for the same
    // value.
    EXPECT_EQ(t->get_planned_start(), pdate(2027, 1, 8, 13)) << "its ideal placement";
}

TEST_F(SetFixture, PrioritiesAndEqualPriorities)
{
    // Worked by hand: the plan before the tidy pass puts high on Wednesday,
    // low on Tuesday and same on Monday afternoon; the tidy pass pulls high
    // to Monday morning; the one-week exchange then lets high take the
    // earlier part of its time with low and then with same.
    TimeRequest* low = task(1, 8, pdate(2026, 12, 1), pdate(2027, 1, 6, 17));
    TimeRequest* high = task(5, 8, pdate(2026, 12, 1), pdate(2027, 1, 6, 17));
    TimeRequest* same = task(1, 4, pdate(2026, 12, 1), pdate(2027, 1, 6, 17));
    ASSERT_EQ(assign(), OmErrC_ok) << last_raised().text;
    // Monday from 09:02 holds 7 hours 58 minutes, so the last 2 minutes of the 8 hours fall on
    // Tuesday and push the next task to 09:02.
    EXPECT_EQ(slots_in(high->get_allocated()),
              (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 4, 9, 2), pdate(2027, 1, 4, 17)),
                                       OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 9, 2))}));
    EXPECT_EQ(
        slots_in(same->get_allocated()),
        (std::vector<OmDateSlot>{OmDateSlot(pdate(2027, 1, 5, 9, 2), pdate(2027, 1, 5, 13, 2))}));
    EXPECT_EQ(low->get_allocated().start(), pdate(2027, 1, 5, 13, 2));
    // This is where same's Monday afternoon began before the exchange, not the 09:02 at which high
    // is booked.
    EXPECT_EQ(high->get_planned_start(), pdate(2027, 1, 4, 13));
    EXPECT_EQ(low->get_allocated().duration() + same->get_allocated().duration() +
                  high->get_allocated().duration(),
              hours(20));
}

// From Monday 09:02 to the due on Wednesday 17:00 there are 23 hours 58 minutes, too few for even
// one of the 30-hour tasks. The work must still be booked in full, with the excess after the due
// date.
TEST_F(SetFixture, OverloadedWorkRunsPastItsDueDate)
{
    TimeRequest* a = task(2, 30, pdate(2026, 12, 1), pdate(2027, 1, 6, 17));
    TimeRequest* b = task(1, 30, pdate(2026, 12, 1), pdate(2027, 1, 6, 17));
    ASSERT_EQ(assign(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(a->get_allocated().duration(), hours(30));
    EXPECT_EQ(b->get_allocated().duration(), hours(30));
    EXPECT_TRUE(a->is_overdue() || b->is_overdue());
    // No two requests hold the same time, and nothing lies before the start.
    OmDateSet both(a->get_allocated());
    both.add(b->get_allocated());
    EXPECT_EQ(both.duration(), hours(60));
    EXPECT_GE(both.start(), pdate(2027, 1, 4, 9, 2));
}

TEST_F(SetFixture, StopsAtOnce)
{
    for (int i = 0; i < 50; ++i) {
        task(i % 7, 2, pdate(2026, 12, 1), pdate(2027, 1, 15, 17));
    }
    TimeRequestSet set(*ann, "Work", list, pdate(2027, 1, 4, 9, 2),
                       OmDateSlot(pdate(2026, 1, 4, 9), pdate(2028, 1, 4, 9)));
    // Counts the calls of the stop test, which says go on at the first and stop at the second. A
    // count of 2 shows that it is not asked again after that, and OmErrC_ok that stopping early is
    // not reported as an error.
    int asked = 0;
    ASSERT_EQ(set.assign([&asked] { return ++asked > 1; }), OmErrC_ok);
    EXPECT_EQ(asked, 2) << "ends at the first test that says stop";
}
} // namespace
