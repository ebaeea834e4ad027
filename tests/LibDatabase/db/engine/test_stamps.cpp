// Change stamps and update checkers.
#include "LibDatabase/db/dbcoretest.h"
#include "LibDatabase/db/engine/omupdatechecker.h"
#include "LibDatabase/db/objcoretest.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace
{

// The cases compare stamps with values read at their own start, because the counter behind them
// belongs to the process and not to one object.
class Stamps : public ObjCoreFixture
{
};

TEST_F(Stamps, CounterAndObjectStamps)
{
    // get_counter(false) only reads, so two reads agree, while get_counter(true) draws the next
    // value. If now is 10, a is 11 and b is 12.
    const long now = OmUpdateCounter::get_counter(false);
    EXPECT_EQ(OmUpdateCounter::get_counter(false), now);
    const long a = OmUpdateCounter::get_counter(true);
    const long b = OmUpdateCounter::get_counter(true);
    EXPECT_EQ(a, now + 1);
    EXPECT_EQ(b, a + 1);

    OmUpdateCounter object;
    // An object never marked holds -1, and the comparison is strict: -1 is not later than -1 but
    // is later than -2.
    EXPECT_EQ(object.get_last_update(), -1);
    EXPECT_FALSE(object.has_changed_since(-1));
    EXPECT_TRUE(object.has_changed_since(-2));
    const long before = OmUpdateCounter::get_counter(false);
    // Marking draws a new stamp for the object. With the counter at 12 before, the object gets 13,
    // which is later than 12 but not later than the 13 read afterwards.
    object.mark_update();
    const long after = OmUpdateCounter::get_counter(false);
    EXPECT_TRUE(object.has_changed_since(before));
    EXPECT_FALSE(object.has_changed_since(after));

    OmUpdateCounter copy(object);
    EXPECT_EQ(copy.get_last_update(), object.get_last_update());
    // Restoring writes the object's stamp only. The process counter stays at its value, so an old
    // stamp can be put back without later draws repeating earlier ones.
    copy.restore_update(5);
    EXPECT_EQ(copy.get_last_update(), 5);
    EXPECT_EQ(OmUpdateCounter::get_counter(false), after);
}

TEST_F(Stamps, TimeSinceUpdateIsProcessWide)
{
    OmUpdateCounter drawn;
    OmUpdateCounter other;
    drawn.mark_update();
    // This object was never marked, yet it reports 0 seconds and then 42, because the time of the
    // last mark is shared by all counters.
    EXPECT_EQ(other.time_since_update(), 0);
    advance(42);
    EXPECT_EQ(other.time_since_update(), 42);
    EXPECT_EQ(drawn.time_since_update(), 42);
}

// Two threads stamping at once never draw the same stamp, so a change can
// never hide behind the stamp of a save.
TEST_F(Stamps, TwoThreadsNeverShareAStamp)
{
    constexpr int C_Draws = 200000;
    std::vector<long> first(C_Draws);
    std::vector<long> second(C_Draws);
    const long start = OmUpdateCounter::get_counter(false);
    // Each thread marks an object of its own and fills a vector sized beforehand, so the process
    // counter is the one thing the two loops contend for.
    auto draw = [](std::vector<long>& out) {
        OmUpdateCounter object;
        for (long& stamp : out) {
            object.mark_update();
            stamp = object.get_last_update();
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the lambda to fill the caller's
    // vector.
    std::thread t1(draw, std::ref(first));
    std::thread t2(draw, std::ref(second));
    t1.join();
    t2.join();
    // is_sorted accepts equal neighbours, so this proves only that stamps never go backwards
    // within one thread. Repeats are looked for below.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    std::vector<long> all(first);
    all.insert(all.end(), second.begin(), second.end());
    std::sort(all.begin(), all.end());
    // After sorting, a stamp drawn twice would stand next to itself, whichever threads drew it.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The exact total also rules out lost or extra increments: 2 * 200000 draws move the counter
    // by 400000.
    EXPECT_EQ(OmUpdateCounter::get_counter(false), start + 2 * C_Draws);
}

class Checkers : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        m_clock = C_TestClock;
        // The clock reads m_clock at each call, so time stands still until a test calls advance().
        OmDateUtils::set_clock([this] { return m_clock; });
    }
    // m_clock counts microseconds: advance(600) adds 600000000.
    void advance(std::int64_t seconds) { m_clock += seconds * 1000000LL; }

    std::int64_t m_clock = 0;
};

TEST_F(Checkers, WithoutDatabaseNeverDue)
{
    OmUpdateChecker checker;
    checker.initialise(nullptr, OmUpdateChecker::ActionOnMark, 600);
    advance(100000);
    // Far more than the 600 second period has passed, but without a database the checker is not
    // due, and do_action() leaves the action time at 0.
    EXPECT_FALSE(checker.action_required());
    EXPECT_FALSE(checker.do_action());
    EXPECT_EQ(checker.get_last_action_time(), 0);
}

TEST_F(Checkers, PeriodicMarkChecker)
{
    DbTestDatabase db;
    OmUpdateChecker checker;
    checker.initialise(&db, OmUpdateChecker::ActionOnMark, 600);
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.do_action());
    // The period must be exceeded, not just reached: at 600 seconds nothing is due, at 601 it is.
    advance(600);
    EXPECT_FALSE(checker.action_required());
    advance(1);
    EXPECT_TRUE(checker.action_required());
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.action_required());
    // A mark makes the checker due at once, without waiting for the period to run out again.
    checker.mark_action();
    EXPECT_TRUE(checker.do_action());
}

TEST_F(Checkers, MarkOnlyCheckerActsOncePerMark)
{
    DbTestDatabase db;
    OmUpdateChecker checker;
    // A period of -1 switches the time rule off. The first action is still due, but after it only
    // a mark counts, however long the wait.
    checker.initialise(&db, OmUpdateChecker::ActionOnMark, -1);
    EXPECT_TRUE(checker.do_action());
    advance(100000);
    EXPECT_FALSE(checker.do_action());
    checker.mark_action();
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.do_action());
}

TEST_F(Checkers, UpdateCheckerFollowsObjectStamps)
{
    DbTestDatabase db;
    DbTestItem* item = add_item(db, "a");
    OmUpdateChecker checker;
    checker.initialise(&db, OmUpdateChecker::ActionOnUpdate, 0);
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.action_required());
    item->mark_changed(OMLOC, true);
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.action_required());
    // A mark also works for this kind, even though no object has changed since the last action.
    checker.mark_action();
    EXPECT_TRUE(checker.action_required());
}

TEST_F(Checkers, StructureCheckerFollowsStructureStamps)
{
    DbTestDatabase db;
    DbTestItem* item = add_item(db, "a");
    OmUpdateChecker checker;
    checker.initialise(&db, OmUpdateChecker::ActionOnStructure, 0);
    EXPECT_TRUE(checker.do_action());
    // An ordinary change does not concern this kind; only the structure stamp set below makes it
    // due.
    item->mark_changed(OMLOC, true);
    EXPECT_FALSE(checker.action_required());
    item->mark_structure_change();
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.action_required());
}

TEST_F(Checkers, UnknownKindIsNeverDue)
{
    DbTestDatabase db;
    OmUpdateChecker checker;
    // The value 3 matches none of the kinds used above, and then neither elapsed time nor a mark
    // makes the checker due.
    checker.initialise(&db, static_cast<OmUpdateChecker::E_Action>(3), 600);
    advance(100000);
    checker.mark_action();
    EXPECT_FALSE(checker.action_required());
}

TEST_F(Checkers, AssignmentKeepsTheTargetsActionTime)
{
    DbTestDatabase db;
    OmUpdateChecker a;
    a.initialise(&db, OmUpdateChecker::ActionOnMark, 600);
    ASSERT_TRUE(a.do_action());
    OmUpdateChecker b;
    b = a;
    // The two compare equal although b is still due and a is not, so equality covers the settings
    // and not the last action time.
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.get_last_action_time(), 0);
    EXPECT_TRUE(b.action_required());
    EXPECT_FALSE(a.action_required());
}

// A request made from another thread while actions are being done is never
// lost: after both threads stop, the last request is still pending or was
// acted on after it was made.
TEST_F(Checkers, RequestsFromAnotherThreadAreNotLost)
{
    DbTestDatabase db;
    OmUpdateChecker checker;
    checker.initialise(&db, OmUpdateChecker::ActionOnMark, -1);
    std::atomic<bool> stop{false};
    std::thread marker([&] {
        for (int i = 0; i < 20000; ++i) {
            checker.mark_action();
        }
        // Set after the last mark, so the loop below cannot end while marks are still to come.
        stop = true;
    });
    int actions = 0;
    while (!stop) {
        actions += checker.do_action() ? 1 : 0;
    }
    marker.join();
    // Marks made while the loop ran are answered once, whenever they landed.
    actions += checker.do_action() ? 1 : 0;
    // There is no exact count to expect: marks that land between two actions are answered by one,
    // so 20000 marks may give far fewer actions.
    EXPECT_GE(actions, 1);
    EXPECT_FALSE(checker.do_action());
    checker.mark_action();
    EXPECT_TRUE(checker.do_action());
    EXPECT_FALSE(checker.do_action());
}

} // namespace
